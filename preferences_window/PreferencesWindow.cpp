#include "preferences_window/PreferencesWindow.h"

#include "conversion/OptionTable.h"
#include "core/App.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "platform/ControlLookup.h"
#include "platform/Guard.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

namespace {
template <typename T> T* control(const QWidget* window, const QString& name) {
    return findControl<T>(window, name);
}
} // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent) : QDialog(parent) {
    Layout();
    CreateControls();
    Event_Open();
}

void PreferencesWindow::Layout() {
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(466, 465);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void PreferencesWindow::CreateControls() {
    _CreateControls0();
}

const QList<PreferencesWindow::ControlDesign>& PreferencesWindow::design() {
    // In the order of creation, which is also the tab order. A check box takes its caption
    // from the option table, under its own name.
    // clang-format off
    static const QList<ControlDesign> controls = {
        {Label, "DefaultLabel", "Default values for a new window.", {20, 14, 426, 20}},
        {Button, "CloseItButton", "Close", {366, 425, 80, 20}},
        {CheckBox, "AutoPasteCheckBox", "", {61, 403, 173, 20}},
        {CheckBox, "AutoConvertCheckbox", "", {61, 371, 138, 20}},
        {CheckBox, "CapsCheckbox", "", {61, 307, 191, 20}},
        {CheckBox, "JLCheckBox", "", {61, 275, 80, 20}},
        {Label, "FormattingLabel", "Formatting:", {44, 243, 100, 20}},
        {Label, "ActionsLabel", "Actions:", {44, 339, 100, 20}},
        {CheckBox, "ERBracketCheckBox", "", {61, 205, 191, 20}},
        {CheckBox, "ERParensCheckBox", "", {61, 173, 191, 20}},
        {CheckBox, "TrailingCheckBox", "", {61, 141, 147, 20}},
        {CheckBox, "LeadingCheckBox", "", {61, 109, 147, 20}},
        {CheckBox, "VNCheckBox", "", {61, 78, 173, 20}},
        {CheckBox, "TitleLinesBlankCheckBox", "", {264, 173, 187, 20}},
        {CheckBox, "TitleLinesCheckBox", "", {264, 141, 100, 20}},
        {CheckBox, "MSCheckBox", "", {264, 109, 124, 20}},
        {CheckBox, "BLCheckBox", "", {264, 78, 93, 20}},
        {Label, "ActionsLabel1", "Actions:", {44, 46, 100, 20}},
    };
    // clang-format on
    return controls;
}

void PreferencesWindow::_CreateControls0() {
    QWidget* previous = nullptr;
    for (const ControlDesign& d : design()) {
        QWidget* w = nullptr;
        if (d.kind == Label) {
            auto* label = new QLabel(d.caption, this);
            label->setWordWrap(d.name == QLatin1String("DefaultLabel"));
            w = label;
        } else if (d.kind == Button) {
            auto* button = new QPushButton(d.caption, this);
            button->setDefault(true);
            button->setAutoDefault(true);
            connect(button, &QPushButton::clicked, this,
                    [this] { Guard::run([this] { CloseItButton_Action(); }); });
            w = button;
        } else {
            const OptionRow* row = OptionTable::byPreferencesBox(d.name);
            if (!row)
                throw std::logic_error("no option shown by " + d.name.toStdString());
            auto* box = new QCheckBox(row->preferencesCaption, this);
            box->setChecked(true);
            w = box;
        }
        w->setObjectName(d.name);
        w->setGeometry(d.frame);
        // The close button sits at a fixed distance from the bottom-right corner; its height
        // grows upwards to the style's button height.
        if (d.kind == Button) {
            const int h = std::max(d.frame.height(), w->sizeHint().height());
            w->setGeometry(d.frame.left(), d.frame.bottom() + 1 - h, d.frame.width(), h);
        }
        if (previous && w->focusPolicy() != Qt::NoFocus)
            setTabOrder(previous, w);
        if (w->focusPolicy() != Qt::NoFocus)
            previous = w;
    }
}

QCheckBox* PreferencesWindow::optionBox(const OptionRow& row) const {
    QCheckBox* box = control<QCheckBox>(this, row.preferencesBoxName);
    if (!box)
        throw std::logic_error("no option box named " + row.preferencesBoxName.toStdString());
    return box;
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
    } catch (const std::exception&) {
        // The dialog stays open so the user's choices are not lost.
        KwDialogs::showError(QStringLiteral("Unable to save the Lectoria preferences."),
                             prefs->storeLocation());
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

#define LECTORIA_ACCESSOR(Type, Name)                                                              \
    Type* PreferencesWindow::Name() const {                                                        \
        return control<Type>(this, QStringLiteral(#Name));                                         \
    }
LECTORIA_ACCESSOR(QLabel, DefaultLabel)
LECTORIA_ACCESSOR(QPushButton, CloseItButton)
LECTORIA_ACCESSOR(QCheckBox, AutoPasteCheckBox)
LECTORIA_ACCESSOR(QCheckBox, AutoConvertCheckbox)
LECTORIA_ACCESSOR(QCheckBox, CapsCheckbox)
LECTORIA_ACCESSOR(QCheckBox, JLCheckBox)
LECTORIA_ACCESSOR(QLabel, FormattingLabel)
LECTORIA_ACCESSOR(QLabel, ActionsLabel)
LECTORIA_ACCESSOR(QCheckBox, ERBracketCheckBox)
LECTORIA_ACCESSOR(QCheckBox, ERParensCheckBox)
LECTORIA_ACCESSOR(QCheckBox, TrailingCheckBox)
LECTORIA_ACCESSOR(QCheckBox, LeadingCheckBox)
LECTORIA_ACCESSOR(QCheckBox, VNCheckBox)
LECTORIA_ACCESSOR(QCheckBox, TitleLinesBlankCheckBox)
LECTORIA_ACCESSOR(QCheckBox, TitleLinesCheckBox)
LECTORIA_ACCESSOR(QCheckBox, MSCheckBox)
LECTORIA_ACCESSOR(QCheckBox, BLCheckBox)
LECTORIA_ACCESSOR(QLabel, ActionsLabel1)
#undef LECTORIA_ACCESSOR
