#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// Menu command handlers registered by menu-item name. A handler returns true when it took the
// command, false to let it pass on to the next owner.
class HandlerTable {
public:
    using Handler = std::function<bool()>;

    // Raises std::logic_error when no item of the application's menu bar has that name (or, with
    // no menu bar yet, when MenuItems does not name it) and it is not one of the commands kept off
    // the menu: a misspelt name would otherwise leave a grey item and nothing else.
    void addHandler(const QString& itemName, Handler handler);
    bool has(const QString& itemName) const { return m_handlers.contains(itemName); }
    // Runs the handler and returns its answer; false when there is none.
    bool run(const QString& itemName) const;
    QStringList names() const { return m_handlers.keys(); }

private:
    QHash<QString, Handler> m_handlers;
};
