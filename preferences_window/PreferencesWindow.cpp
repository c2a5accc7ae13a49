#include "preferences_window/PreferencesWindow.h"

#include "conversion/OptionTable.h"
#include "core/App.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "platform/ControlLookup.h"
#include "platform/Guard.h"

#include <QCheckBox>
#include <QKeyEvent>

PreferencesWindow::PreferencesWindow(QWidget* parent) : QDialog(parent), DesignedWindow(this) {
    enter();
}

QCheckBox* PreferencesWindow::optionBox(const OptionRow& row) const {
    return findControl<QCheckBox>(this, row.preferencesBoxName);
}

void PreferencesWindow::Event_Open() {
    App* app = theApp();
    AppPreferences* prefs = app ? app->getPrefs() : nullptr;
    if (!prefs)
        return;
    for (const OptionRow& row : OptionTable::rows())
        optionBox(row)->setChecked(prefs->getPreference(row.key) == QLatin1String("true"));
    m_loaded = true;
}

int PreferencesWindow::exec() {
    // Without a preference store there is nothing to edit: say so instead of failing.
    if (!m_loaded) {
        KwDialogs::showError(QStringLiteral("Unable to open the Lectoria preferences."), QString());
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void PreferencesWindow::CloseItButton_Action() {
    App* app = theApp();
    AppPreferences* prefs = app ? app->getPrefs() : nullptr;
    if (!prefs) {
        KwDialogs::showError(QStringLiteral("Unable to open the Lectoria preferences."), QString());
        return;
    }
    QList<QPair<QString, QString>> values;
    for (const OptionRow& row : OptionTable::rows())
        values.append({row.key, KwString::Str(optionBox(row)->isChecked())});
    // All thirteen are saved together: a failed save changes nothing, in the store or in
    // memory, so closing the dialog with its close box afterwards really stores nothing.
    try {
        prefs->setPreferences(values);
    } catch (const std::exception& failure) {
        // The dialog stays open so the user's choices are not lost.
        KwDialogs::showError(QStringLiteral("Unable to save the Lectoria preferences."),
                             prefs->explain(failure));
        return;
    }
    accept();
}

void PreferencesWindow::keyPressEvent(QKeyEvent* event) {
    // The Close button has the cancel role too: Escape stores like a click. The close box
    // only closes.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Guard::run([this] { CloseItButton_Action(); });
        return;
    }
    QDialog::keyPressEvent(event);
}
