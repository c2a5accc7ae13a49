#pragma once

#include <QFont>
#include <QString>
#include <QTextOption>
#include <functional>
#include <utility>
#include <vector>

// The lines of a long plain text, found only as far as they are asked for. A text area lays out
// a whole paragraph at once, which for a joined multi-megabyte result takes seconds; this layout
// wraps lines a few kilobytes at a time, and can finish the rest in short slices. Wrapping is
// greedy, so lines found a piece at a time are the same lines a whole-paragraph layout finds.
//
// What is asked for far from the lines known so far (the end, a place assistive technology
// names, the place shown when the width changes) is laid out where it is, from a paragraph's
// start near it where there is one, otherwise from a word a little before it: lines found from
// a word that starts no line settle into the whole-paragraph lines within a line or two, and
// wherever two layouts start a line at the same character they go on alike, which is where the
// lines found from the start take over.
class LongTextLayout {
public:
    // A line: the run of lines that holds it and its place there (index -1 in an empty text).
    struct Line {
        size_t run = 0;
        qsizetype index = -1;
    };

    LongTextLayout();

    // Replaces the text; false when it is the same. Lines that lie wholly before the first
    // changed character are kept, so text that changes at its end lays out only the end again.
    bool setText(const QString& text);
    const QString& text() const { return m_text; }
    // Replaces `removed` characters at `from` by `inserted`, as an edit does: the lines before
    // the change are kept.
    void replace(qsizetype from, qsizetype removed, const QString& inserted);
    // Makes room for a text of that size, so that a text that grows by pieces is not copied
    // whole each time its room runs out.
    void reserve(qsizetype size) { m_text.reserve(size); }
    // A change of font, wrapping or width forgets the lines found.
    void setFont(const QFont& font);
    void setTextOption(const QTextOption& option);
    void setWidth(qreal width);
    const QTextOption& textOption() const { return m_option; }

    // The line that holds a character, laid out where needed.
    Line lineOf(qsizetype offset);
    qsizetype startOf(const Line& line) const;
    // Where the line ends, its line end included.
    qsizetype endOf(const Line& line) const;
    // The line's text without its line end.
    QString shownText(const Line& line) const;
    bool endsParagraph(const Line& line) const;
    // The next line, laying out as needed; false at the end of the text.
    bool stepDown(Line& line);
    // The shown line that holds a character, as start and end, its line end excluded.
    std::pair<qsizetype, qsizetype> lineAround(qsizetype offset);
    // Where the line starts that lies a number of lines after (before, when negative) the line
    // that holds a character, as far as the text goes.
    qsizetype startMovedBy(qsizetype offset, qsizetype lines);
    // Where the line of a number starts; a line not laid out yet is guessed.
    qsizetype startOfNumber(qsizetype number);

    // The line numbers a scroll bar counts: those of the lines found, and for the text between
    // runs, as many as it would make at the mean length found so far.
    qsizetype numberOf(const Line& line) const;
    qsizetype lineCount() const;

    // The lines found from the start so far, and whether they are all of the text.
    qsizetype laidOutLines() const { return qsizetype(m_runs.front().starts.size()); }
    bool isLaidOut() const;
    // The text of one of those lines, without its line end.
    QString lineText(qsizetype line) const;
    // Finds one piece more of the lines from the start.
    void layOutMore();

    // Lines already found may have been found anew and differ.
    std::function<void()> onLinesReplaced;
    // Lines were looked up in a text not all laid out.
    std::function<void()> onLookUpInUnfinished;

private:
    // Lines found by one layout that ran on from `from`: the starts of its lines and where the
    // line after its last one starts, past the text's size once it reached the end.
    struct Run {
        qsizetype from = 0;
        std::vector<qsizetype> starts;
        qsizetype to = 0;
    };
    struct Piece {
        std::vector<qsizetype> starts;
        qsizetype next = 0;
    };

    void forget();
    void keepLinesBefore(qsizetype changed);
    void linesReplaced() const;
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

    qreal charsPerLine() const;
    qsizetype linesIn(qsizetype chars, qreal perLine) const;
    qsizetype linesBefore(size_t run, qreal perLine) const;

    QString m_text;
    std::vector<Run> m_runs; // by position, apart; the first starts at the text's start
    QFont m_font;
    QTextOption m_option;
    qreal m_width = -1;
};
