#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

class ControlSurface;
class QWidget;

// How every window of the program is built: a table of its controls, in the order they are
// created, made and placed on the window's ControlSurface by one builder. A window's layout file
// holds its table, makes the kinds of control only it has, and binds their events; the window's
// own file holds behaviour.
namespace WindowDesign {

enum class Kind {
    // Made by the builder.
    Label,             // left-aligned, vertically centred, not selectable
    CheckBox,          // ticked in the design
    PushButton,        // not a default button, and not one on focus
    DefaultPushButton, // the window's default button
    TextField,         // one line
    PopupMenu,         // its items in the row's items column, the first chosen
    Canvas,            // a plain area that draws nothing and takes no focus
    Timer,             // not a widget: no frame, no focus
    // Made by the window that has them.
    TextArea,         // multi-line, editable
    ReadOnlyTextArea, // multi-line, read-only
    Splitter,
    BevelButton,
    ListBox,
    HTMLViewer,
    Toolbar,
};

// Short names for the locked edges, so that a table reads as a table: `using namespace
// WindowDesign::Edges;` where one is written.
namespace Edges {
inline constexpr Qt::Edges L = Qt::LeftEdge;
inline constexpr Qt::Edges T = Qt::TopEdge;
inline constexpr Qt::Edges R = Qt::RightEdge;
inline constexpr Qt::Edges B = Qt::BottomEdge;
} // namespace Edges

struct Control {
    QString name;
    Kind kind;
    QString caption;
    // In the content area at the design size. Empty for a control that does not stand on the
    // surface: a timer, or a toolbar the window puts in its toolbar area.
    QRect frame;
    Qt::Edges locks; // the edges whose distance the control keeps when the window is resized
    int tabIndex;    // focus moves between the tab stops in this order
    QString helpTag; // shown as the control's tip; empty: none
    // What assistive technology calls the control; empty where its caption already names it.
    QString accessibleName;
    QStringList items = {}; // a pop-up menu's items
};

struct Window {
    QString title;
    QSize designSize; // of the content area
    QSize leastSize;  // the content area's smallest; the design size where it cannot shrink
    QSize maximumSize;
    QList<Control> controls;
};

// The row of that name; raises when the table has none.
const Control& row(const Window& design, const QString& name);

// A content area for the design, with its least and largest sizes.
ControlSurface* makeSurface(const Window& design, QWidget* parent);

// Makes a control of the builder's own kinds; null for a kind its window makes.
QObject* makeCommon(const Control& row);

// makeCommon for a window that settles the control further as the class it expects: raises,
// and leaves nothing made, when the row's kind gives no control of that class.
template <typename T> T* makeCommonAs(const Control& row) {
    std::unique_ptr<QObject> made(makeCommon(row));
    T* typed = qobject_cast<T*>(made.get());
    if (!typed)
        throw std::logic_error("the kind of " + row.name.toStdString() + " makes no such control");
    made.release();
    return typed;
}

// Makes every control of the table, in order: make(row) gives the window's own kinds (null
// leaves the row to makeCommon, which raises when it has no such kind either). Each control gets
// its name and, as a widget, its help tag and accessible name. A widget with a frame is placed on
// the surface (one without must already have its place, such as a toolbar area); other objects
// become children of owner. The placed widgets are chained for the Tab key by tab index. Returns
// the controls in table order.
QList<QObject*> build(const Window& design, ControlSurface* surface, QObject* owner,
                      const std::function<QObject*(const Control&)>& make = {});

} // namespace WindowDesign
