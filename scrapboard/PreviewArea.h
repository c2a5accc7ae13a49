#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>

// The scrapboard's read-only preview. It shows the pieces it is given one after another (taken
// as they are, never copied into one text), but never more than a screenful's worth of a huge
// piece, nor of a huge board: past those limits an ellipsis stands for the rest, so a scrap of
// hundreds of megabytes neither stalls the window nor lays out text nobody can scroll to, and
// the text of a huge board's rows past what is shown is not even made until it is copied.
// Copying always takes the whole text the selection covers, the hidden parts included, exactly
// as the scraps hold it.
class PreviewArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PreviewArea(QWidget* parent = nullptr);

    // The longest part of one piece that is shown, and the most that is shown in all: the
    // preview is made again at each change of selection, which on a loaded machine must not hold
    // the window, and a hundred thousand characters are already thousands of short scraps.
    static constexpr qsizetype kPieceShown = 10000;
    static constexpr qsizetype kTotalShown = 100000;

    // The text that follows the pieces, made only when it is copied: a preview of a huge board
    // is given what it can show, and this for the rest.
    using Rest = std::function<QString()>;

    // One piece: a part of a string it shares, so a long text kept inside a larger string
    // shows without a copy.
    struct Piece {
        QString owner;
        qsizetype from = 0;
        qsizetype size = 0;
        QStringView view() const { return QStringView(owner).sliced(from, size); }
    };

    // Shows the pieces, then, when rest is given, an ellipsis for what it makes.
    void showPieces(const QList<Piece>& pieces, const Rest& rest = {});
    void showPieces(const QStringList& pieces, const Rest& rest = {});
    // Everything the pieces hold, joined, and the rest: what Select All and Copy give.
    QString wholeText() const;
    // The whole text behind the shown range [start, end) of document positions, exactly: line
    // ends as the scraps hold them, hidden parts included.
    QString wholeTextBetween(int start, int end) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    // What the document shows, in order: runs of the whole text shown as they are, and
    // ellipses, each one document position standing for a hidden range of the whole text.
    // Document positions and the whole text differ only where a CR LF pair shows as one break.
    struct Span {
        int position;     // the first document position
        int positions;    // how many document positions it takes
        qsizetype from;   // where in the pieces' text it starts
        qsizetype length; // how much of the pieces' text it stands for
        bool elided;
        bool withRest; // it stands for the rest as well
    };
    void appendShown(qsizetype from, qsizetype length);
    void appendElided(qsizetype from, qsizetype length, bool withRest);
    // Calls f on each run of the whole text in [from, from + length), in order.
    template <typename F> void forEachSlice(qsizetype from, qsizetype length, F f) const;
    // The offset in the whole text, from span.from, of the document offset within the span.
    qsizetype wholeOffset(const Span& span, int documentOffset) const;
    QString wholeSlice(qsizetype from, qsizetype length) const;

    QList<Piece> m_pieces;
    Rest m_rest;
    QList<qsizetype> m_starts; // where each piece starts in the whole text
    QList<Span> m_spans;
};
