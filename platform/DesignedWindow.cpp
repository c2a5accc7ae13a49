/*
 * Builds a window in a fixed sequence from its design table, with the window's own makeControl
 * given the first chance at each row.
 */
#include "platform/DesignedWindow.h"

#include "platform/ControlSurface.h"

#include <QWidget>
#include <stdexcept>

void DesignedWindow::enter() {
    const WindowDesign::Window& table = design();
    m_surface = WindowDesign::makeSurface(table, m_window);
    placeSurface(m_surface);
    Layout();
    const QList<QObject*> made = build(table);
    // Controls are settled before any of them is bound, and all are bound before openControls.
    arrangeControls();
    for (QObject* control : made)
        bindEvents(control);
    bindEvents(m_surface);
    openControls();
    AddMenuHandlers();
    Constructor();
    Event_Open();
}

QList<QObject*> DesignedWindow::addControls(const WindowDesign::Window& table) {
    const QList<QObject*> made = build(table);
    // Further controls are bound but get neither arrangeControls nor openControls.
    for (QObject* control : made)
        bindEvents(control);
    return made;
}

QList<QObject*> DesignedWindow::build(const WindowDesign::Window& table) {
    return WindowDesign::build(
        table, surface(), m_window,
        [this](const WindowDesign::Control& row) { return makeControl(row); });
}

ControlSurface* DesignedWindow::surface() const {
    // The QPointer also turns null once the surface is destroyed, and this then raises as well.
    if (!m_surface)
        throw std::logic_error("the window has no content area yet");
    return m_surface;
}
