#pragma once

#include <QAction>

// One entry of the Window menu: it remembers its window's position in the front-to-back list
// at the moment the menu was built (-1 for "None").
class WindowsMenuItem : public QAction {
    Q_OBJECT
public:
    WindowsMenuItem(const QString& caption, qint64 index, QObject* parent = nullptr);
    qint64 windowIndex() const { return wn; }

protected:
    void Event_Action();

private:
    qint64 wn = -1;
};

namespace WindowMenuUtilities {

// Replaces the menu's entries with the visible document windows, in title order, the frontmost
// one checked; a single disabled "None" when there is none.
void buildWindowsMenu(QAction* menu);

// A window title as the user reads it, without the changed-marker placeholder.
QString plainTitle(const QString& title);

} // namespace WindowMenuUtilities
