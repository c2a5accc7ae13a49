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
// wraps lines a few kilobytes at a time, as far as it needs them, and finishes the rest in short
// slices while the application is idle. Wrapping is greedy, so lines found a piece at a time are
// the same lines a whole-paragraph layout finds.
//
// What is shown or asked for far from the lines known so far (the end, a place assistive
// technology names, the place shown when the width changes) is laid out where it is, from a
// paragraph's start near it where there is one, otherwise from a word a little before it: lines
// found from a word that starts no line settle into the whole-paragraph lines within a line or
// two, and wherever two layouts start a line at the same character they go on alike, which is
// where the lines found from the start take over.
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
    // so text that changes at its end lays out only the end again. The view stays at its place
    // in the text.
    void setText(const QString& text);
    const QString& text() const { return m_text; }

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
    qsizetype offsetAt(const QPoint& point);
    QRect cursorRect(qsizetype offset);
    std::pair<qsizetype, qsizetype> lineAround(qsizetype offset);
    // Scrolls as little as needed to show the line that holds the character.
    void ensureVisible(qsizetype offset);

    // The first line shown, by the scroll bar, and where it starts in the text.
    int topLine() const;
    qsizetype topOffset() const { return m_top; }
    // The lines found from the start so far, and whether they are all of the text.
    qsizetype laidOutLines() const { return qsizetype(m_runs.front().starts.size()); }
    bool isLaidOut() const;
    // The text of one of those lines, without its line end.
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
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lines found by one layout that ran on from `from`: the starts of its lines and where
    // the line after its last one starts, past the text's size once it reached the end.
    struct Run {
        qsizetype from = 0;
        std::vector<qsizetype> starts;
        qsizetype to = 0;
    };
    // A line: its run and its place in it.
    struct Line {
        size_t run = 0;
        qsizetype index = -1;
    };
    struct Piece {
        std::vector<qsizetype> starts;
        qsizetype next = 0;
    };

    // How the text area stacks its rows: the distance from one line to the next in a
    // paragraph, the height of a line (which a paragraph's last line takes), and the height of
    // its text, by which the text area places a paragraph shown from a later line.
    struct Rows {
        qreal pitch = 0;
        qreal height = 0;
        qreal natural = 0;
    };
    const Rows& rows() const;
    qreal rowExtent(const Line& line) const;

    qreal wrapWidth() const;
    void withShownLine(const QString& shown,
                       const std::function<void(const QTextLine&)>& use) const;
    qreal lineHeight() const;
    int visibleLines() const;
    // Where the first line shown is drawn, and how many lines are wholly shown from there.
    qreal firstRowTop() const;
    int rowsWhollyShown(bool fromTheStart) const;

    bool reachesEnd(const Run& run) const { return run.to > m_text.size(); }
    // Lays out the piece of a few kilobytes that starts a line at pos.
    Piece layPiece(qsizetype pos) const;
    // One piece more at the end of a run, which then takes in the runs it meets.
    void extend(size_t run);
    void joinFollowing(size_t run);
    // Lines before the first of a run (not the first run).
    void extendBackward(size_t run);
    // Where a run that is to show the character at offset starts, at or after floor.
    qsizetype startNear(qsizetype offset, qsizetype floor) const;
    // The run that holds a character, laid out where needed.
    size_t runWith(qsizetype offset);
    // The line that holds a character (index -1 in an empty text).
    Line lineOf(qsizetype offset);
    qsizetype startOf(const Line& line) const;
    qsizetype endOf(const Line& line) const;
    QString shownText(const Line& line) const;
    // The next line, laying out as needed; false at the end of the text.
    bool stepDown(Line& line);

    // The line numbers the scroll bar counts: those of the lines found, and for the text
    // between runs, as many as it would make at the mean length found so far.
    qreal charsPerLine() const;
    qsizetype linesIn(qsizetype chars, qreal perLine) const;
    qsizetype linesBefore(size_t run, qreal perLine) const;
    qsizetype totalLines(qreal perLine) const;
    qsizetype numberOf(const Line& line) const;

    void forgetLayout();
    void keepLinesBefore(qsizetype changed);
    void relayOutIfWidthChanged();
    // Moves the first line shown by a number of lines, or to the line with that number.
    void moveTop(qsizetype lines);
    void topToNumber(qsizetype number);
    // Lays out the lines shown (the last page at most reaching the end), then sets the scroll
    // bar from the first of them.
    void settle();
    void scrollBarMoved(int value);
    void layoutWhileIdle();

    QString m_text;
    std::vector<Run> m_runs; // by position, apart; the first starts at the text's start
    qreal m_laidOutWidth = -1;
    QTextOption m_option;
    qreal m_margin = 4;
    qsizetype m_top = 0;     // where the first line shown starts
    qsizetype m_topLine = 0; // its number on the scroll bar
    bool m_settling = false; // the scroll bar is being set, not moved by the user
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    QTimer m_idle;
    mutable Rows m_rows;
    mutable QFont m_rowsFont;
};
