#include "platform/HandlerTable.h"

void HandlerTable::addHandler(const QString& itemName, Handler handler) {
    m_handlers.insert(itemName, std::move(handler));
}

bool HandlerTable::run(const QString& itemName) const {
    const auto it = m_handlers.constFind(itemName);
    if (it == m_handlers.constEnd() || !*it)
        return false;
    return (*it)();
}
