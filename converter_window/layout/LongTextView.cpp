#include "converter_window/layout/LongTextView.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// A piece laid out at once: a few milliseconds of work.
constexpr qsizetype kPiece = 4096;
// Text this close after a run's end is laid out by the run; farther, a new run starts near it.
constexpr qsizetype kNear = 8 * kPiece;
// How far back a new run looks for a paragraph's start.
constexpr qsizetype kParagraphReach = 4 * kPiece;
// Where there is none, how far before the place it is to show a run starts, so that its lines
// have settled into those of the whole paragraph there.
constexpr qsizetype kSettle = kPiece / 2;
// How long one idle slice may lay out before it lets events through.
constexpr qint64 kIdleSliceMs = 4;
// Characters per line assumed for text not laid out yet, before any line is.
constexpr qreal kGuessedLineLength = 60;

qsizetype commonPrefix(const QString& a, const QString& b) {
    const qsizetype size = std::min(a.size(), b.size());
    if (a.constData() == b.constData())
        return size;
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    return std::mismatch(pa, pa + size, pb).first - pa;
}

bool holds(const std::vector<qsizetype>& sorted, qsizetype value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

} // namespace

LongTextView::LongTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LongTextView::scrollBarMoved);
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_runs.push_back(Run{});
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &LongTextView::layoutWhileIdle);
}

void LongTextView::setTextOption(const QTextOption& option) {
    m_option = option;
    forgetLayout();
    settle();
}

void LongTextView::setDocumentMargin(qreal margin) {
    m_margin = margin;
    forgetLayout();
    settle();
}

void LongTextView::setText(const QString& text) {
    const qsizetype common = commonPrefix(m_text, text);
    if (common != m_text.size() || common != text.size()) {
        if (m_laidOutWidth == wrapWidth())
            keepLinesBefore(common);
        m_text = text;
        if (m_laidOutWidth != wrapWidth())
            forgetLayout();
        m_top = std::min(m_top, m_text.size());
        viewport()->update();
    }
    m_anchor = 0;
    m_caret = 0;
    settle();
}

void LongTextView::keepLinesBefore(qsizetype changed) {
    // A line stays when the line after it lies wholly before the change: where a line breaks
    // depends on the word that follows it, which starts the next line. The ends are those of
    // the old text.
    for (size_t r = 0; r < m_runs.size();) {
        Run& run = m_runs[r];
        const qsizetype n = qsizetype(run.starts.size());
        qsizetype kept = 0;
        while (kept + 1 < n && endOf({r, kept + 1}) <= changed)
            ++kept;
        if (kept == 0 && r > 0) {
            m_runs.erase(m_runs.begin() + qsizetype(r));
            continue;
        }
        run.to = kept < n ? run.starts[size_t(kept)] : run.from;
        run.starts.resize(size_t(kept));
        ++r;
    }
}

void LongTextView::forgetLayout() {
    m_runs.assign(1, Run{});
    m_laidOutWidth = wrapWidth();
}

void LongTextView::relayOutIfWidthChanged() {
    if (m_laidOutWidth != wrapWidth())
        forgetLayout();
}

bool LongTextView::isLaidOut() const {
    return m_runs.size() == 1 && reachesEnd(m_runs.front());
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

const LongTextView::Rows& LongTextView::rows() const {
    if (m_rowsFont != font() || m_rows.pitch <= 0) {
        // Measured on a plain-text document of two lines, laid out as the text area lays out
        // its own: that is where its rows are, whatever the font's leading.
        QTextDocument probe;
        auto* layout = new QPlainTextDocumentLayout(&probe);
        probe.setDocumentLayout(layout);
        probe.setDefaultFont(font());
        probe.setPlainText(QStringLiteral("x\u2028x"));
        const QTextBlock block = probe.firstBlock();
        layout->ensureBlockLayout(block);
        const QTextLayout* lines = block.layout();
        Rows rows;
        if (lines && lines->lineCount() == 2) {
            rows.height = lines->lineAt(0).height();
            rows.pitch = lines->lineAt(1).y() - lines->lineAt(0).y();
            rows.natural = lines->lineAt(0).naturalTextRect().height();
        }
        if (rows.pitch <= 0) {
            rows.pitch = rows.height = rows.natural = lineHeight();
        }
        m_rows = rows;
        m_rowsFont = font();
    }
    return m_rows;
}

qreal LongTextView::firstRowTop() const {
    // As in the text area: the margin is above the text's first line; a paragraph shown from
    // its start starts at the top; a paragraph shown from a later line starts at the first
    // whole pixel below the bottom of the text of the line before, which lies above the view.
    if (m_top == 0)
        return m_margin;
    if (m_text.at(m_top - 1) == u'\n')
        return 0;
    return std::ceil(rows().pitch - rows().natural);
}

qreal LongTextView::rowExtent(const Line& line) const {
    // A paragraph's last line takes the whole line height; the others, the distance between
    // lines, which is less where the font's leading is negative.
    return endOf(line) > startOf(line) + shownText(line).size() ? rows().height : rows().pitch;
}

int LongTextView::rowsWhollyShown(bool fromTheStart) const {
    const qreal room = viewport()->height() - (fromTheStart ? m_margin : 0);
    return std::max(1, int(std::floor(room / lineHeight())));
}

int LongTextView::topLine() const {
    return verticalScrollBar()->value();
}

// ---- Laying out

LongTextView::Piece LongTextView::layPiece(qsizetype pos) const {
    const qsizetype size = m_text.size();
    Piece piece;
    // A text that ends with a line end ends with an empty line, as in a text area.
    if (pos > size || (pos == size && (size == 0 || m_text.at(size - 1) != u'\n'))) {
        piece.next = size + 1;
        return piece;
    }
    qsizetype paragraphEnd = m_text.indexOf(u'\n', pos);
    if (paragraphEnd < 0)
        paragraphEnd = size;
    if (paragraphEnd == pos) {
        piece.starts.push_back(pos);
        piece.next = pos + 1;
        return piece;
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
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        piece.starts.push_back(pos + line.textStart());
    }
    layout.endLayout();
    if (piece.starts.empty())
        piece.starts.push_back(pos);
    // The piece's last line may go on in the next piece: it is laid out again from its start.
    if (!paragraphDone && piece.starts.size() > 1) {
        piece.next = piece.starts.back();
        piece.starts.pop_back();
    } else {
        piece.next = paragraphDone ? paragraphEnd + 1 : end;
    }
    return piece;
}

void LongTextView::extend(size_t r) {
    Run& run = m_runs[r];
    if (reachesEnd(run))
        return;
    const Piece piece = layPiece(run.to);
    run.starts.insert(run.starts.end(), piece.starts.begin(), piece.starts.end());
    run.to = piece.next;
    joinFollowing(r);
}

void LongTextView::joinFollowing(size_t r) {
    while (r + 1 < m_runs.size()) {
        Run& run = m_runs[r];
        Run& next = m_runs[r + 1];
        if (run.to < next.from)
            return;
        // Where both start a line at the same character they go on alike: greedy wrapping
        // depends only on where a line starts. This run's lines, found from farther back, win.
        qsizetype meet = -1;
        for (auto it = std::lower_bound(run.starts.begin(), run.starts.end(), next.from);
             it != run.starts.end(); ++it) {
            if (holds(next.starts, *it)) {
                meet = *it;
                break;
            }
        }
        if (meet < 0 && holds(next.starts, run.to))
            meet = run.to;
        if (meet >= 0) {
            if (meet != next.from)
                viewport()->update(); // lines of the later run may be shown
            run.starts.erase(std::lower_bound(run.starts.begin(), run.starts.end(), meet),
                             run.starts.end());
            run.starts.insert(run.starts.end(),
                              std::lower_bound(next.starts.begin(), next.starts.end(), meet),
                              next.starts.end());
            run.to = next.to;
            m_runs.erase(m_runs.begin() + qsizetype(r) + 1);
            continue;
        }
        viewport()->update();
        if (run.to >= next.to) {
            // Passed it without meeting it: none of its lines were those of whole paragraphs.
            m_runs.erase(m_runs.begin() + qsizetype(r) + 1);
            continue;
        }
        // Not met yet: the later run keeps its lines from this one's end on.
        next.starts.erase(next.starts.begin(),
                          std::lower_bound(next.starts.begin(), next.starts.end(), run.to));
        if (next.starts.empty())
            m_runs.erase(m_runs.begin() + qsizetype(r) + 1);
        else
            next.from = next.starts.front();
        return;
    }
}

qsizetype LongTextView::startNear(qsizetype offset, qsizetype floor) const {
    // A paragraph starts a line in every layout.
    const qsizetype reach = std::max(floor, offset - kParagraphReach);
    for (qsizetype i = offset - 1; i >= reach; --i) {
        if (m_text.at(i) == u'\n')
            return i + 1;
    }
    // Otherwise a word a little before it.
    const qsizetype from = std::max(floor, offset - kSettle);
    for (qsizetype i = from; i < offset; ++i) {
        if (m_text.at(i) == u' ')
            return i + 1;
    }
    return from;
}

void LongTextView::extendBackward(size_t r) {
    const qsizetype from = m_runs[r].from;
    const size_t count = m_runs.size();
    if (from - m_runs[r - 1].to < kNear) {
        // Near enough: the run before it goes on until it takes this one in.
        while (m_runs.size() == count)
            extend(r - 1);
        return;
    }
    const qsizetype start = startNear(from - kPiece, m_runs[r - 1].to);
    m_runs.insert(m_runs.begin() + qsizetype(r), Run{start, {}, start});
    while (m_runs.size() > count)
        extend(r);
}

size_t LongTextView::runWith(qsizetype offset) {
    relayOutIfWidthChanged();
    // The last run that starts at or before it; the first run starts at the text's start.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), offset,
                                        [](qsizetype o, const Run& run) { return o < run.from; });
    size_t r = size_t(after - m_runs.begin()) - 1;
    if (offset >= m_runs[r].to && offset - m_runs[r].to >= kNear) {
        const qsizetype start = startNear(offset, m_runs[r].to);
        m_runs.insert(m_runs.begin() + qsizetype(r) + 1, Run{start, {}, start});
        ++r;
    }
    while (offset >= m_runs[r].to)
        extend(r);
    if (!m_idle.isActive() && !isLaidOut() && isVisible())
        m_idle.start();
    return r;
}

LongTextView::Line LongTextView::lineOf(qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const size_t r = runWith(offset);
    const std::vector<qsizetype>& starts = m_runs[r].starts;
    if (starts.empty())
        return {r, -1};
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return {r, std::max<qsizetype>(0, qsizetype(after - starts.begin()) - 1)};
}

qsizetype LongTextView::startOf(const Line& line) const {
    return line.index < 0 ? 0 : m_runs[line.run].starts[size_t(line.index)];
}

qsizetype LongTextView::endOf(const Line& line) const {
    // Where the line ends, its line end included.
    const Run& run = m_runs[line.run];
    const size_t next = size_t(line.index + 1);
    const qsizetype end = next < run.starts.size() ? run.starts[next] : run.to;
    return std::min(end, m_text.size());
}

QString LongTextView::shownText(const Line& line) const {
    if (line.index < 0)
        return QString();
    const qsizetype start = startOf(line);
    qsizetype end = endOf(line);
    if (end > start && m_text.at(end - 1) == u'\n')
        --end;
    return m_text.mid(start, end - start);
}

QString LongTextView::lineText(qsizetype line) const {
    if (line < 0 || line >= laidOutLines())
        return QString();
    return shownText({0, line});
}

bool LongTextView::stepDown(Line& line) {
    for (;;) {
        const Run& run = m_runs[line.run];
        if (line.index + 1 < qsizetype(run.starts.size())) {
            ++line.index;
            return true;
        }
        if (reachesEnd(run))
            return false;
        extend(line.run);
    }
}

// ---- Line numbers

qreal LongTextView::charsPerLine() const {
    qsizetype chars = 0;
    qsizetype lines = 0;
    for (const Run& run : m_runs) {
        chars += std::min(run.to, m_text.size()) - run.from;
        lines += qsizetype(run.starts.size());
    }
    return lines > 0 && chars > 0 ? qreal(chars) / qreal(lines) : kGuessedLineLength;
}

qsizetype LongTextView::linesIn(qsizetype chars, qreal perLine) const {
    return chars > 0 ? qsizetype(std::ceil(qreal(chars) / perLine)) : 0;
}

qsizetype LongTextView::linesBefore(size_t r, qreal perLine) const {
    qsizetype lines = 0;
    qsizetype at = 0;
    for (size_t i = 0; i < r && i < m_runs.size(); ++i) {
        lines += linesIn(m_runs[i].from - at, perLine) + qsizetype(m_runs[i].starts.size());
        at = m_runs[i].to;
    }
    if (r < m_runs.size())
        lines += linesIn(m_runs[r].from - at, perLine);
    else if (!reachesEnd(m_runs.back()))
        lines += linesIn(m_text.size() - at, perLine);
    return lines;
}

qsizetype LongTextView::totalLines(qreal perLine) const {
    return linesBefore(m_runs.size(), perLine);
}

qsizetype LongTextView::numberOf(const Line& line) const {
    return linesBefore(line.run, charsPerLine()) + std::max<qsizetype>(0, line.index);
}

// ---- Where the view stands

void LongTextView::moveTop(qsizetype lines) {
    Line line = lineOf(m_top);
    if (line.index < 0)
        return;
    while (lines > 0) {
        const Run& run = m_runs[line.run];
        const qsizetype after = qsizetype(run.starts.size()) - 1 - line.index;
        if (after >= lines) {
            line.index += lines;
            break;
        }
        if (reachesEnd(run)) {
            line.index += after;
            break;
        }
        extend(line.run);
    }
    while (lines < 0) {
        if (line.index + lines >= 0) {
            line.index += lines;
            break;
        }
        if (line.run == 0) {
            line.index = 0;
            break;
        }
        const qsizetype at = startOf(line);
        extendBackward(line.run);
        line = lineOf(at);
    }
    m_top = startOf(line);
}

void LongTextView::topToNumber(qsizetype number) {
    const qreal perLine = charsPerLine();
    qsizetype before = 0;
    qsizetype at = 0;
    qsizetype gapEnd = m_text.size(); // where the text not laid out around the number ends
    for (const Run& run : m_runs) {
        const qsizetype gap = linesIn(run.from - at, perLine);
        if (number < before + gap) {
            gapEnd = run.from - 1;
            break;
        }
        before += gap;
        const qsizetype lines = qsizetype(run.starts.size());
        if (number < before + lines) {
            m_top = run.starts[size_t(number - before)];
            return;
        }
        before += lines;
        at = run.to;
    }
    // A line not laid out yet: its place is guessed from the mean line length.
    const qsizetype guess = at + qsizetype(qreal(number - before) * perLine);
    m_top = startOf(lineOf(std::min(guess, gapEnd)));
}

void LongTextView::settle() {
    if (!isVisible())
        return;
    relayOutIfWidthChanged();
    // The whole last page at most reaches the end, as the text area's scroll bar allows.
    const int page = visibleLines();
    Line line = lineOf(m_top);
    m_top = startOf(line);
    int shown = 1;
    while (shown < page + 2 && stepDown(line))
        ++shown;
    if (shown < page)
        moveTop(shown - page);

    m_settling = true;
    const qreal perLine = charsPerLine();
    const Line top = lineOf(m_top);
    const qsizetype number = linesBefore(top.run, perLine) + std::max<qsizetype>(0, top.index);
    const qsizetype most = std::max(totalLines(perLine) - page, number);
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
        topToNumber(value);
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
        m_top = startOf(lineOf(m_text.size()));
        break;
    default:
        verticalScrollBar()->triggerAction(action);
        return;
    }
    settle();
    viewport()->update();
}

void LongTextView::layoutWhileIdle() {
    if (!isVisible())
        return;
    relayOutIfWidthChanged();
    QElapsedTimer slice;
    slice.start();
    while (!isLaidOut() && slice.elapsed() < kIdleSliceMs)
        extend(0);
    settle();
    if (!isLaidOut())
        m_idle.start();
}

// ---- Caret, selection and geometry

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

std::pair<qsizetype, qsizetype> LongTextView::lineAround(qsizetype offset) {
    const Line line = lineOf(offset);
    if (line.index < 0)
        return {0, 0};
    const qsizetype start = startOf(line);
    return {start, start + shownText(line).size()};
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
    Line line = lineOf(m_top);
    if (line.index < 0)
        return 0;
    for (qreal bottom = firstRowTop() + rowExtent(line); point.y() >= bottom;
         bottom += rowExtent(line)) {
        if (!stepDown(line))
            return m_text.size();
    }
    const QString shown = shownText(line);
    const qsizetype end = endOf(line);
    // Past the end of a line that wraps, the character is its last, as in a text area; a line
    // that ends its paragraph or the text gives the place of its end.
    const bool endsParagraph = end > startOf(line) + shown.size();
    const bool wraps = !endsParagraph && end < m_text.size();
    int column = 0;
    withShownLine(shown, [&](const QTextLine& textLine) {
        column = textLine.xToCursor(point.x() - m_margin, QTextLine::CursorOnCharacter);
    });
    const qsizetype last = wraps ? std::max<qsizetype>(0, shown.size() - 1) : shown.size();
    return startOf(line) + std::clamp<qsizetype>(column, 0, last);
}

QRect LongTextView::cursorRect(qsizetype offset) {
    const Line line = lineOf(offset);
    const qsizetype start = startOf(line);
    const QString shown = shownText(line);
    qreal x = 0;
    withShownLine(shown, [&](const QTextLine& textLine) {
        x = textLine.cursorToX(int(std::clamp<qsizetype>(offset - start, 0, shown.size())));
    });
    // Numbered before the first line shown is looked up, which may lay out and join runs.
    const qsizetype number = numberOf(line);
    const qsizetype top = m_top;
    const qsizetype rowsDown = number - numberOf(lineOf(top));
    const Rows& metrics = rows();
    qreal y = firstRowTop() + qreal(rowsDown) * metrics.pitch;
    if (metrics.height != metrics.pitch) {
        // Each paragraph's last line passed takes the line height.
        const QChar* text = m_text.constData();
        const auto ends = [text](qsizetype from, qsizetype to) {
            return qreal(std::count(text + from, text + to, QChar(u'\n')));
        };
        const qreal more = metrics.height - metrics.pitch;
        y += start >= top ? ends(top, start) * more : -ends(start, top) * more;
    }
    // The text area's caret: at the nearest pixel across, from the first pixel row wholly in
    // the line down, as high as a line.
    return QRect(qRound(m_margin + x), int(std::ceil(y)), 1, int(std::ceil(metrics.height)));
}

void LongTextView::ensureVisible(qsizetype offset) {
    const qsizetype start = startOf(lineOf(offset));
    const qsizetype top = m_top;
    if (start < top) {
        m_top = start;
    } else {
        // The first line shown when this line is the last wholly shown, as in the text area;
        // none when it is shown already.
        m_top = start;
        moveTop(1 - rowsWhollyShown(false));
        if (m_top == 0 && numberOf(lineOf(start)) >= rowsWhollyShown(true))
            moveTop(1);
        m_top = std::max(m_top, top);
    }
    settle();
    viewport()->update();
}

// ---- Events

void LongTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    QTextOption single = m_option;
    single.setWrapMode(QTextOption::NoWrap);
    // The selection shows as the owner's does: in the inactive colours while it lacks the focus.
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    const QPalette::ColorGroup group = owner->hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const auto draw = [&](const Line& line, qreal y) {
        const qsizetype start = startOf(line);
        const QString shown = shownText(line);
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
        QTextLine textLine = layout.createLine();
        if (textLine.isValid()) {
            textLine.setLeadingIncluded(true);
            textLine.setLineWidth(wrapWidth());
            textLine.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(m_margin, y), ranges);
    };

    qreal y = firstRowTop();
    if (m_top > 0) {
        // The line above may reach into the view, as it does in the text area. Looked up
        // first: finding it may lay out lines before the first shown.
        const Line above = lineOf(m_top - 1);
        draw(above, y - rowExtent(above));
    }
    Line line = lineOf(m_top);
    if (line.index < 0)
        return;
    const int count = visibleLines() + 2;
    for (int i = 0; i < count; ++i) {
        draw(line, y);
        y += rowExtent(line);
        if (!stepDown(line))
            break;
    }
}

void LongTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Lines are found again for a new width; the view keeps its place in the text.
    settle();
    if (!isLaidOut() && isVisible())
        m_idle.start();
}

void LongTextView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    settle();
    if (!isLaidOut())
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
        settle();
        viewport()->update();
        if (!isLaidOut() && isVisible())
            m_idle.start();
    }
}
