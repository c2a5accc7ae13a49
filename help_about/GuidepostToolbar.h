#pragma once

#include <QPixmap>
#include <QToolBar>

class QAction;

// The help window's toolbar. It builds its seven items itself: five command buttons (Home;
// Back and Forward; Down and Up, for smaller and larger text) and, between the groups, two items
// without a command. A press on a command reaches the owner through itemPressed, which acts on
// the item's caption.
class GuidepostToolbar : public QToolBar {
    Q_OBJECT
public:
    // Kinds of item, as their style numbers.
    static constexpr int PushButton = 0;
    static constexpr int Space = 5;
    static constexpr int FlexibleSpace = 6;

    explicit GuidepostToolbar(QWidget* parent = nullptr);

    // The items, named after these fields. Their places on the bar don't follow the numbers:
    // the order is ToolItem1, ToolItem7, ToolItem2, ToolItem3, ToolItem4, ToolItem5, ToolItem6.
    QAction* ToolItem1 = nullptr;
    QAction* ToolItem7 = nullptr;
    QAction* ToolItem2 = nullptr;
    QAction* ToolItem3 = nullptr;
    QAction* ToolItem4 = nullptr;
    QAction* ToolItem5 = nullptr;
    QAction* ToolItem6 = nullptr;

    // The style number of an item of this bar; -1 for anything else.
    static int itemStyle(const QAction* item);

Q_SIGNALS:
    void itemPressed(GuidepostToolbar* toolbar, QAction* item);

private:
    QAction* appendItem(const char* name, int kind, const QString& caption, const QPixmap& icon);
};
