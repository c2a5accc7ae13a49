#pragma once

#include <QHash>
#include <QString>
#include <functional>

// Menu command handlers registered by menu-item name. A handler returns true when it took the
// command, false to let it pass on to the next owner.
class HandlerTable {
public:
    using Handler = std::function<bool()>;

    void addHandler(const QString& itemName, Handler handler);
    bool has(const QString& itemName) const { return m_handlers.contains(itemName); }
    // Runs the handler; nullopt-like: returns false when there is none.
    bool run(const QString& itemName) const;

private:
    QHash<QString, Handler> m_handlers;
};
