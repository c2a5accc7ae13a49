#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The program's windows, front to back (index 0 frontmost). Qt keeps no such order, so windows
// move to the front when shown or activated, and destroyed ones drop out.
class WindowList {
public:
    void add(QWidget* window);
    void moveToFront(QWidget* window);
    void remove(QWidget* window);

    int count() const;
    QWidget* at(int index) const;
    QList<QWidget*> all() const;

private:
    void prune() const;
    mutable QList<QPointer<QWidget>> m_windows;
};
