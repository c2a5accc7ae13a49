#pragma once

#include "platform/WindowDesign.h"

#include "platform/ControlSurface.h"
#include <QList>

#include <QPointer>

class QObject;
class QWidget;

// The one sequence every window of the program is entered by: the document windows' base and the
// preferences dialog both take it from here. A window's constructor ends with enter(), which runs,
// in this order:
//   surface        the content area is made from the design table and put in the window
//                  (placeSurface), then the window sets its own properties (Layout);
//   build          every row of the table is made and placed, the window making its own kinds
//                  (makeControl), then it settles what the table cannot say (arrangeControls);
//   bind           each control, then the content area, has its events bound (bindEvents);
//   open           the controls' Open events, once all of them exist and are bound
//                  (openControls);
//   menu handlers  (AddMenuHandlers);
//   constructor    what the window's own constructor adds to the built window, such as a title
//                  of its own or a timer it arms (Constructor);
//   Open           the window's own Open event (Event_Open).
// Every hook but design and placeSurface does nothing unless the window has something to do there.
class DesignedWindow {
public:
    // Adds the controls of a further table to an entered window, made and bound the way its own
    // design's controls were. Returns them in table order.
    QList<QObject*> addControls(const WindowDesign::Window& table);

protected:
    explicit DesignedWindow(QWidget* window) : m_window(window) {}
    virtual ~DesignedWindow() = default;

    // Runs the sequence; called once, at the end of the window's constructor, so that every hook
    // reaches the window's own override.
    void enter();

    // The content area the surface step made; raises before it.
    ControlSurface* surface() const;

    virtual const WindowDesign::Window& design() const = 0;
    virtual void placeSurface(ControlSurface* surface) = 0;
    virtual void Layout() {}
    // The window's own kinds of control; null leaves the row to the builder.
    virtual QObject* makeControl(const WindowDesign::Control&) { return nullptr; }
    virtual void arrangeControls() {}
    // Any object the table makes arrives here, a timer as well as a widget: ask with qobject_cast.
    virtual void bindEvents(QObject*) {}
    virtual void openControls() {}
    virtual void AddMenuHandlers() {}
    // Reads what the constructor's arguments asked for: store them before enter().
    virtual void Constructor() {}
    virtual void Event_Open() {}

private:
    QList<QObject*> build(const WindowDesign::Window& table);

    QWidget* m_window;
    QPointer<ControlSurface> m_surface;
};
