#pragma once

#include <QToolButton>
#include <functional>

// A square button that shows only a picture and hands its mouse press to a handler, which may
// take it (the drag button starts its drag right on the press).
class BevelButton : public QToolButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);

    // Shows the picture; a null picture leaves the button without an icon.
    void setPicture(const QPixmap& picture);

    // A press at x, y in the button; true when the handler took it.
    std::function<bool(int x, int y)> onMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
