#pragma once

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QFont>
#include <QString>
#include <QTextLine>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A read-only view of a long plain text that lays out only what it shows. A text area lays out a
// whole paragraph at once, which for a joined multi-megabyte result takes seconds; this view
// wraps lines a few kilobytes at a time, as far as the view needs them, and finishes the rest
// in short slices while the application is idle. Wrapping is greedy, so lines found a piece at a
// time are the same lines a whole-paragraph layout finds.
//
// The view takes neither the focus nor mouse presses: the text area that owns it keeps the
// focus, hands it the navigation keys and answers for it to assistive technology. It keeps a
// caret and a selection for the owner, which the keyboard and assistive technology set.
class QWheelEvent;

class LongTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LongTextView(QWidget* parent = nullptr);

    // Replaces the text. Lines that lie wholly before the first changed character are kept,
    // so text that changes at its end lays out only the end again.
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    // Margins and wrapping as the owning text area uses them.
    void setTextOption(const QTextOption& option);
    void setDocumentMargin(qreal margin);

    // Page Up/Down, Up/Down and Ctrl+Home/End scroll; true when the key was one of them.
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    // Scrolls as the scroll bar's action would; the end is found first when it is asked for.
    void scroll(QAbstractSlider::SliderAction action);

    // The caret and the selection, which runs from the anchor to the caret. A new text puts
    // both at its start.
    qsizetype caret() const { return m_caret; }
    qsizetype anchor() const { return m_anchor; }
    bool hasSelection() const { return m_caret != m_anchor; }
    qsizetype selectionStart() const { return std::min(m_caret, m_anchor); }
    qsizetype selectionEnd() const { return std::max(m_caret, m_anchor); }
    QString selectedText() const;
    // Both are brought into the text.
    void select(qsizetype anchor, qsizetype caret);

    // Geometry in the viewport, for assistive technology: the character at a point (-1 where
    // there is none), a character's box, and the laid-out line that holds a character (found
    // as far as needed), as start and end, its line end excluded.
    qsizetype offsetAt(const QPoint& point);
    QRect characterRect(qsizetype offset);
    std::pair<qsizetype, qsizetype> lineAround(qsizetype offset);
    // Scrolls as little as needed to show the line that holds the character.
    void ensureVisible(qsizetype offset);

    // The first line shown, and the number of lines laid out so far.
    int topLine() const;
    qsizetype laidOutLines() const { return qsizetype(m_starts.size()); }
    bool isLaidOut() const { return m_complete; }
    // The text of a laid-out line, without its line end.
    QString lineText(qsizetype line) const;

    // A contextual-menu request at pos in the view's viewport.
    std::function<void(const QPoint& pos, const QPoint& globalPos)> onContextMenu;
    // A mouse press or double click, at a point of the view's viewport.
    std::function<void(const QPoint& pos)> onMousePress;
    // A wheel turn with Ctrl held, which zooms the owner's text.
    std::function<void(QWheelEvent* event)> onZoomWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal wrapWidth() const;
    void withShownLine(const QString& shown,
                       const std::function<void(const QTextLine&)>& use) const;
    qreal lineHeight() const;
    int visibleLines() const;
    // Where a laid-out line ends, its line end included.
    qsizetype lineEnd(qsizetype line) const;
    // Lays out one piece of a few kilobytes after the last known line.
    void layoutPiece();
    // Lays out until `lines` lines are known or the text is done.
    void layoutUpTo(qsizetype lines);
    void forgetLayout();
    void updateScrollBar();
    void layoutWhileIdle();
    // The laid-out line that holds a character, laying out as far as needed.
    qsizetype lineOf(qsizetype offset);

    QString m_text;
    std::vector<qsizetype> m_starts; // starts of the complete lines found so far
    qsizetype m_laidTo = 0;          // where the first line not yet found starts
    bool m_complete = true;
    qreal m_laidOutWidth = -1;
    QTextOption m_option;
    qreal m_margin = 4;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    QTimer m_idle;
};
