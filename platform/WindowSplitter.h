#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ControlSurface;

// A thin horizontal bar on a ControlSurface that the user drags, live, to share the height
// between the controls registered before (above) it and after (below) it. It keeps at least
// MinBeforeArea points between the surface's top and its own top, and MinAfterArea points
// between its own bottom and the surface's bottom. It also moves with the Up and Down keys while
// it has the focus.
class WindowSplitter : public QWidget {
    Q_OBJECT
public:
    explicit WindowSplitter(QWidget* parent = nullptr);

    void AddControl(QWidget* control, bool beforeSplitter);

    int MinBeforeArea() const { return m_minBefore; }
    void setMinBeforeArea(int points) { m_minBefore = points; }
    int MinAfterArea() const { return m_minAfter; }
    void setMinAfterArea(int points) { m_minAfter = points; }

    // The splitter's top in its surface's coordinates. Setting it moves the splitter only.
    int Top() const;
    void setTop(int top);

    // Moves the splitter as a drag does: to top, kept within the least rooms, the controls before
    // it ending and those after it starting that much further down.
    void moveTo(int top);

    QSize sizeHint() const override { return {40, 5}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ControlSurface* surface() const;

    QList<QPointer<QWidget>> m_before;
    QList<QPointer<QWidget>> m_after;
    int m_minBefore = 0;
    int m_minAfter = 0;
    int m_grab = -1; // mouse offset inside the bar while dragging
};
