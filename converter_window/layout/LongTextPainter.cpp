/*
 * Draws single shown lines and measures positions across them, and finds how far apart rows sit.
 * Each measuring or drawing call lays out the one shown line on its own through withShownLine, at
 * the width last set by setWidth. rows() measures the spacing once for each font by laying out a
 * small plain-text document, and keeps the result in the mutable m_rows. setFont clears that
 * stored result, so the next call to rows() measures again.
 */
#include "converter_window/layout/LongTextPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <functional>

namespace {

// Lays out one shown line alone, as wide as the view wraps, and hands it to use.
void withShownLine(const QString& shown, const QFont& font, const QTextOption& option, qreal width,
                   const std::function<void(QTextLine&)>& use, QTextLayout* drawn = nullptr) {
    QTextLayout own;
    // draw passes its own layout so that it can paint it once layout ends; the other callers use a
    // local one.
    QTextLayout& layout = drawn ? *drawn : own;
    layout.setText(shown);
    layout.setFont(font);
    QTextOption single = option;
    // The shown text is already a single wrapped line, so wrapping is turned off to keep it from
    // breaking a second time.
    single.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(single);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        textLine.setLineWidth(width);
        use(textLine);
    }
    layout.endLayout();
}

} // namespace

void LongTextPainter::setFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    // A pitch of zero marks the rows as not measured, so rows() measures them again in the new
    // font.
    m_rows = Rows{};
}

void LongTextPainter::setTextOption(const QTextOption& option) {
    m_option = option;
}

void LongTextPainter::setWidth(qreal width) {
    m_width = width;
}

const LongTextPainter::Rows& LongTextPainter::rows() const {
    if (m_rows.pitch > 0)
        return m_rows;
    // Measured on a plain-text document of two lines, laid out as the text area lays out its
    // own: that is where its rows are, whatever the font's leading.
    QTextDocument probe;
    auto* layout = new QPlainTextDocumentLayout(&probe);
    probe.setDocumentLayout(layout);
    probe.setDefaultFont(m_font);
    // The U+2028 line separator makes two lines in one block, so the measured pitch is the one
    // between lines of the same paragraph.
    probe.setPlainText(QStringLiteral("x\u2028x"));
    const QTextBlock block = probe.firstBlock();
    layout->ensureBlockLayout(block);
    const QTextLayout* lines = block.layout();
    if (lines && lines->lineCount() == 2) {
        m_rows.height = lines->lineAt(0).height();
        m_rows.pitch = lines->lineAt(1).y() - lines->lineAt(0).y();
        m_rows.natural = lines->lineAt(0).naturalTextRect().height();
    }
    // When the probe gives no usable pitch, all three sizes fall back to the font's line spacing,
    // and never less than 1.
    if (m_rows.pitch <= 0) {
        const qreal spacing = std::max<qreal>(1, QFontMetricsF(m_font).lineSpacing());
        m_rows = Rows{spacing, spacing, spacing};
    }
    return m_rows;
}

qreal LongTextPainter::xOf(const QString& shown, qsizetype column) const {
    qreal x = 0;
    withShownLine(shown, m_font, m_option, m_width, [&](QTextLine& line) {
        x = line.cursorToX(int(std::clamp<qsizetype>(column, 0, shown.size())));
    });
    return x;
}

int LongTextPainter::columnAt(const QString& shown, qreal x, QTextLine::CursorPosition mode) const {
    int column = 0;
    withShownLine(shown, m_font, m_option, m_width,
                  [&](QTextLine& line) { column = line.xToCursor(x, mode); });
    return column;
}

void LongTextPainter::draw(QPainter* painter, const QString& shown, const QPointF& at,
                           qsizetype from, qsizetype to, const QTextCharFormat& selected) const {
    QList<QTextLayout::FormatRange> ranges;
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, shown.size());
    // A selection outside this line gives from >= to, so no range is added and nothing shows as
    // selected.
    if (from < to)
        ranges.append({int(from), int(to - from), selected});
    QTextLayout layout;
    withShownLine(
        shown, m_font, m_option, m_width,
        [](QTextLine& line) {
            // Leading is included and the line sits at the origin, so `at` is the top of the row.
            line.setLeadingIncluded(true);
            line.setPosition(QPointF(0, 0));
        },
        &layout);
    layout.draw(painter, at, ranges);
}
