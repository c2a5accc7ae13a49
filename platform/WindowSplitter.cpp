/*
 * Moves a bar on its ControlSurface, changing the height of the controls registered above it and
 * shifting the top of those below it by the same amount. Every frame is read and written through
 * the surface, so each step throws unless the bar's parent is a ControlSurface. A left press
 * records where in the bar the grab happened. Mouse moves turn that into a target top, and the Up
 * and Down keys step by one point. Both go through moveTo inside Guard::run. The bar paints a
 * five-dot grip and, while it has the focus, a highlight outline.
 */
#include "platform/WindowSplitter.h"

#include "platform/ControlSurface.h"
#include "platform/Guard.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <stdexcept>

namespace {
// Assistive technology sees the bar as a platform splitter handle shows: a grip.
QAccessibleInterface* accessibleSplitter(const QString& className, QObject* object) {
    if (className != QLatin1String("WindowSplitter"))
        return nullptr;
    auto* splitter = qobject_cast<QWidget*>(object);
    return splitter ? new QAccessibleWidget(splitter, QAccessible::Grip) : nullptr;
}
} // namespace

WindowSplitter::WindowSplitter(QWidget* parent) : QWidget(parent) {
    // Runs on the first splitter made only, so the factory is installed once per process.
    static const bool accessibleAsGrip = [] {
        QAccessible::installFactory(accessibleSplitter);
        return true;
    }();
    Q_UNUSED(accessibleAsGrip);
    setCursor(Qt::SplitVCursor);
    // A tab stop, so that the panes can be resized from the keyboard too.
    setFocusPolicy(Qt::TabFocus);
}

ControlSurface* WindowSplitter::surface() const {
    auto* s = qobject_cast<ControlSurface*>(parentWidget());
    if (!s)
        throw std::logic_error("a window splitter must stand on a control surface");
    return s;
}

void WindowSplitter::AddControl(QWidget* control, bool beforeSplitter) {
    (beforeSplitter ? m_before : m_after).append(control);
}

int WindowSplitter::Top() const {
    return surface()->frame(this).top();
}

void WindowSplitter::setTop(int top) {
    ControlSurface* s = surface();
    QRect f = s->frame(this);
    f.moveTop(top);
    s->setFrame(this, f);
}

void WindowSplitter::moveTo(int top) {
    ControlSurface* s = surface();
    // Lowest top that still leaves m_minAfter below the bar: a surface 400 high with a 5-high bar
    // and m_minAfter 50 gives 345. When m_minBefore exceeds that, the outer qMax lets m_minBefore
    // win.
    const int lowest = s->layoutSize().height() - m_minAfter - s->frame(this).height();
    const int target = qMax(m_minBefore, qMin(top, lowest));
    const int delta = target - Top();
    if (delta == 0)
        return;
    // Controls above end where the bar starts, so only their height changes. setTop on those below
    // keeps their bottom, so they shrink when delta is positive and grow when it is negative.
    for (QWidget* w : m_before) {
        if (!w)
            continue;
        QRect f = s->frame(w);
        f.setHeight(f.height() + delta);
        s->setFrame(w, f);
    }
    for (QWidget* w : m_after) {
        if (!w)
            continue;
        QRect f = s->frame(w);
        f.setTop(f.top() + delta);
        s->setFrame(w, f);
    }
    setTop(target);
}

void WindowSplitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A small grip in the middle of the bar, as the platform's splitter handles draw it.
    const QColor dot = palette().color(QPalette::Mid);
    const int cy = height() / 2;
    const int cx = width() / 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    for (int i = -2; i <= 2; ++i)
        p.drawEllipse(QPointF(cx + i * 6, cy + 0.5), 1.2, 1.2);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WindowSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The offset from the bar's own top, which mouseMoveEvent subtracts so the bar does not jump
    // to the pointer.
    m_grab = event->position().toPoint().y();
    event->accept();
}

void WindowSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (m_grab < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int y = mapToParent(event->position().toPoint()).y();
    Guard::run([&] { moveTo(y - m_grab); });
    event->accept();
}

void WindowSplitter::mouseReleaseEvent(QMouseEvent* event) {
    m_grab = -1;
    event->accept();
}

void WindowSplitter::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    if (event->key() == Qt::Key_Up)
        step = -1;
    else if (event->key() == Qt::Key_Down)
        step = 1;
    if (!step) {
        QWidget::keyPressEvent(event);
        return;
    }
    Guard::run([&] { moveTo(Top() + step); });
    event->accept();
}
