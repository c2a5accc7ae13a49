#include "scrapboard/PreviewArea.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);

// The document holds "\r\n" as one paragraph break, so positions there run behind the string.
qsizetype documentLength(QStringView text) {
    return text.size() - text.count(u"\r\n");
}

} // namespace

PreviewArea::PreviewArea(QWidget* parent) : QPlainTextEdit(parent) {}

void PreviewArea::showPieces(const QStringList& pieces) {
    m_pieces = pieces;
    m_starts.clear();
    m_elisions.clear();
    m_starts.reserve(pieces.size());
    qsizetype whole = 0;
    for (const QString& piece : pieces) {
        m_starts.append(whole);
        whole += piece.size();
    }

    QString shown;
    qsizetype position = 0; // the document position at the end of shown
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        if (shown.size() >= kTotalShown) {
            // Everything from here on stands behind one ellipsis.
            m_elisions.append({int(position), m_starts[i], whole - m_starts[i]});
            shown += kEllipsis;
            break;
        }
        if (piece.size() <= kPieceShown) {
            shown += piece;
            position += documentLength(piece);
            continue;
        }
        const QStringView head = QStringView(piece).first(kPieceShown);
        shown += head;
        position += documentLength(head);
        m_elisions.append({int(position), m_starts[i] + kPieceShown, piece.size() - kPieceShown});
        shown += kEllipsis;
        position += 1;
    }
    setPlainText(shown);
}

QString PreviewArea::wholeText() const {
    return m_pieces.join(QString());
}

QString PreviewArea::wholeSlice(qsizetype from, qsizetype length) const {
    QString out;
    if (length <= 0)
        return out;
    out.reserve(length);
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), from);
    qsizetype i = qMax<qsizetype>(0, (it - m_starts.begin()) - 1);
    for (; i < m_pieces.size() && length > 0; ++i) {
        const qsizetype offset = from - m_starts[i];
        const qsizetype take = qMin(length, m_pieces[i].size() - offset);
        out += QStringView(m_pieces[i]).sliced(offset, take);
        from += take;
        length -= take;
    }
    return out;
}

QString PreviewArea::wholeTextBetween(int start, int end) const {
    QString out;
    int from = start;
    auto shownText = [this](int a, int b) {
        QTextCursor cursor(document());
        cursor.setPosition(a);
        cursor.setPosition(b, QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    };
    for (const Elision& e : m_elisions) {
        if (e.position < start || e.position >= end)
            continue;
        out += shownText(from, e.position);
        out += wholeSlice(e.from, e.length);
        from = e.position + 1;
    }
    out += shownText(from, end);
    return out;
}

QMimeData* PreviewArea::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    if (m_elisions.isEmpty() || !cursor.hasSelection())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(wholeTextBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
