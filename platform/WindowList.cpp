/*
 * Keeps windows front to back as guarded pointers. Every query and every change first drops
 * entries whose widget is gone, so counts and indices only ever cover live windows.
 */
#include "platform/WindowList.h"

void WindowList::prune() const {
    m_windows.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
}

void WindowList::add(QWidget* window) {
    prune();
    if (window && !m_windows.contains(window))
        m_windows.append(window);
}

void WindowList::moveToFront(QWidget* window) {
    prune();
    if (!window)
        return;
    // Removing before prepending keeps each window listed once.
    m_windows.removeAll(window);
    m_windows.prepend(window);
}

void WindowList::remove(QWidget* window) {
    m_windows.removeAll(window);
    prune();
}

int WindowList::count() const {
    prune();
    return int(m_windows.size());
}

QWidget* WindowList::at(int index) const {
    prune();
    if (index < 0 || index >= m_windows.size())
        return nullptr;
    return m_windows.at(index);
}

QList<QWidget*> WindowList::all() const {
    prune();
    QList<QWidget*> result;
    for (const auto& w : m_windows)
        result.append(w.data());
    return result;
}
