#pragma once

#include "platform/HandlerTable.h"

#include <QObject>
#include <QWidget>
#include <functional>

// Menu handlers and a menu-enabling hook attached to one control. The command router offers a
// command to the focused control first, so a list or a view can take Copy before its window.
class ControlHooks : public QObject {
    Q_OBJECT
public:
    // The hooks of a control, made on first use and owned by the control.
    static ControlHooks* of(QWidget* control);
    // The hooks of a control, or null when it has none.
    static ControlHooks* find(const QWidget* control);

    HandlerTable& menuHandlers() { return m_handlers; }
    const HandlerTable& menuHandlers() const { return m_handlers; }
    std::function<void()> enableMenuItems;

private:
    explicit ControlHooks(QWidget* control);
    HandlerTable m_handlers;
};
