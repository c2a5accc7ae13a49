#pragma once

#include "converter_window/layout/LongTextLayout.h"
#include "converter_window/layout/LongTextPainter.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QString>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

// A view of a long plain text that lays out only what it shows (LongTextLayout finds the lines,
// LongTextPainter draws them), and finishes the rest in short slices while the application is
// idle.
//
// The view never takes the focus: the text area that owns it keeps it, hands it the keys and
// answers for it to assistive technology. It keeps a caret and a selection for the owner, which
// the keyboard and assistive technology set; an editable view also shows the caret and lets the
// mouse place it and select.
class QWheelEvent;

class LongTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LongTextView(QWidget* parent = nullptr);

    // Replaces the text. Lines that lie wholly before the first changed character are kept,
    // so text that changes at its end lays out only the end again. The view stays at its place
    // in the text.
    void setText(const QString& text);
    const QString& text() const { return m_lines.text(); }
    // Replaces `removed` characters at `from` by `inserted`, as an edit does: only the lines
    // from the change on are found again, and the view stays at its place in the text.
    void replaceText(qsizetype from, qsizetype removed, const QString& inserted);
    void reserve(qsizetype size) { m_lines.reserve(size); }
    // While held, the view lays out only what it shows: the owner's work (a paste going in
    // by slices) goes first.
    void holdIdleLayout(bool hold);

    // An editable view shows its caret while `caretShown`, and a press places it.
    void setEditable(bool editable);
    void setCaretShown(bool shown);

    // Margins and wrapping as the owning text area uses them.
    void setTextOption(const QTextOption& option);
    void setDocumentMargin(qreal margin);

    // Scrolls as the scroll bar's action would.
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
    // there is none), the caret's box before a character as the text area gives it, and the
    // shown line that holds a character, as start and end, its line end excluded.
    qsizetype offsetAt(const QPoint& point,
                       QTextLine::CursorPosition mode = QTextLine::CursorOnCharacter);
    QRect cursorRect(qsizetype offset);
    std::pair<qsizetype, qsizetype> lineAround(qsizetype offset);
    // Scrolls as little as needed to show the line that holds the character.
    void ensureVisible(qsizetype offset);
    // The place a number of lines below (above, when negative) the one of `offset`, nearest to
    // `x` across, as far as the text goes; and the distance across to a place.
    qsizetype offsetMovedByLines(qsizetype offset, qsizetype lines, qreal x);
    qreal xOf(qsizetype offset);
    // The lines shown, the one cut at the bottom included; and a scroll by lines.
    int linesShown();
    // The place for the caret on the line shown at a height of the viewport, nearest to `x`
    // across the line.
    qsizetype caretAt(const QPoint& row, qreal x);
    void scrollByLines(qsizetype lines);
    // The word around a place: as a double click selects it.
    std::pair<qsizetype, qsizetype> wordAround(qsizetype offset) const;

    // The first line shown, by the scroll bar, and where it starts in the text.
    int topLine() const;
    qsizetype topOffset() const { return m_top; }
    // The lines found from the start so far, and whether they are all of the text.
    qsizetype laidOutLines() const { return m_lines.laidOutLines(); }
    bool isLaidOut() const { return m_lines.isLaidOut(); }
    // The text of one of those lines, without its line end.
    QString lineText(qsizetype line) const { return m_lines.lineText(line); }

    // A contextual-menu request at pos in the view's viewport.
    std::function<void(const QPoint& pos, const QPoint& globalPos)> onContextMenu;
    // A mouse press or double click, at a point of the view's viewport; true when the owner
    // took it, so the view does nothing with it.
    std::function<bool(const QPoint& pos)> onMousePress;
    // The mouse placed the caret or selected, in an editable view; settled once the button is
    // up.
    std::function<void(bool settled)> onSelectionChanged;
    // A middle click placed the caret, where what is selected elsewhere is to go.
    std::function<void()> onPasteSelection;
    // A wheel turn with Ctrl held, which zooms the owner's text.
    std::function<void(QWheelEvent* event)> onZoomWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Line = LongTextLayout::Line;

    // The lines and the painter, for the view's font and width as they are now: another
    // forgets the lines found.
    LongTextLayout& lines();
    const LongTextPainter& painter();

    qreal wrapWidth() const;
    qreal lineHeight() const;
    int visibleLines() const;
    // Where the first line shown is drawn, and how many lines are wholly shown from there.
    qreal firstRowTop();
    int rowsWhollyShown(bool fromTheStart) const;
    // How far down the line after this one is drawn.
    qreal rowExtent(const Line& line);
    Line lineOf(qsizetype offset) { return lines().lineOf(offset); }

    // Moves the first line shown by a number of lines, or to the line with that number.
    void moveTop(qsizetype lines);
    // Lays out the lines shown (the last page at most reaching the end), then sets the scroll
    // bar from the first of them.
    void settle();
    void scrollBarMoved(int value);
    void layoutWhileIdle();
    void layOutWhenIdle();

    LongTextLayout m_lines;
    LongTextPainter m_painter;
    qreal m_margin = 4;
    qsizetype m_top = 0;     // where the first line shown starts
    qsizetype m_topLine = 0; // its number on the scroll bar
    bool m_settling = false; // the scroll bar is being set, not moved by the user
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    QTimer m_idle;
    bool m_idleHeld = false;
    bool m_editable = false;
    bool m_caretShown = false;
    bool m_caretOn = false; // the blink's phase
    QTimer m_blink;
    bool m_mouseSelecting = false;
    // A double click selects by words from the word it hit.
    bool m_byWords = false;
    std::pair<qsizetype, qsizetype> m_firstWord;
    void restartBlink();
};
