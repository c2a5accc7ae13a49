#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

// The content area of a window whose controls stand at design positions. Each control keeps its
// distance to the window edges it is locked to: locked left and right it widens with the
// window, locked right only it moves with the right edge, and the same for top and bottom.
//
// The surface keeps every control's frame itself, so a frame may pass through a negative height
// while a window shrinks and still come back exactly; the widget shows the frame clipped to
// zero. The surface never lays its controls out for less than its least size, which is also its
// minimum, so a transient small size on the way to the screen does not move anything. The least
// size is the design size unless the window may be made smaller than it was designed.
class ControlSurface : public QWidget {
    Q_OBJECT
public:
    explicit ControlSurface(const QSize& designSize, QWidget* parent = nullptr);
    ControlSurface(const QSize& designSize, const QSize& leastSize, QWidget* parent = nullptr);

    // Adds a control as a child at its design frame.
    void place(QWidget* control, const QRect& frame, Qt::Edges locks);

    QRect frame(const QWidget* control) const;
    void setFrame(QWidget* control, const QRect& frame);
    Qt::Edges locks(const QWidget* control) const;
    // Where the style needs a control taller than its frame, the frame grows to that height,
    // keeping its bottom edge (Qt::AlignBottom) or its middle (Qt::AlignVCenter).
    void growToStyleHeight(QWidget* control, Qt::Alignment keep);

    // The size the frames are laid out for: the surface's size, never less than the least size.
    QSize layoutSize() const { return m_laidOut; }

    QSize sizeHint() const override { return m_design; }
    QSize minimumSizeHint() const override { return m_least; }

    // Runs after the controls have followed a change of the surface's size.
    std::function<void()> onResized;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement {
        QPointer<QWidget> control;
        QRect frame;
        Qt::Edges locks;
    };
    Placement* find(const QWidget* control);
    const Placement* find(const QWidget* control) const;
    static void show(const Placement& placement);
    // A frame after the surface grew by dw and dh, as its locked edges say.
    static QRect follow(QRect frame, Qt::Edges locks, int dw, int dh);

    QList<Placement> m_placements;
    QSize m_design;
    QSize m_least;
    QSize m_laidOut;
};
