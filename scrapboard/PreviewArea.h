#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

// The scrapboard's read-only preview. It shows the pieces it is given one after another (taken
// as they are, never copied into one text), but never more than a screenful's worth of a huge
// piece, nor of a huge board: past those limits an ellipsis stands for the rest, so a scrap of
// hundreds of megabytes neither stalls the window nor lays out text nobody can scroll to.
// Copying always takes the whole text the selection covers, the hidden parts included, exactly
// as the scraps hold it.
class PreviewArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PreviewArea(QWidget* parent = nullptr);

    // The longest part of one piece that is shown, and the most that is shown in all.
    static constexpr qsizetype kPieceShown = 10000;
    static constexpr qsizetype kTotalShown = 400000;

    void showPieces(const QStringList& pieces);
    // Everything the pieces hold, joined: what Select All and Copy give.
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
        qsizetype from;   // where in the whole text it starts
        qsizetype length; // how much of the whole text it stands for
        bool elided;
    };
    void appendShown(qsizetype from, qsizetype length);
    void appendElided(qsizetype from, qsizetype length);
    // Calls f on each run of the whole text in [from, from + length), in order.
    template <typename F> void forEachSlice(qsizetype from, qsizetype length, F f) const;
    // The offset in the whole text, from span.from, of the document offset within the span.
    qsizetype wholeOffset(const Span& span, int documentOffset) const;
    QString wholeSlice(qsizetype from, qsizetype length) const;

    QStringList m_pieces;
    QList<qsizetype> m_starts; // where each piece starts in the whole text
    QList<Span> m_spans;
};
