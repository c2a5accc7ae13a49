#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>

// One set of menus and actions shared by every window: each action's objectName is its item
// name, and whether the item is enabled by default at each menu update is kept on the action.
class SharedMenuBar : public QObject {
    Q_OBJECT
public:
    explicit SharedMenuBar(QObject* parent = nullptr);
    ~SharedMenuBar() override;

    QList<QMenu*> menus() const { return m_menus; }
    // The menu (as its menu action) or item of that name at any depth, or null.
    QAction* findItem(const QString& name) const;
    // Every item of every menu, menus' own actions excluded.
    QList<QAction*> allItems() const;

    static bool autoEnabled(const QAction* item);
    static void setAutoEnabled(QAction* item, bool on);

    // "Cmd+Shift+N" → a key sequence with Ctrl (Qt maps Ctrl to Command on macOS).
    static QKeySequence shortcutFromText(const QString& text);

protected:
    QMenu* appendMenu(const QString& name, const QString& caption);
    QAction* appendItem(const QString& menuName, const QString& name, const QString& caption,
                        const QString& shortcut, bool autoEnable,
                        QAction::MenuRole role = QAction::NoRole);

private:
    QList<QMenu*> m_menus;
};
