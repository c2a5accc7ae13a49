#include "scrapboard/PreviewArea.h"

#include <QMimeData>
#include <QTextCursor>
#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);

} // namespace

PreviewArea::PreviewArea(QWidget* parent) : QPlainTextEdit(parent) {}

template <typename F> void PreviewArea::forEachSlice(qsizetype from, qsizetype length, F f) const {
    if (length <= 0 || m_pieces.isEmpty())
        return;
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), from);
    qsizetype i = qMax<qsizetype>(0, (it - m_starts.begin()) - 1);
    for (; i < m_pieces.size() && length > 0; ++i) {
        const qsizetype offset = from - m_starts[i];
        const qsizetype take = qMin(length, m_pieces[i].size - offset);
        if (take <= 0)
            continue;
        f(m_pieces[i].view().sliced(offset, take));
        from += take;
        length -= take;
    }
}

void PreviewArea::appendShown(qsizetype from, qsizetype length) {
    if (length <= 0)
        return;
    // Runs of the whole text that meet are one span: a CR LF pair split between two pieces is
    // still one break in the document.
    if (!m_spans.isEmpty() && !m_spans.last().elided &&
        m_spans.last().from + m_spans.last().length == from)
        m_spans.last().length += length;
    else
        m_spans.append({0, 0, from, length, false, false});
}

void PreviewArea::appendElided(qsizetype from, qsizetype length, bool withRest) {
    m_spans.append({0, 1, from, length, true, withRest});
}

void PreviewArea::showPieces(const QStringList& pieces, const Rest& rest) {
    QList<Piece> whole;
    whole.reserve(pieces.size());
    for (const QString& piece : pieces)
        whole.append({piece, 0, piece.size()});
    showPieces(whole, rest);
}

void PreviewArea::showPieces(const QList<Piece>& pieces, const Rest& rest) {
    m_pieces = pieces;
    m_rest = rest;
    m_starts.clear();
    m_spans.clear();
    m_starts.reserve(pieces.size());
    qsizetype whole = 0;
    for (const Piece& piece : pieces) {
        m_starts.append(whole);
        whole += piece.size;
    }

    // What is shown, ellipses included, never passes kTotalShown: when the rest does not fit,
    // as much as fits shows, and one ellipsis (kept room for) stands for all that follows.
    qsizetype shown = 0;
    bool restShown = !m_rest; // the rest shows as one ellipsis after the last piece
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i].view();
        const bool cut = piece.size() > kPieceShown;
        qsizetype take = cut ? kPieceShown : piece.size();
        const qsizetype after = whole - (m_starts[i] + piece.size()) + (m_rest ? 1 : 0);
        const qsizetype room = kTotalShown - shown;
        const bool last = take + (cut ? 1 : 0) + (after > 0 ? 1 : 0) > room;
        if (last)
            take = qMin(take, room - 1);
        // A cut never splits a surrogate pair.
        if (take > 0 && take < piece.size() && piece.at(take - 1).isHighSurrogate())
            --take;
        appendShown(m_starts[i], take);
        shown += take;
        if (last) {
            appendElided(m_starts[i] + take, whole - (m_starts[i] + take), bool(m_rest));
            restShown = true;
            break;
        }
        if (take < piece.size()) {
            appendElided(m_starts[i] + take, piece.size() - take, false);
            ++shown;
        }
    }
    if (!restShown)
        appendElided(whole, 0, true);

    QString text;
    text.reserve(shown);
    int position = 0;
    for (Span& span : m_spans) {
        span.position = position;
        if (span.elided) {
            text += kEllipsis;
        } else {
            // The document keeps a CR LF pair as one paragraph break, one position.
            qsizetype pairs = 0;
            QChar previous;
            forEachSlice(span.from, span.length, [&](QStringView slice) {
                for (const QChar c : slice) {
                    if (c == u'\n' && previous == u'\r')
                        ++pairs;
                    previous = c;
                }
                text += slice;
            });
            span.positions = int(span.length - pairs);
        }
        position += span.positions;
    }
    setPlainText(text);
}

QString PreviewArea::wholeText() const {
    qsizetype size = 0;
    for (const Piece& piece : m_pieces)
        size += piece.size;
    QString text;
    text.reserve(size);
    for (const Piece& piece : m_pieces)
        text += piece.view();
    if (m_rest)
        text += m_rest();
    return text;
}

QString PreviewArea::wholeSlice(qsizetype from, qsizetype length) const {
    QString out;
    if (length <= 0)
        return out;
    out.reserve(length);
    forEachSlice(from, length, [&](QStringView slice) { out += slice; });
    return out;
}

qsizetype PreviewArea::wholeOffset(const Span& span, int documentOffset) const {
    if (documentOffset <= 0)
        return 0;
    if (documentOffset >= span.positions)
        return span.length;
    qsizetype offset = 0;
    int positions = 0;
    QChar previous;
    bool found = false;
    forEachSlice(span.from, span.length, [&](QStringView slice) {
        for (qsizetype k = 0; k < slice.size() && !found; ++k) {
            const QChar c = slice[k];
            // The LF of a CR LF pair takes no position of its own.
            if (!(c == u'\n' && previous == u'\r')) {
                if (positions == documentOffset) {
                    found = true;
                    break;
                }
                ++positions;
            }
            previous = c;
            ++offset;
        }
    });
    return offset;
}

QString PreviewArea::wholeTextBetween(int start, int end) const {
    QString out;
    for (const Span& span : m_spans) {
        const int spanEnd = span.position + span.positions;
        if (spanEnd <= start || span.position >= end)
            continue;
        if (span.elided) {
            out += wholeSlice(span.from, span.length);
            if (span.withRest && m_rest)
                out += m_rest();
            continue;
        }
        const qsizetype first = wholeOffset(span, qMax(start, span.position) - span.position);
        const qsizetype last = wholeOffset(span, qMin(end, spanEnd) - span.position);
        out += wholeSlice(span.from + first, last - first);
    }
    return out;
}

// Always the scraps' own text: the document would give every CR as LF, and an ellipsis for
// what it hides.
QMimeData* PreviewArea::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    if (cursor.hasSelection())
        data->setText(wholeTextBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
