/*
 * Builds the Window menu from the application's window list and routes each entry's click back to
 * its window. buildWindowsMenu discards the old entries, collects visible, non-modal document
 * windows, sorts them by plain title and creates one WindowsMenuItem per window holding its list
 * position. A click looks that position up again, then shows, raises and activates the window,
 * moves it to the front of the list and requests a menu update. plainTitle supplies the captions
 * without the changed-marker placeholder.
 */
#include "core/WindowMenuUtilities.h"

#include "core/KwString.h"
#include "platform/PlatformApplication.h"
#include "platform/PlatformWindow.h"
#include "platform/SharedMenuBar.h"

#include <QMenu>
#include <QStringList>
#include <stdexcept>

WindowsMenuItem::WindowsMenuItem(const QString& caption, qint64 index, QObject* parent)
    : QAction(parent), wn(index) {
    // A title's "&" is shown as it is, not taken as a mnemonic marker.
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setText(text);
    setMenuRole(QAction::NoRole);
    SharedMenuBar::setAutoEnabled(this, false);
    // Entries start disabled and are kept out of automatic enabling, so "None" stays grey;
    // buildWindowsMenu enables each real entry itself.
    setEnabled(false);
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
}

void WindowsMenuItem::Event_Action() {
    auto* app = PlatformApplication::instance();
    if (!app)
        return;
    QWidget* window = app->windows().at(int(wn));
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    app->windows().moveToFront(window);
    app->requestMenuUpdate();
}

namespace WindowMenuUtilities {

QString plainTitle(const QString& title) {
    // As the title bar reads it: a lone "[*]" marks where the changed marker goes, and "[*][*]"
    // stands for a literal "[*]".
    const QString marker = QStringLiteral("[*]");
    QString out;
    qsizetype from = 0;
    // Each run of adjacent markers yields half as many literal ones: "a[*]b" gives "ab",
    // "a[*][*]b" gives "a[*]b", and three in a row give one.
    for (qsizetype at = title.indexOf(marker); at >= 0; at = title.indexOf(marker, from)) {
        out += QStringView(title).sliced(from, at - from);
        qsizetype run = 0;
        for (from = at; QStringView(title).sliced(from).startsWith(marker); from += marker.size())
            ++run;
        for (qsizetype k = 0; k < run / 2; ++k)
            out += marker;
    }
    out += QStringView(title).sliced(from);
    return out;
}

void buildWindowsMenu(QAction* menuItem) {
    if (!menuItem || !menuItem->menu())
        throw std::logic_error("no Window menu");
    QMenu* menu = menuItem->menu();
    const QList<QAction*> old = menu->actions();
    for (qsizetype k = old.size() - 1; k >= 0; --k) {
        menu->removeAction(old[k]);
        old[k]->deleteLater();
    }

    auto* app = PlatformApplication::instance();
    QStringList keys;
    qint64 frontmost = -1;
    const int count = app ? app->windows().count() : 0;
    for (int i = 0; i < count; ++i) {
        auto* window = qobject_cast<PlatformWindow*>(app->windows().at(i));
        if (!window || !window->isVisible() || !window->isDocumentWindow() || window->isModal())
            continue;
        // The key joins the title and the list position, for example "Notes.2", so equal titles
        // stay distinct and each entry's position survives the sort.
        keys.append(plainTitle(window->windowTitle()) + QLatin1Char('.') + QString::number(i));
        // The first qualifying window in list order is the one that gets checked.
        if (frontmost == -1)
            frontmost = i;
    }

    if (keys.isEmpty()) {
        menu->addAction(new WindowsMenuItem(QStringLiteral("None"), -1, menu));
        return;
    }
    keys.sort();
    for (const QString& key : keys) {
        const qint64 index = KwString::getSuffix(key).toLongLong();
        auto* entry = new WindowsMenuItem(KwString::getPrefix(key), index, menu);
        menu->addAction(entry);
        entry->setEnabled(true);
        if (index == frontmost) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
    }
}

} // namespace WindowMenuUtilities
