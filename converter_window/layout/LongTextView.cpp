#include "converter_window/layout/LongTextView.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// A piece laid out at once: a few milliseconds of work.
constexpr qsizetype kPiece = 4096;
// How long one idle slice may lay out before it lets events through.
constexpr qint64 kIdleSliceMs = 4;
// Characters per line assumed for the part of the text not laid out yet, before any line is.
constexpr qreal kGuessedLineLength = 60;

qsizetype commonPrefix(const QString& a, const QString& b) {
    const qsizetype size = std::min(a.size(), b.size());
    if (a.constData() == b.constData())
        return size;
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    return std::mismatch(pa, pa + size, pb).first - pa;
}

} // namespace

LongTextView::LongTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &LongTextView::layoutWhileIdle);
}

void LongTextView::setTextOption(const QTextOption& option) {
    m_option = option;
    forgetLayout();
}

void LongTextView::setDocumentMargin(qreal margin) {
    m_margin = margin;
    forgetLayout();
}

void LongTextView::setText(const QString& text) {
    const qsizetype common = commonPrefix(m_text, text);
    const bool same = common == m_text.size() && common == text.size();
    if (m_laidOutWidth == wrapWidth() && !same) {
        // A line stays when the line after it lies wholly before the change: where a line
        // breaks depends on the word that follows it, which starts the next line. The ends
        // are those of the old text.
        const qsizetype n = qsizetype(m_starts.size());
        qsizetype kept = 0;
        while (kept + 1 < n && lineEnd(kept + 1) <= common)
            ++kept;
        if (kept < n)
            m_laidTo = m_starts[size_t(kept)];
        m_starts.resize(size_t(kept));
        m_complete = false;
    }
    m_text = text;
    m_anchor = 0;
    m_caret = 0;
    if (m_laidOutWidth != wrapWidth())
        forgetLayout();
    updateScrollBar();
    viewport()->update();
    if (!m_complete && isVisible())
        m_idle.start();
}

qreal LongTextView::wrapWidth() const {
    const qreal width = viewport()->width() - 2 * m_margin;
    return width > 0 ? width : qreal(INT_MAX);
}

qreal LongTextView::lineHeight() const {
    return std::max<qreal>(1, QFontMetricsF(font()).lineSpacing());
}

int LongTextView::visibleLines() const {
    // A page is the lines wholly shown, counted as the text area counts them.
    return std::max(1, int(std::floor((viewport()->height() - m_margin - 1) / lineHeight())));
}

int LongTextView::topLine() const {
    return verticalScrollBar()->value();
}

qsizetype LongTextView::lineEnd(qsizetype line) const {
    const qsizetype next = line + 1;
    const qsizetype end = next < qsizetype(m_starts.size()) ? m_starts[size_t(next)] : m_laidTo;
    return std::min(end, m_text.size());
}

QString LongTextView::lineText(qsizetype line) const {
    if (line < 0 || line >= qsizetype(m_starts.size()))
        return QString();
    const qsizetype start = m_starts[size_t(line)];
    qsizetype end = lineEnd(line);
    if (end > start && m_text.at(end - 1) == u'\n')
        --end;
    return m_text.mid(start, end - start);
}

void LongTextView::forgetLayout() {
    m_starts.clear();
    m_laidTo = 0;
    m_complete = m_text.isEmpty();
    m_laidOutWidth = wrapWidth();
}

void LongTextView::layoutPiece() {
    const qsizetype size = m_text.size();
    // A text that ends with a line end ends with an empty line, as in a text area.
    if (m_laidTo > size || (m_laidTo == size && (size == 0 || m_text.at(size - 1) != u'\n'))) {
        m_complete = true;
        return;
    }
    const qsizetype pos = m_laidTo;
    qsizetype paragraphEnd = m_text.indexOf(u'\n', pos);
    if (paragraphEnd < 0)
        paragraphEnd = size;
    if (paragraphEnd == pos) {
        m_starts.push_back(pos);
        m_laidTo = pos + 1;
        return;
    }
    qsizetype end = paragraphEnd;
    if (paragraphEnd - pos > kPiece) {
        // Go on to just past a blank, so that no word is cut in two at the end of the piece.
        end = pos + kPiece;
        const qsizetype blank = m_text.indexOf(u' ', end);
        end = blank < 0 || blank >= paragraphEnd ? paragraphEnd : blank + 1;
    }
    const bool paragraphDone = end == paragraphEnd;

    QTextLayout layout(m_text.mid(pos, end - pos), font());
    layout.setTextOption(m_option);
    layout.beginLayout();
    const qreal width = wrapWidth();
    std::vector<qsizetype> found;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        found.push_back(pos + line.textStart());
    }
    layout.endLayout();
    if (found.empty())
        found.push_back(pos);
    // The piece's last line may go on in the next piece: it is laid out again from its start.
    if (!paragraphDone && found.size() > 1) {
        m_laidTo = found.back();
        found.pop_back();
    } else {
        m_laidTo = paragraphDone ? paragraphEnd + 1 : end;
    }
    m_starts.insert(m_starts.end(), found.begin(), found.end());
    if (m_laidTo > size)
        m_complete = true;
}

void LongTextView::layoutUpTo(qsizetype lines) {
    if (m_laidOutWidth != wrapWidth())
        forgetLayout();
    while (!m_complete && qsizetype(m_starts.size()) < lines)
        layoutPiece();
}

void LongTextView::layoutWhileIdle() {
    if (!isVisible())
        return;
    if (m_laidOutWidth != wrapWidth())
        forgetLayout();
    QElapsedTimer slice;
    slice.start();
    while (!m_complete && slice.elapsed() < kIdleSliceMs)
        layoutPiece();
    updateScrollBar();
    if (!m_complete)
        m_idle.start();
}

void LongTextView::updateScrollBar() {
    const qsizetype known = qsizetype(m_starts.size());
    qsizetype total = known;
    if (!m_complete) {
        const qreal perLine =
            known > 0 && m_laidTo > 0 ? qreal(m_laidTo) / qreal(known) : kGuessedLineLength;
        total += qsizetype(std::ceil(qreal(m_text.size() - m_laidTo) / perLine));
    }
    const int page = visibleLines();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setRange(0, int(std::min<qsizetype>(INT_MAX, std::max<qsizetype>(0, total - page))));
}

void LongTextView::scroll(QAbstractSlider::SliderAction action) {
    if (action == QAbstractSlider::SliderToMaximum) {
        // The end is known only once every line is.
        layoutUpTo(std::numeric_limits<qsizetype>::max());
        updateScrollBar();
    }
    verticalScrollBar()->triggerAction(action);
}

bool LongTextView::navigate(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_PageDown:
        scroll(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_PageUp:
        scroll(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_Down:
        scroll(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Up:
        scroll(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Home:
        if (!(modifiers & Qt::ControlModifier))
            return false;
        scroll(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        if (!(modifiers & Qt::ControlModifier))
            return false;
        scroll(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

QString LongTextView::selectedText() const {
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void LongTextView::select(qsizetype anchor, qsizetype caret) {
    const qsizetype size = m_text.size();
    anchor = std::clamp<qsizetype>(anchor, 0, size);
    caret = std::clamp<qsizetype>(caret, 0, size);
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    viewport()->update();
}

qsizetype LongTextView::lineOf(qsizetype offset) {
    if (m_laidOutWidth != wrapWidth())
        forgetLayout();
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const qsizetype knownBefore = qsizetype(m_starts.size());
    while (!m_complete && (m_starts.empty() || m_laidTo <= offset))
        layoutPiece();
    if (qsizetype(m_starts.size()) != knownBefore)
        updateScrollBar();
    if (m_starts.empty())
        return 0;
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return std::max<qsizetype>(0, qsizetype(after - m_starts.begin()) - 1);
}

std::pair<qsizetype, qsizetype> LongTextView::lineAround(qsizetype offset) {
    const qsizetype line = lineOf(offset);
    if (line >= qsizetype(m_starts.size()))
        return {m_text.size(), m_text.size()};
    const qsizetype start = m_starts[size_t(line)];
    return {start, start + lineText(line).size()};
}

// Lays out one shown line alone, as wide as the view wraps, and hands it to use.
void LongTextView::withShownLine(const QString& shown,
                                 const std::function<void(const QTextLine&)>& use) const {
    QTextLayout layout(shown, font());
    QTextOption single = m_option;
    single.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(single);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        textLine.setLineWidth(wrapWidth());
        use(textLine);
    }
    layout.endLayout();
}

qsizetype LongTextView::offsetAt(const QPoint& point) {
    if (!viewport()->rect().contains(point))
        return -1;
    const qsizetype line =
        topLine() +
        std::max<qsizetype>(0, qsizetype(std::floor((point.y() - m_margin) / lineHeight())));
    layoutUpTo(line + 1);
    if (line >= qsizetype(m_starts.size()))
        return m_text.size();
    const QString shown = lineText(line);
    int column = 0;
    withShownLine(shown, [&](const QTextLine& textLine) {
        column = textLine.xToCursor(point.x() - m_margin, QTextLine::CursorOnCharacter);
    });
    return m_starts[size_t(line)] + std::clamp<qsizetype>(column, 0, shown.size());
}

QRect LongTextView::characterRect(qsizetype offset) {
    const qsizetype line = lineOf(offset);
    const qsizetype start = line < qsizetype(m_starts.size()) ? m_starts[size_t(line)] : 0;
    const QString shown = lineText(line);
    qreal left = 0;
    qreal right = 0;
    withShownLine(shown, [&](const QTextLine& textLine) {
        const int column = int(std::clamp<qsizetype>(offset - start, 0, shown.size()));
        left = textLine.cursorToX(column);
        right = column < shown.size() ? textLine.cursorToX(column + 1) : left;
    });
    const qreal y = m_margin + qreal(line - topLine()) * lineHeight();
    return QRectF(m_margin + left, y, std::max<qreal>(1, right - left), lineHeight())
        .toAlignedRect();
}

void LongTextView::ensureVisible(qsizetype offset) {
    const qsizetype line = lineOf(offset);
    updateScrollBar();
    const int top = topLine();
    const int page = visibleLines();
    QScrollBar* bar = verticalScrollBar();
    if (line < top)
        bar->setValue(int(std::min<qsizetype>(line, INT_MAX)));
    else if (line >= top + page)
        bar->setValue(int(std::min<qsizetype>(line - page + 1, INT_MAX)));
}

void LongTextView::paintEvent(QPaintEvent*) {
    const int top = topLine();
    const int count = visibleLines() + 2;
    const qsizetype knownBefore = qsizetype(m_starts.size());
    layoutUpTo(qsizetype(top) + count);
    if (qsizetype(m_starts.size()) != knownBefore)
        updateScrollBar();

    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    QTextOption single = m_option;
    single.setWrapMode(QTextOption::NoWrap);
    const qreal height = lineHeight();
    qreal y = m_margin;
    const qsizetype last = std::min<qsizetype>(qsizetype(m_starts.size()), qsizetype(top) + count);
    // The selection shows as the owner's does: in the inactive colours while it lacks the focus.
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    const QPalette::ColorGroup group = owner->hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    for (qsizetype i = top; i < last; ++i, y += height) {
        const qsizetype start = m_starts[size_t(i)];
        const QString shown = lineText(i);
        QList<QTextLayout::FormatRange> ranges;
        if (hasSelection()) {
            const qsizetype from = std::max(selectionStart(), start);
            const qsizetype to = std::min(selectionEnd(), start + shown.size());
            if (from < to)
                ranges.append({int(from - start), int(to - from), selected});
        }
        QTextLayout layout(shown, font());
        layout.setTextOption(single);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(wrapWidth());
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(m_margin, y), ranges);
    }
}

void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_laidOutWidth != wrapWidth()) {
        // Lines are found again for the new width; the view keeps its place in the text.
        const qsizetype at =
            topLine() < qsizetype(m_starts.size()) ? m_starts[size_t(topLine())] : 0;
        const qreal fraction = m_text.isEmpty() ? 0 : qreal(at) / qreal(m_text.size());
        forgetLayout();
        updateScrollBar();
        verticalScrollBar()->setValue(int(fraction * verticalScrollBar()->maximum()));
    } else {
        updateScrollBar();
    }
    if (!m_complete)
        m_idle.start();
}

void LongTextView::scrollContentsBy(int, int) {
    viewport()->update();
}

void LongTextView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (onContextMenu)
        onContextMenu(event->pos(), event->globalPos());
}

void LongTextView::mousePressEvent(QMouseEvent* event) {
    // The press is the owner's to answer; the view itself places and selects nothing.
    event->accept();
    if (onMousePress)
        onMousePress(event->position().toPoint());
}

void LongTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (onMousePress)
        onMousePress(event->position().toPoint());
}

void LongTextView::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) && onZoomWheel) {
        event->accept();
        onZoomWheel(event);
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void LongTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        forgetLayout();
        updateScrollBar();
        viewport()->update();
        if (!m_complete && isVisible())
            m_idle.start();
    }
}
