/*
 * Sets up the icon-only button and routes left presses to onMouseDown before QToolButton's own
 * handling. When the handler returns true, the event is accepted and the button never sees the
 * press.
 */
#include "converter_window/layout/BevelButton.h"

#include "platform/Guard.h"

#include <QMouseEvent>

BevelButton::BevelButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::StrongFocus);
}

void BevelButton::setPicture(const QPixmap& picture) {
    if (picture.isNull()) {
        setIcon(QIcon());
        return;
    }
    setIcon(QIcon(picture));
    // The icon takes the picture's device-independent size, capped per side at 24: a 32-by-32
    // picture shows at 24 by 24, and a 16-by-20 one keeps its size.
    setIconSize(picture.deviceIndependentSize().toSize().boundedTo(QSize(24, 24)));
}

void BevelButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onMouseDown) {
        const QPoint p = event->position().toPoint();
        bool taken = false;
        Guard::run([&] { taken = onMouseDown(p.x(), p.y()); });
        if (taken) {
            event->accept();
            return;
        }
    }
    QToolButton::mousePressEvent(event);
}
