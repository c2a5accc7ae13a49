/*
 * Lays controls out on a surface that keeps each control's frame and locked edges itself. place
 * shifts a design frame to the size already laid out, resizeEvent shifts every frame by the change
 * in size, and setFrame and growToStyleHeight change one frame. Widgets are then shown from the
 * stored frames.
 */
#include "platform/ControlSurface.h"

#include <QResizeEvent>
#include <stdexcept>

ControlSurface::ControlSurface(const QSize& designSize, QWidget* parent)
    : ControlSurface(designSize, designSize, parent) {}

ControlSurface::ControlSurface(const QSize& designSize, const QSize& leastSize, QWidget* parent)
    : QWidget(parent), m_design(designSize), m_least(leastSize.boundedTo(designSize)),
      m_laidOut(designSize) {
    setMinimumSize(m_least);
}

void ControlSurface::place(QWidget* control, const QRect& frame, Qt::Edges locks) {
    control->setParent(this);
    // Frames are given for the design size; a surface already larger shifts them as its locks say.
    const int dw = m_laidOut.width() - m_design.width();
    const int dh = m_laidOut.height() - m_design.height();
    m_placements.append(Placement{control, follow(frame, locks, dw, dh), locks});
    show(m_placements.last());
}

QRect ControlSurface::follow(QRect r, Qt::Edges locks, int dw, int dh) {
    // With dw 30, a frame at x 10 and width 50 locked left and right becomes 80 wide, while one
    // locked right only moves to x 40. A frame locked to neither edge stays put.
    if (locks & Qt::RightEdge) {
        if (locks & Qt::LeftEdge)
            r.setWidth(r.width() + dw);
        else
            r.translate(dw, 0);
    }
    if (locks & Qt::BottomEdge) {
        if (locks & Qt::TopEdge)
            r.setHeight(r.height() + dh);
        else
            r.translate(0, dh);
    }
    return r;
}

ControlSurface::Placement* ControlSurface::find(const QWidget* control) {
    for (Placement& p : m_placements)
        if (p.control == control)
            return &p;
    return nullptr;
}

const ControlSurface::Placement* ControlSurface::find(const QWidget* control) const {
    // Only the lookup is shared here; the non-const find changes nothing.
    return const_cast<ControlSurface*>(this)->find(control);
}

QRect ControlSurface::frame(const QWidget* control) const {
    const Placement* p = find(control);
    if (!p)
        throw std::logic_error("control is not placed on this surface");
    return p->frame;
}

void ControlSurface::setFrame(QWidget* control, const QRect& frame) {
    Placement* p = find(control);
    if (!p)
        throw std::logic_error("control is not placed on this surface");
    p->frame = frame;
    show(*p);
}

Qt::Edges ControlSurface::locks(const QWidget* control) const {
    const Placement* p = find(control);
    // A control that was never placed gives no locked edges instead of raising.
    return p ? p->locks : Qt::Edges();
}

void ControlSurface::growToStyleHeight(QWidget* control, Qt::Alignment keep) {
    const QRect f = frame(control);
    // The frame only grows to the style's height; it never shrinks.
    const int height = qMax(f.height(), control->sizeHint().height());
    const int top =
        keep & Qt::AlignBottom ? f.bottom() + 1 - height : f.top() - (height - f.height()) / 2;
    setFrame(control, QRect(f.left(), top, f.width(), height));
}

void ControlSurface::show(const Placement& placement) {
    // The QPointer turns null once the control is destroyed; its placement stays but is skipped.
    if (!placement.control)
        return;
    const QRect& f = placement.frame;
    // The stored frame keeps a negative size, so later growth can restore it exactly.
    placement.control->setGeometry(f.x(), f.y(), qMax(0, f.width()), qMax(0, f.height()));
}

void ControlSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes below the least size are laid out as the least size, so frames do not move for them.
    const QSize target = event->size().expandedTo(m_least);
    const int dw = target.width() - m_laidOut.width();
    const int dh = target.height() - m_laidOut.height();
    if (dw == 0 && dh == 0)
        return;
    // The next change is measured from this size, so frames shift only by the difference.
    m_laidOut = target;
    for (Placement& p : m_placements) {
        p.frame = follow(p.frame, p.locks, dw, dh);
        show(p);
    }
    if (onResized)
        onResized();
}
