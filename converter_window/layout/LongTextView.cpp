#include "converter_window/layout/LongTextView.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// How long one idle slice may lay out before it lets events through.
constexpr qint64 kIdleSliceMs = 4;
} // namespace

LongTextView::LongTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LongTextView::scrollBarMoved);
    m_lines.onLinesReplaced = [this] { viewport()->update(); };
    m_lines.onLookUpInUnfinished = [this] { layOutWhenIdle(); };
    m_painter.setTextOption(m_lines.textOption());
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &LongTextView::layoutWhileIdle);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        viewport()->update();
    });
}

LongTextLayout& LongTextView::lines() {
    m_lines.setFont(font());
    m_lines.setWidth(wrapWidth());
    return m_lines;
}

const LongTextPainter& LongTextView::painter() {
    m_painter.setFont(font());
    m_painter.setWidth(wrapWidth());
    return m_painter;
}

void LongTextView::setTextOption(const QTextOption& option) {
    m_lines.setTextOption(option);
    m_painter.setTextOption(option);
    settle();
}

void LongTextView::setDocumentMargin(qreal margin) {
    m_margin = margin;
    settle();
}

void LongTextView::setText(const QString& text) {
    if (lines().setText(text)) {
        m_top = std::min(m_top, text.size());
        viewport()->update();
    }
    m_anchor = 0;
    m_caret = 0;
    settle();
}

void LongTextView::replaceText(qsizetype from, qsizetype removed, const QString& inserted) {
    const qsizetype size = text().size();
    from = std::clamp<qsizetype>(from, 0, size);
    removed = std::clamp<qsizetype>(removed, 0, size - from);
    // Places move with the text around them, as a text cursor's do.
    const auto follow = [&](qsizetype at) {
        if (at > from)
            at = at >= from + removed ? at - removed : from;
        return at < from ? at : at + inserted.size();
    };
    m_anchor = follow(m_anchor);
    m_caret = follow(m_caret);
    // The first line shown stays where it was when the change starts after it.
    if (m_top > from)
        m_top = std::min(follow(m_top), from);
    lines().replace(from, removed, inserted);
    viewport()->update();
    settle();
    layOutWhenIdle();
}

void LongTextView::holdIdleLayout(bool hold) {
    m_idleHeld = hold;
    if (hold)
        m_idle.stop();
    else
        layOutWhenIdle();
}

void LongTextView::setEditable(bool editable) {
    m_editable = editable;
    if (editable)
        viewport()->setCursor(Qt::IBeamCursor);
    else
        viewport()->unsetCursor();
    setCaretShown(m_caretShown);
}

void LongTextView::setCaretShown(bool shown) {
    m_caretShown = shown;
    if (m_editable && shown) {
        restartBlink();
    } else {
        m_blink.stop();
        m_caretOn = false;
    }
    viewport()->update();
}

void LongTextView::restartBlink() {
    if (!m_editable || !m_caretShown)
        return;
    // The caret shows at once after it moves, then blinks as the desktop says.
    m_caretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0)
        m_blink.start(flash / 2);
    else
        m_blink.stop();
    viewport()->update();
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

qreal LongTextView::firstRowTop() {
    // As in the text area: the margin is above the text's first line; a paragraph shown from
    // its start starts at the top; a paragraph shown from a later line starts at the first
    // whole pixel below the bottom of the text of the line before, which lies above the view.
    if (m_top == 0)
        return m_margin;
    if (text().at(m_top - 1) == u'\n')
        return 0;
    const LongTextPainter::Rows& rows = painter().rows();
    return std::ceil(rows.pitch - rows.natural);
}

qreal LongTextView::rowExtent(const Line& line) {
    // A paragraph's last line takes the whole line height; the others, the distance between
    // lines, which is less where the font's leading is negative.
    const LongTextPainter::Rows& rows = painter().rows();
    return m_lines.endsParagraph(line) ? rows.height : rows.pitch;
}

int LongTextView::rowsWhollyShown(bool fromTheStart) const {
    const qreal room = viewport()->height() - (fromTheStart ? m_margin : 0);
    return std::max(1, int(std::floor(room / lineHeight())));
}

int LongTextView::topLine() const {
    return verticalScrollBar()->value();
}

// ---- Where the view stands

void LongTextView::moveTop(qsizetype by) {
    m_top = lines().startMovedBy(m_top, by);
}

void LongTextView::settle() {
    if (!isVisible())
        return;
    LongTextLayout& layout = lines();
    // The whole last page at most reaches the end, as the text area's scroll bar allows.
    const int page = visibleLines();
    Line line = layout.lineOf(m_top);
    m_top = layout.startOf(line);
    int shown = 1;
    while (shown < page + 2 && layout.stepDown(line))
        ++shown;
    if (shown < page)
        moveTop(shown - page);

    m_settling = true;
    const qsizetype number = layout.numberOf(layout.lineOf(m_top));
    const qsizetype most = std::max(layout.lineCount() - page, number);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setRange(0, int(std::min<qsizetype>(most, INT_MAX)));
    bar->setValue(int(std::min<qsizetype>(number, INT_MAX)));
    m_topLine = bar->value();
    m_settling = false;
}

void LongTextView::scrollBarMoved(int value) {
    if (m_settling)
        return;
    // A step, a page or a short drag moves by lines from the line shown; a long drag goes to
    // the line of that number, which may not be laid out yet.
    const qsizetype by = qsizetype(value) - m_topLine;
    if (std::abs(by) <= 2 * qsizetype(visibleLines()))
        moveTop(by);
    else
        m_top = lines().startOfNumber(value);
    settle();
    viewport()->update();
}

void LongTextView::scroll(QAbstractSlider::SliderAction action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        moveTop(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        moveTop(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        moveTop(visibleLines());
        break;
    case QAbstractSlider::SliderPageStepSub:
        moveTop(-visibleLines());
        break;
    case QAbstractSlider::SliderToMinimum:
        m_top = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        // The last line first: settling brings the page before it into view.
        m_top = lines().startOf(lineOf(text().size()));
        break;
    default:
        verticalScrollBar()->triggerAction(action);
        return;
    }
    settle();
    viewport()->update();
}

void LongTextView::layOutWhenIdle() {
    if (!m_idle.isActive() && !m_idleHeld && !isLaidOut() && isVisible())
        m_idle.start();
}

void LongTextView::layoutWhileIdle() {
    if (!isVisible())
        return;
    LongTextLayout& layout = lines();
    QElapsedTimer slice;
    slice.start();
    while (!layout.isLaidOut() && slice.elapsed() < kIdleSliceMs)
        layout.layOutMore();
    settle();
    layOutWhenIdle();
}

// ---- Caret, selection and geometry

QString LongTextView::selectedText() const {
    return text().mid(selectionStart(), selectionEnd() - selectionStart());
}

void LongTextView::select(qsizetype anchor, qsizetype caret) {
    const qsizetype size = text().size();
    anchor = std::clamp<qsizetype>(anchor, 0, size);
    caret = std::clamp<qsizetype>(caret, 0, size);
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    restartBlink();
    viewport()->update();
}

qreal LongTextView::xOf(qsizetype offset) {
    LongTextLayout& layout = lines();
    const Line line = layout.lineOf(offset);
    if (line.index < 0)
        return 0;
    return painter().xOf(layout.shownText(line), offset - layout.startOf(line));
}

int LongTextView::linesShown() {
    return std::max(1, int(std::ceil((viewport()->height() - firstRowTop()) / lineHeight())));
}

void LongTextView::scrollByLines(qsizetype lines) {
    moveTop(lines);
    settle();
    viewport()->update();
}

qsizetype LongTextView::caretAt(const QPoint& row, qreal x) {
    const QPoint inside(0, std::clamp(row.y(), 0, std::max(0, viewport()->height() - 1)));
    const qsizetype lineStart = lines().lineAround(std::max<qsizetype>(0, offsetAt(inside))).first;
    return offsetMovedByLines(lineStart, 0, x);
}

qsizetype LongTextView::offsetMovedByLines(qsizetype offset, qsizetype by, qreal x) {
    LongTextLayout& layout = lines();
    const Line from = layout.lineOf(offset);
    if (from.index < 0)
        return 0;
    const qsizetype start = layout.startMovedBy(offset, by);
    if (by != 0 && start == layout.startOf(from))
        return offset;
    const Line line = layout.lineOf(start);
    const QString shown = layout.shownText(line);
    // As in a text area: past the end of a line that wraps, the place is before its last
    // character, so that the caret stays on that line.
    const bool wraps = !layout.endsParagraph(line) && layout.endOf(line) < text().size();
    const qsizetype last = wraps ? std::max<qsizetype>(0, shown.size() - 1) : shown.size();
    return start + std::clamp<qsizetype>(
                       painter().columnAt(shown, x, QTextLine::CursorBetweenCharacters), 0, last);
}

std::pair<qsizetype, qsizetype> LongTextView::wordAround(qsizetype offset) const {
    // A word is short: a stretch around the place is enough to find its bounds.
    constexpr qsizetype reach = 256;
    const QString& all = text();
    offset = std::clamp<qsizetype>(offset, 0, all.size());
    const qsizetype from = std::max<qsizetype>(0, offset - reach);
    const qsizetype to = std::min(all.size(), offset + reach);
    const QString part = all.mid(from, to - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, part);
    const qsizetype at = offset - from;
    const auto inWord = [&part](qsizetype i) {
        return i >= 0 && i < part.size() && (part.at(i).isLetterOrNumber() || part.at(i).isMark());
    };
    finder.setPosition(at);
    // Right after a word, as a click on the blank that follows it gives, is that word's.
    if (finder.isAtBoundary() && inWord(at - 1) && !inWord(at)) {
        const qsizetype start = finder.toPreviousBoundary();
        return {from + std::max<qsizetype>(0, start), offset};
    }
    qsizetype start = at;
    if (!finder.isAtBoundary() || start == part.size())
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    finder.setPosition(at);
    qsizetype end = finder.toNextBoundary();
    if (end < 0)
        end = part.size();
    return {from + start, from + end};
}

std::pair<qsizetype, qsizetype> LongTextView::lineAround(qsizetype offset) {
    return lines().lineAround(offset);
}

qsizetype LongTextView::offsetAt(const QPoint& point, QTextLine::CursorPosition mode) {
    if (!viewport()->rect().contains(point))
        return -1;
    LongTextLayout& layout = lines();
    Line line = layout.lineOf(m_top);
    if (line.index < 0)
        return 0;
    for (qreal bottom = firstRowTop() + rowExtent(line); point.y() >= bottom;
         bottom += rowExtent(line)) {
        if (!layout.stepDown(line))
            return text().size();
    }
    const QString shown = layout.shownText(line);
    // Past the end of a line that wraps, the character is its last, as in a text area; a line
    // that ends its paragraph or the text gives the place of its end.
    const bool wraps = !layout.endsParagraph(line) && layout.endOf(line) < text().size();
    const int column = painter().columnAt(shown, point.x() - m_margin, mode);
    const qsizetype last = wraps ? std::max<qsizetype>(0, shown.size() - 1) : shown.size();
    return layout.startOf(line) + std::clamp<qsizetype>(column, 0, last);
}

QRect LongTextView::cursorRect(qsizetype offset) {
    LongTextLayout& layout = lines();
    const Line line = layout.lineOf(offset);
    const qsizetype start = layout.startOf(line);
    const qreal x = painter().xOf(layout.shownText(line), offset - start);
    // Numbered before the first line shown is looked up, which may lay out and join runs.
    const qsizetype number = layout.numberOf(line);
    const qsizetype top = m_top;
    const qsizetype rowsDown = number - layout.numberOf(layout.lineOf(top));
    const LongTextPainter::Rows& rows = painter().rows();
    qreal y = firstRowTop() + qreal(rowsDown) * rows.pitch;
    if (rows.height != rows.pitch) {
        // Each paragraph's last line passed takes the line height.
        const QChar* chars = text().constData();
        const auto ends = [chars](qsizetype from, qsizetype to) {
            return qreal(std::count(chars + from, chars + to, QChar(u'\n')));
        };
        const qreal more = rows.height - rows.pitch;
        y += start >= top ? ends(top, start) * more : -ends(start, top) * more;
    }
    // The text area's caret: at the nearest pixel across, from the first pixel row wholly in
    // the line down, as high as a line.
    return QRect(qRound(m_margin + x), int(std::ceil(y)), 1, int(std::ceil(rows.height)));
}

void LongTextView::ensureVisible(qsizetype offset) {
    LongTextLayout& layout = lines();
    const qsizetype start = layout.startOf(layout.lineOf(offset));
    const qsizetype top = m_top;
    if (start < top) {
        m_top = start;
    } else {
        // The first line shown when this line is the last wholly shown, as in the text area;
        // none when it is shown already.
        m_top = start;
        moveTop(1 - rowsWhollyShown(false));
        if (m_top == 0 && layout.numberOf(layout.lineOf(start)) >= rowsWhollyShown(true))
            moveTop(1);
        m_top = std::max(m_top, top);
    }
    settle();
    viewport()->update();
}

// ---- Events

void LongTextView::paintEvent(QPaintEvent*) {
    LongTextLayout& layout = lines();
    const LongTextPainter& lineDrawer = painter();
    QPainter drawing(viewport());
    drawing.setPen(palette().color(QPalette::Text));
    // The selection shows as the owner's does: in the inactive colours while it lacks the focus.
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    const QPalette::ColorGroup group = owner->hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const auto draw = [&](const Line& line, qreal y) {
        const qsizetype start = layout.startOf(line);
        const qsizetype from = hasSelection() ? selectionStart() - start : 0;
        const qsizetype to = hasSelection() ? selectionEnd() - start : 0;
        lineDrawer.draw(&drawing, layout.shownText(line), QPointF(m_margin, y), from, to, selected);
    };

    qreal y = firstRowTop();
    if (m_top > 0) {
        // The line above may reach into the view, as it does in the text area. Looked up
        // first: finding it may lay out lines before the first shown.
        const Line above = layout.lineOf(m_top - 1);
        draw(above, y - rowExtent(above));
    }
    Line line = layout.lineOf(m_top);
    if (line.index < 0)
        return;
    const int count = visibleLines() + 2;
    for (int i = 0; i < count; ++i) {
        draw(line, y);
        y += rowExtent(line);
        if (!layout.stepDown(line))
            break;
    }
    if (m_editable && m_caretShown && m_caretOn && !hasSelection())
        drawing.fillRect(cursorRect(m_caret), palette().color(QPalette::Text));
}

void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Lines are found again for a new width; the view keeps its place in the text.
    settle();
    layOutWhenIdle();
}

void LongTextView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    settle();
    layOutWhenIdle();
}

void LongTextView::scrollContentsBy(int, int) {
    viewport()->update();
}

void LongTextView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (onContextMenu)
        onContextMenu(event->pos(), event->globalPos());
}

namespace {
// The point brought into the viewport: a drag above or below it selects to the line shown there.
QPoint within(const QRect& rect, const QPoint& p) {
    return QPoint(std::clamp(p.x(), rect.left(), rect.right()),
                  std::clamp(p.y(), rect.top(), rect.bottom()));
}
} // namespace

void LongTextView::mousePressEvent(QMouseEvent* event) {
    // The owner answers a press first; a read-only view places and selects nothing itself.
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (onMousePress && onMousePress(pos))
        return;
    if (!m_editable)
        return;
    const qsizetype at = std::max<qsizetype>(
        0, offsetAt(within(viewport()->rect(), pos), QTextLine::CursorBetweenCharacters));
    if (event->button() == Qt::LeftButton) {
        m_byWords = false;
        m_mouseSelecting = true;
        select((event->modifiers() & Qt::ShiftModifier) ? m_anchor : at, at);
    } else if (event->button() == Qt::MiddleButton) {
        select(at, at);
        if (onSelectionChanged)
            onSelectionChanged(true);
        if (onPasteSelection)
            onPasteSelection();
        return;
    } else {
        return;
    }
    restartBlink();
    if (onSelectionChanged)
        onSelectionChanged(false);
}

void LongTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (onMousePress && onMousePress(pos))
        return;
    if (!m_editable || event->button() != Qt::LeftButton)
        return;
    const qsizetype at = std::max<qsizetype>(
        0, offsetAt(within(viewport()->rect(), pos), QTextLine::CursorBetweenCharacters));
    m_firstWord = wordAround(at);
    m_byWords = true;
    m_mouseSelecting = true;
    select(m_firstWord.first, m_firstWord.second);
    if (onSelectionChanged)
        onSelectionChanged(false);
}

void LongTextView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!m_mouseSelecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    // Past the top or the bottom, the view follows a line at a time.
    if (pos.y() < 0)
        scroll(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() >= viewport()->height())
        scroll(QAbstractSlider::SliderSingleStepAdd);
    const QPoint inside = within(viewport()->rect(), pos);
    const qsizetype at =
        std::max<qsizetype>(0, offsetAt(inside, QTextLine::CursorBetweenCharacters));
    if (!m_byWords) {
        select(m_anchor, at);
    } else if (at >= m_firstWord.first && at <= m_firstWord.second) {
        select(m_firstWord.first, m_firstWord.second);
    } else {
        // As in the text control: the selection keeps the word first clicked and ends at the
        // side of the word under the mouse nearer to it, once the mouse is over that word and
        // the word lies on one line.
        const auto [start, end] = wordAround(at);
        const auto line = lineAround(start);
        const qreal x = inside.x() - m_margin;
        const qreal startX = xOf(start);
        const qreal endX = end <= line.second ? xOf(end) : startX;
        if (end > start && end <= line.second && x >= startX && x <= endX) {
            const qsizetype anchor =
                at < m_firstWord.second ? m_firstWord.second : m_firstWord.first;
            select(anchor, x - startX < endX - x ? start : end);
        }
    }
    if (onSelectionChanged)
        onSelectionChanged(false);
}

void LongTextView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_mouseSelecting)
        return;
    m_mouseSelecting = false;
    if (onSelectionChanged)
        onSelectionChanged(true);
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
        // The lines are found again in the new font.
        settle();
        viewport()->update();
        layOutWhenIdle();
    }
}
