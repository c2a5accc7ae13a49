/*
 * Maps menu item names to handlers, taking only names that are commands of the menu bar.
 */
#include "platform/HandlerTable.h"

#include "platform/MenuItems.h"
#include "platform/PlatformApplication.h"
#include "platform/SharedMenuBar.h"

#include <stdexcept>

namespace {
bool isCommandOfTheBar(const QString& name) {
    if (name.isEmpty()) // the Window menu's entries have no name
        return false;
    if (MenuItems::isOffMenu(name))
        return true;
    const PlatformApplication* app = PlatformApplication::instance();
    const SharedMenuBar* bar = app ? app->sharedMenuBar() : nullptr;
    // Before any shared bar exists, the name is checked against the known commands instead.
    if (!bar)
        return MenuItems::isCommand(name);
    const QAction* item = bar->findItem(name);
    // A separator or the title of a submenu is not a command.
    return item && !item->isSeparator() && !item->menu();
}
} // namespace

void HandlerTable::addHandler(const QString& itemName, Handler handler) {
    if (!isCommandOfTheBar(itemName))
        throw std::logic_error("no menu item is named " + itemName.toStdString());
    // A second handler for the same name replaces the first.
    m_handlers.insert(itemName, std::move(handler));
}

bool HandlerTable::run(const QString& itemName) const {
    const auto it = m_handlers.constFind(itemName);
    // A missing or empty handler reports the command as not taken; otherwise the handler's own
    // answer is returned.
    if (it == m_handlers.constEnd() || !*it)
        return false;
    return (*it)();
}
