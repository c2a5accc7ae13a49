#include "converter_window/layout/LongTextLayout.h"

#include <QTextLayout>
#include <algorithm>
#include <climits>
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

LongTextLayout::LongTextLayout() {
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_runs.push_back(Run{});
}

bool LongTextLayout::setText(const QString& text) {
    const qsizetype common = commonPrefix(m_text, text);
    if (common == m_text.size() && common == text.size())
        return false;
    keepLinesBefore(common);
    m_text = text;
    return true;
}

void LongTextLayout::replace(qsizetype from, qsizetype removed, const QString& inserted) {
    from = std::clamp<qsizetype>(from, 0, m_text.size());
    removed = std::clamp<qsizetype>(removed, 0, m_text.size() - from);
    if (removed == 0 && inserted.isEmpty())
        return;
    keepLinesBefore(from);
    // Apart rather than QString::replace, which allocates the whole text anew whenever it
    // grows: a paste that grows a long text by slices would copy all of it at each one.
    m_text.remove(from, removed);
    m_text.insert(from, inserted);
}

void LongTextLayout::setFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    forget();
}

void LongTextLayout::setTextOption(const QTextOption& option) {
    m_option = option;
    forget();
}

void LongTextLayout::setWidth(qreal width) {
    if (width == m_width)
        return;
    m_width = width;
    forget();
}

void LongTextLayout::forget() {
    m_runs.assign(1, Run{});
}

void LongTextLayout::linesReplaced() const {
    if (onLinesReplaced)
        onLinesReplaced();
}

bool LongTextLayout::isLaidOut() const {
    return m_runs.size() == 1 && reachesEnd(m_runs.front());
}

void LongTextLayout::layOutMore() {
    extend(0);
}

void LongTextLayout::keepLinesBefore(qsizetype changed) {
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

LongTextLayout::Piece LongTextLayout::layPiece(qsizetype pos) const {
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

    QTextLayout layout(m_text.mid(pos, end - pos), m_font);
    layout.setTextOption(m_option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(m_width);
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

void LongTextLayout::extend(size_t r) {
    Run& run = m_runs[r];
    if (reachesEnd(run))
        return;
    const Piece piece = layPiece(run.to);
    run.starts.insert(run.starts.end(), piece.starts.begin(), piece.starts.end());
    run.to = piece.next;
    joinFollowing(r);
}

void LongTextLayout::joinFollowing(size_t r) {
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
                linesReplaced(); // lines of the later run may have been shown
            run.starts.erase(std::lower_bound(run.starts.begin(), run.starts.end(), meet),
                             run.starts.end());
            run.starts.insert(run.starts.end(),
                              std::lower_bound(next.starts.begin(), next.starts.end(), meet),
                              next.starts.end());
            run.to = next.to;
            m_runs.erase(m_runs.begin() + qsizetype(r) + 1);
            continue;
        }
        linesReplaced();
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

qsizetype LongTextLayout::startNear(qsizetype offset, qsizetype floor) const {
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

void LongTextLayout::extendBackward(size_t r) {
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

size_t LongTextLayout::runWith(qsizetype offset) {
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
    if (!isLaidOut() && onLookUpInUnfinished)
        onLookUpInUnfinished();
    return r;
}

LongTextLayout::Line LongTextLayout::lineOf(qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const size_t r = runWith(offset);
    const std::vector<qsizetype>& starts = m_runs[r].starts;
    if (starts.empty())
        return {r, -1};
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return {r, std::max<qsizetype>(0, qsizetype(after - starts.begin()) - 1)};
}

qsizetype LongTextLayout::startOf(const Line& line) const {
    return line.index < 0 ? 0 : m_runs[line.run].starts[size_t(line.index)];
}

qsizetype LongTextLayout::endOf(const Line& line) const {
    // Where the line ends, its line end included.
    const Run& run = m_runs[line.run];
    const size_t next = size_t(line.index + 1);
    const qsizetype end = next < run.starts.size() ? run.starts[next] : run.to;
    return std::min(end, m_text.size());
}

QString LongTextLayout::shownText(const Line& line) const {
    if (line.index < 0)
        return QString();
    const qsizetype start = startOf(line);
    qsizetype end = endOf(line);
    if (end > start && m_text.at(end - 1) == u'\n')
        --end;
    return m_text.mid(start, end - start);
}

bool LongTextLayout::endsParagraph(const Line& line) const {
    return endOf(line) > startOf(line) + shownText(line).size();
}

std::pair<qsizetype, qsizetype> LongTextLayout::lineAround(qsizetype offset) {
    const Line line = lineOf(offset);
    if (line.index < 0)
        return {0, 0};
    const qsizetype start = startOf(line);
    return {start, start + shownText(line).size()};
}

QString LongTextLayout::lineText(qsizetype line) const {
    if (line < 0 || line >= laidOutLines())
        return QString();
    return shownText({0, line});
}

bool LongTextLayout::stepDown(Line& line) {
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

qreal LongTextLayout::charsPerLine() const {
    qsizetype chars = 0;
    qsizetype lines = 0;
    for (const Run& run : m_runs) {
        chars += std::min(run.to, m_text.size()) - run.from;
        lines += qsizetype(run.starts.size());
    }
    return lines > 0 && chars > 0 ? qreal(chars) / qreal(lines) : kGuessedLineLength;
}

qsizetype LongTextLayout::linesIn(qsizetype chars, qreal perLine) const {
    return chars > 0 ? qsizetype(std::ceil(qreal(chars) / perLine)) : 0;
}

qsizetype LongTextLayout::linesBefore(size_t r, qreal perLine) const {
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

qsizetype LongTextLayout::lineCount() const {
    return linesBefore(m_runs.size(), charsPerLine());
}

qsizetype LongTextLayout::numberOf(const Line& line) const {
    return linesBefore(line.run, charsPerLine()) + std::max<qsizetype>(0, line.index);
}

qsizetype LongTextLayout::startMovedBy(qsizetype offset, qsizetype lines) {
    Line line = lineOf(offset);
    if (line.index < 0)
        return 0;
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
    return startOf(line);
}

qsizetype LongTextLayout::startOfNumber(qsizetype number) {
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
        if (number < before + lines)
            return run.starts[size_t(number - before)];
        before += lines;
        at = run.to;
    }
    // A line not laid out yet: its place is guessed from the mean line length.
    const qsizetype guess = at + qsizetype(qreal(number - before) * perLine);
    return startOf(lineOf(std::min(guess, gapEnd)));
}
