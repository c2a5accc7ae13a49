/*
 * Builds and searches the menus that every window's menu bar shows. Subclasses append menus and
 * items by name, and each item's objectName is that name. A dynamic property on each action
 * records whether the menu-enabling pass enables the item by default. The bar owns the parentless
 * menus and deletes them with itself.
 */
#include "platform/SharedMenuBar.h"

#include <stdexcept>

namespace {
const char* const kAutoEnabled = "lectoriaAutoEnabled";

// Pre-order depth-first search: an action's own name is checked, then its submenu, before the next
// sibling. The first match found this way wins.
QAction* findIn(const QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (QMenu* sub = action->menu())
            if (QAction* found = findIn(sub, name))
                return found;
    }
    return nullptr;
}
} // namespace

SharedMenuBar::SharedMenuBar(QObject* parent) : QObject(parent) {}

SharedMenuBar::~SharedMenuBar() {
    // The menus have no parent widget: they are shared by every window's menu bar.
    qDeleteAll(m_menus);
}

QAction* SharedMenuBar::findItem(const QString& name) const {
    for (QMenu* menu : m_menus) {
        // A menu's own action carries the menu's name, so a menu name finds the menu before any
        // item inside it.
        if (menu->menuAction()->objectName() == name)
            return menu->menuAction();
        if (QAction* found = findIn(menu, name))
            return found;
    }
    return nullptr;
}

QList<QAction*> SharedMenuBar::allItems() const {
    QList<QAction*> items;
    // Only each menu's direct actions are gathered; a submenu contributes its own action, not its
    // items.
    for (QMenu* menu : m_menus)
        items += menu->actions();
    return items;
}

bool SharedMenuBar::autoEnabled(const QAction* item) {
    const QVariant v = item->property(kAutoEnabled);
    // An item never marked counts as enabled by default; only an explicit false turns the default
    // off.
    return !v.isValid() || v.toBool();
}

void SharedMenuBar::setAutoEnabled(QAction* item, bool on) {
    item->setProperty(kAutoEnabled, on);
}

QKeySequence SharedMenuBar::shortcutFromText(const QString& text) {
    if (text.isEmpty())
        return QKeySequence();
    QString qt = text;
    // Example: "Cmd+Shift+N" becomes "Ctrl+Shift+N". It is parsed as portable text, so English key
    // names work whatever the locale.
    qt.replace(QStringLiteral("Cmd"), QStringLiteral("Ctrl"));
    return QKeySequence(qt, QKeySequence::PortableText);
}

QMenu* SharedMenuBar::appendMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    setAutoEnabled(menu->menuAction(), true);
    m_menus.append(menu);
    return menu;
}

QAction* SharedMenuBar::appendItem(const QString& menuName, const QString& name,
                                   const QString& caption, const QString& shortcut, bool autoEnable,
                                   QAction::MenuRole role) {
    QMenu* menu = nullptr;
    // The loop does not stop at a match, so if two menus share a name, the later one is used.
    for (QMenu* m : m_menus)
        if (m->objectName() == menuName)
            menu = m;
    if (!menu)
        throw std::logic_error("menu not found");
    QAction* item = nullptr;
    // A caption of "-" makes a separator. It gets no shortcut but still takes the name, the role
    // and the enabled state set below.
    if (caption == QLatin1String("-")) {
        item = menu->addSeparator();
    } else {
        item = menu->addAction(caption);
        item->setShortcut(shortcutFromText(shortcut));
    }
    item->setObjectName(name);
    item->setMenuRole(role);
    setAutoEnabled(item, autoEnable);
    // The item starts in the state the enabling pass gives it by default.
    item->setEnabled(autoEnable);
    return item;
}
