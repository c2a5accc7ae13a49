#include "conversion/PatternSteps.h"

#include "conversion/CharScan.h"

#include <algorithm>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

using Matches = PatternPass::Matches;

namespace PatternSteps {

namespace {

// The first c at or after `from`, or -1.
qsizetype indexOf(QStringView text, char16_t c, qsizetype from) {
    const qsizetype at = CharScan::find(text.utf16(), from, text.size(), c);
    return at < text.size() ? at : -1;
}

// Character classes of the patterns: \d and \s are ASCII only.
bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isPatternSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 9 && u <= 13);
}

bool isSpaceRunChar(QChar c) { // [\r\t\f ]
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\f' || u == u'\r';
}

// Where a white-space run that ends just before `end` begins, but not before `from`.
qsizetype spaceRunStart(QStringView text, qsizetype from, qsizetype end) {
    while (end > from && isPatternSpace(text[end - 1]))
        --end;
    return end;
}

// The candidate finders below give, for their pattern, a position before which no match can
// start. Each pattern must reach a particular character (a hyphen between digits, a digit after
// white space or "[", a bracket) and can only reach it through the run of white space or digits
// just before it, so no match starts before that run.

// (\s*)(\d+\x2D\d+)(\s?)([!-/:-~]): a hyphen with a digit on each side, reached through
// the digits before it and the white space before them.
qsizetype verseRangeCandidate(QStringView text, qsizetype from) {
    for (qsizetype h = indexOf(text, u'-', from + 1); h >= 0 && h + 1 < text.size();
         h = indexOf(text, u'-', h + 1)) {
        if (!isDigit(text[h - 1]) || !isDigit(text[h + 1]))
            continue;
        qsizetype start = h - 1;
        while (start > from && isDigit(text[start - 1]))
            --start;
        return spaceRunStart(text, from, start);
    }
    return -1;
}

// (\s+|\[)(\d+)(\s?)([!-/:-~]): a digit after an opening square bracket, or after a white
// space run.
qsizetype innerNumberCandidate(QStringView text, qsizetype from) {
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype d = CharScan::findInRange(p, from + 1, size, u'0', u'9', false); d < size;
         d = CharScan::findInRange(p, d + 1, size, u'0', u'9', false)) {
        if (text[d - 1] == u'[')
            return d - 1;
        if (isPatternSpace(text[d - 1]))
            return spaceRunStart(text, from, d - 1);
    }
    return -1;
}

// (?<!\S)"\(\w+\)\s* and its square-bracket twin: a straight quote right before the bracket.
template <char16_t open> qsizetype quotedMarkerCandidate(QStringView text, qsizetype from) {
    for (qsizetype q = indexOf(text, u'"', from); q >= 0 && q + 1 < text.size();
         q = indexOf(text, u'"', q + 1)) {
        if (text[q + 1] == open)
            return q;
    }
    return -1;
}

// \(\w+\)\s* and its square-bracket twin: the opening bracket.
template <char16_t open> qsizetype markerCandidate(QStringView text, qsizetype from) {
    return indexOf(text, open, from);
}

// [\r\t\f ][\r\t\f ]+: two neighbouring characters of the class.
qsizetype spaceRunCandidate(QStringView text, qsizetype from) {
    // Any two neighbours include the character at an odd step from `from`, so only where that
    // one is of the class do its neighbours need a look.
    for (qsizetype i = from + 1; i < text.size(); i += 2) {
        if (!isSpaceRunChar(text[i]))
            continue;
        if (isSpaceRunChar(text[i - 1]))
            return i - 1;
        if (i + 1 < text.size() && isSpaceRunChar(text[i + 1]))
            return i;
    }
    return -1;
}

// \s*(\-+)\s*: a hyphen, reached through the white space before it.
qsizetype hyphenCandidate(QStringView text, qsizetype from) {
    const qsizetype h = indexOf(text, u'-', from);
    return h < 0 ? -1 : spaceRunStart(text, from, h);
}

// The matchers below find, by hand, the leftmost match that their pattern finds from a given
// position. Each pattern is made of runs that a greedy quantifier takes whole: giving back part
// of a run of white space or digits would leave a character of the same run where the pattern
// needs another kind, so no backtracking can succeed where the whole run failed, and every
// start inside a run that failed fails the same way.

using Found = PatternPass::Found;

bool isWordChar(QChar c) { // \w
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           u == u'_';
}

bool isVisibleNonDigit(QChar c) { // [!-/:-~]
    const char16_t u = c.unicode();
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 126);
}

qsizetype skipSpaces(QStringView text, qsizetype i) {
    while (i < text.size() && isPatternSpace(text[i]))
        ++i;
    return i;
}

qsizetype skipDigits(QStringView text, qsizetype i) {
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

void setGroup(Found& found, int group, qsizetype start, qsizetype end) {
    found.groupStart[group] = start;
    found.groupEnd[group] = end;
}

// (\s?)([!-/:-~]) at `at`, as groups 3 and 4: the match's end, or -1.
qsizetype spaceAndSign(QStringView text, qsizetype at, Found& found) {
    const qsizetype size = text.size();
    qsizetype sign = at;
    if (at < size && isPatternSpace(text[at]))
        ++sign; // the blank is taken first, and giving it back leaves a blank where the sign goes
    if (sign >= size || !isVisibleNonDigit(text[sign]))
        return -1;
    setGroup(found, 3, at, sign);
    setGroup(found, 4, sign, sign + 1);
    return sign + 1;
}

// A match that starts at `start`, has its number from `number` to `numberEnd` (groups 1 and 2)
// and ends in an optional blank and a sign: true, with `found` set.
bool numberThenSign(QStringView text, qsizetype start, qsizetype number, qsizetype numberEnd,
                    Found& found) {
    const qsizetype end = spaceAndSign(text, numberEnd, found);
    if (end < 0)
        return false;
    found.start = start;
    found.end = end;
    setGroup(found, 1, start, number);
    setGroup(found, 2, number, numberEnd);
    return true;
}

// (\s*)(\d+\x2D\d+)(\s?)([!-/:-~])
bool verseRangeMatch(QStringView text, qsizetype from, Found& found) {
    const qsizetype size = text.size();
    for (qsizetype start = verseRangeCandidate(text, from); start >= 0 && start < size;
         start = verseRangeCandidate(text, start)) {
        const qsizetype digits = skipSpaces(text, start);
        const qsizetype hyphen = skipDigits(text, digits);
        if (hyphen > digits && hyphen < size && text[hyphen] == u'-') {
            const qsizetype rangeEnd = skipDigits(text, hyphen + 1);
            if (rangeEnd > hyphen + 1 && numberThenSign(text, start, digits, rangeEnd, found))
                return true;
        }
        start = std::max(start + 1, hyphen);
        if (start >= size)
            break;
    }
    return false;
}

// (\s+|\[)(\d+)(\s?)([!-/:-~])
bool innerNumberMatch(QStringView text, qsizetype from, Found& found) {
    const qsizetype size = text.size();
    for (qsizetype start = innerNumberCandidate(text, from); start >= 0 && start < size;
         start = innerNumberCandidate(text, start)) {
        const QChar c = text[start];
        qsizetype digits;
        if (isPatternSpace(c))
            digits = skipSpaces(text, start);
        else if (c == u'[')
            digits = start + 1;
        else {
            ++start;
            continue;
        }
        const qsizetype digitsEnd = skipDigits(text, digits);
        if (digitsEnd > digits && numberThenSign(text, start, digits, digitsEnd, found))
            return true;
        // Every start up to the end of the digits fails the same way.
        start = std::max(start + 1, digitsEnd);
        if (start >= size)
            break;
    }
    return false;
}

// \(\w+\)\s* from the opening bracket at `at`: the match's end, or -1.
template <char16_t open, char16_t close> qsizetype markerAt(QStringView text, qsizetype at) {
    const qsizetype size = text.size();
    if (at >= size || text[at] != open)
        return -1;
    qsizetype word = at + 1;
    while (word < size && isWordChar(text[word]))
        ++word;
    if (word == at + 1 || word >= size || text[word] != close)
        return -1;
    return skipSpaces(text, word + 1);
}

// \(\w+\)\s* and its square-bracket twin.
template <char16_t open, char16_t close>
bool markerMatch(QStringView text, qsizetype from, Found& found) {
    for (qsizetype at = indexOf(text, open, from); at >= 0; at = indexOf(text, open, at + 1)) {
        const qsizetype end = markerAt<open, close>(text, at);
        if (end >= 0) {
            found.start = at;
            found.end = end;
            return true;
        }
    }
    return false;
}

// (?<!\S)"\(\w+\)\s* and its square-bracket twin. The look behind sees the text before
// `from` too.
template <char16_t open, char16_t close>
bool quotedMarkerMatch(QStringView text, qsizetype from, Found& found) {
    for (qsizetype at = indexOf(text, u'"', from); at >= 0; at = indexOf(text, u'"', at + 1)) {
        if (at > 0 && !isPatternSpace(text[at - 1]))
            continue;
        const qsizetype end = markerAt<open, close>(text, at + 1);
        if (end >= 0) {
            found.start = at;
            found.end = end;
            return true;
        }
    }
    return false;
}

// [\r\t\f ][\r\t\f ]+
bool spaceRunMatch(QStringView text, qsizetype from, Found& found) {
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from + 1;
#ifdef __SSE2__
    // Eight neighbouring pairs at a time: single blanks between words are the rule, so a pair
    // of the class is rare and most of the text is passed over this way.
    const auto ofClass = [](__m128i c) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, _mm_set1_epi16(' ')),
                                         _mm_cmpeq_epi16(c, _mm_set1_epi16('\t'))),
                            _mm_or_si128(_mm_cmpeq_epi16(c, _mm_set1_epi16('\f')),
                                         _mm_cmpeq_epi16(c, _mm_set1_epi16('\r'))));
    };
    qsizetype pair = from;
    for (; pair + 9 <= size; pair += 8) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pair));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pair + 1));
        if (_mm_movemask_epi8(_mm_and_si128(ofClass(first), ofClass(second))) != 0)
            break;
    }
    // The pairs before `pair` hold none; the one starting there may be the first.
    i = pair + 1;
#endif
    // Any two neighbours include the character at an odd step from `pair`; almost every
    // character lies above the blank and is settled by one comparison.
    for (; i < size; i += 2) {
        if (p[i] > u' ' || !isSpaceRunChar(p[i]))
            continue;
        qsizetype start = i;
        if (isSpaceRunChar(p[i - 1]))
            start = i - 1;
        else if (i + 1 >= size || !isSpaceRunChar(p[i + 1]))
            continue;
        qsizetype end = i + 1;
        while (end < size && isSpaceRunChar(p[end]))
            ++end;
        found.start = start;
        found.end = end;
        return true;
    }
    return false;
}

// \s*(\-+)\s*: the first hyphen after `from` with the white space on both sides. No match can
// start in white space before `from`: the match before took it.
bool hyphenMatch(QStringView text, qsizetype from, Found& found) {
    const qsizetype hyphen = indexOf(text, u'-', from);
    if (hyphen < 0)
        return false;
    qsizetype hyphensEnd = hyphen;
    while (hyphensEnd < text.size() && text[hyphensEnd] == u'-')
        ++hyphensEnd;
    found.start = spaceRunStart(text, from, hyphen);
    found.end = skipSpaces(text, hyphensEnd);
    setGroup(found, 1, hyphen, hyphensEnd);
    return true;
}

} // namespace

namespace Passes {

const PatternPass& leadingBookVerse() {
    static const PatternPass pass(QStringLiteral(R"re(^\d*\s*\w+\.*\s+\d+[:.]\d+\s*)re"), QString(),
                                  Matches::First);
    return pass;
}

const PatternPass& trailingBookVerse() {
    static const PatternPass pass(QStringLiteral(R"re(\s+\d*\s*\w+\.*\s+\d+[:.]\d+\s*$)re"),
                                  QString(), Matches::First);
    return pass;
}

const PatternPass& verseRange() {
    static const PatternPass pass(QStringLiteral(R"re((\s*)(\d+\x2D\d+)(\s?)([!-/:-~]))re"),
                                  QStringLiteral(R"re(\1\4)re"), Matches::All, verseRangeCandidate,
                                  verseRangeMatch);
    return pass;
}

const PatternPass& leadingNumber() {
    static const PatternPass pass(QStringLiteral(R"re(^\s*\d+\s*)re"), QString(), Matches::First);
    return pass;
}

const PatternPass& innerNumber() {
    static const PatternPass pass(QStringLiteral(R"re((\s+|\[)(\d+)(\s?)([!-/:-~]))re"),
                                  QStringLiteral(R"re(\1\4)re"), Matches::All, innerNumberCandidate,
                                  innerNumberMatch);
    return pass;
}

// A marker right after a straight quote that opens a quotation (at the start of the line or
// after white space) goes with the white space after it, and the quote stays. Removing the
// quote too would strip the scripture's own punctuation.
const PatternPass& quotedMarker(MarkerBrackets brackets) {
    static const PatternPass parentheses(
        QStringLiteral(R"re((?<!\S)"\(\w+\)\s*)re"), QStringLiteral("\""), Matches::All,
        quotedMarkerCandidate<u'('>, quotedMarkerMatch<u'(', u')'>);
    static const PatternPass square(QStringLiteral(R"re((?<!\S)"\[\w+\]\s*)re"),
                                    QStringLiteral("\""), Matches::All, quotedMarkerCandidate<u'['>,
                                    quotedMarkerMatch<u'[', u']'>);
    return brackets == MarkerBrackets::Parentheses ? parentheses : square;
}

const PatternPass& marker(MarkerBrackets brackets) {
    static const PatternPass parentheses(QStringLiteral(R"re(\(\w+\)\s*)re"), QStringLiteral(" "),
                                         Matches::All, markerCandidate<u'('>,
                                         markerMatch<u'(', u')'>);
    static const PatternPass square(QStringLiteral(R"re(\[\w+\]\s*)re"), QStringLiteral(" "),
                                    Matches::All, markerCandidate<u'['>, markerMatch<u'[', u']'>);
    return brackets == MarkerBrackets::Parentheses ? parentheses : square;
}

const PatternPass& multipleSpaces() {
    static const PatternPass pass(QStringLiteral(R"re([\r\t\f ][\r\t\f ]+)re"), QStringLiteral(" "),
                                  Matches::All, spaceRunCandidate, spaceRunMatch);
    return pass;
}

const PatternPass& hyphenSpaces() {
    static const PatternPass pass(QStringLiteral(R"re(\s*(\-+)\s*)re"), QStringLiteral(R"re(\1)re"),
                                  Matches::All, hyphenCandidate, hyphenMatch);
    return pass;
}

} // namespace Passes

namespace {

// The two start-anchored patterns and the end-anchored one are tried once per line, and only
// on lines that pass these quick tests of a condition without which they cannot match.

// ^\d*\s*\w+\.*\s+\d+[:.]\d+ needs digits, a colon or full stop, and digits.
bool mayHoldBookVerse(const QString& line) {
    // Digits are rare in a line: each is looked at for a colon or full stop and a digit after.
    const auto* p = reinterpret_cast<const char16_t*>(line.constData());
    const qsizetype size = line.size();
    for (qsizetype d = CharScan::findInRange(p, 0, size, u'0', u'9', false); d + 2 < size;
         d = CharScan::findInRange(p, d + 1, size, u'0', u'9', false)) {
        if ((p[d + 1] == u':' || p[d + 1] == u'.') && isDigit(QChar(p[d + 2])))
            return true;
    }
    return false;
}

// \d+[:.]\d+\s*$ needs the line to end so.
bool mayEndWithBookVerse(const QString& line) {
    qsizetype i = line.size();
    while (i > 0 && isPatternSpace(line.at(i - 1)))
        --i;
    const qsizetype digitsEnd = i;
    while (i > 0 && isDigit(line.at(i - 1)))
        --i;
    return i < digitsEnd && i >= 2 && (line.at(i - 1) == u':' || line.at(i - 1) == u'.') &&
           isDigit(line.at(i - 2));
}

// ^\s*\d+ needs a digit first after the white space.
bool mayStartWithNumber(const QString& line) {
    for (const QChar c : line) {
        if (!isPatternSpace(c))
            return isDigit(c);
    }
    return false;
}

bool anyLine(const QString&) {
    return true;
}

template <typename MayMatch>
QStringList rewriteLines(QStringList lines, const PatternPass& pass, Subject subject,
                         MayMatch mayMatch) noexcept {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = std::as_const(lines).at(i);
        if (!mayMatch(line))
            continue;
        QString rewritten = line;
        if (!pass.apply(rewritten, subject) || rewritten.constData() == line.constData())
            continue; // failed or unchanged
        try {
            // A list shared with the caller is copied here, at its first change.
            lines[i] = std::move(rewritten);
        } catch (...) {
            // The line stays as it was.
        }
    }
    return lines;
}

// Runs each of the line steps that are on, in their fixed order, as run(pass, mayMatch): both
// ways of rewriting a line take the steps from here, so they cannot drift apart.
template <typename Run> void forEachLineStep(const LineSteps& steps, const Run& run) {
    if (steps.leadingBookVerse)
        run(Passes::leadingBookVerse(), mayHoldBookVerse);
    if (steps.trailingBookVerse)
        run(Passes::trailingBookVerse(), mayEndWithBookVerse);
    if (steps.verseNumbers) {
        run(Passes::verseRange(), anyLine);
        run(Passes::leadingNumber(), mayStartWithNumber);
        run(Passes::innerNumber(), anyLine);
    }
    for (const auto& [on, brackets] :
         {std::pair{steps.parensReferences, MarkerBrackets::Parentheses},
          std::pair{steps.bracketReferences, MarkerBrackets::SquareBrackets}}) {
        if (on) {
            run(Passes::quotedMarker(brackets), anyLine);
            run(Passes::marker(brackets), anyLine);
        }
    }
}

} // namespace

const QString& rewriteLine(const QString& line, const LineSteps& steps, QString& scratch,
                           QString& spare, Subject subject) noexcept {
    const QString* current = &line;
    QString* buffers[2] = {&scratch, &spare};
    int next = 0;
    const auto run = [&](const PatternPass& pass, bool (*mayMatch)(const QString&)) {
        if (!mayMatch(*current))
            return;
        // Once the line is in a buffer of ours, a pass that never lengthens it rewrites it
        // there: a long line is not copied at every pass.
        if (current != &line && pass.hasMatcher() && subject == Subject::WellFormed) {
            pass.replaceInPlace(*buffers[next ^ 1]);
            return;
        }
        if (pass.replaceInto(*current, *buffers[next], subject) == PatternPass::Outcome::Replaced) {
            current = buffers[next];
            next ^= 1;
        }
    };
    forEachLineStep(steps, run);
    return *current;
}

qsizetype rewriteLineInPlace(QChar* text, qsizetype size, const LineSteps& steps,
                             QString& scratch) noexcept {
    const auto run = [&](const PatternPass& pass, bool (*mayMatch)(const QString&)) {
        const QString line = QString::fromRawData(text, size);
        if (!mayMatch(line))
            return;
        if (pass.hasMatcher()) {
            size = pass.replaceInPlace(text, size);
            return;
        }
        // The passes without a matcher only remove a reference at one end of the line.
        if (pass.replaceInto(line, scratch, Subject::WellFormed) ==
                PatternPass::Outcome::Replaced &&
            scratch.size() <= size) {
            std::copy(scratch.cbegin(), scratch.cend(), text);
            size = scratch.size();
        }
    };
    forEachLineStep(steps, run);
    return size;
}

QStringList removeLeadingBookVerseNumbers(QStringList lines, Subject subject) {
    return rewriteLines(std::move(lines), Passes::leadingBookVerse(), subject, mayHoldBookVerse);
}

QStringList removeTrailingBookVerseNumbers(QStringList lines, Subject subject) {
    return rewriteLines(std::move(lines), Passes::trailingBookVerse(), subject,
                        mayEndWithBookVerse);
}

QStringList removeVerseNumbers(QStringList lines, Subject subject) {
    lines = rewriteLines(std::move(lines), Passes::verseRange(), subject, anyLine);
    lines = rewriteLines(std::move(lines), Passes::leadingNumber(), subject, mayStartWithNumber);
    return rewriteLines(std::move(lines), Passes::innerNumber(), subject, anyLine);
}

QStringList removeParensReferences(QStringList lines, Subject subject) {
    return removeReferences(std::move(lines), MarkerBrackets::Parentheses, subject);
}

QStringList removeBracketReferences(QStringList lines, Subject subject) {
    return removeReferences(std::move(lines), MarkerBrackets::SquareBrackets, subject);
}

QStringList removeReferences(QStringList lines, MarkerBrackets brackets, Subject subject) {
    lines = executeRegEx(Passes::quotedMarker(brackets), std::move(lines), subject);
    return executeRegEx(Passes::marker(brackets), std::move(lines), subject);
}

QStringList executeRegEx(const PatternPass& pass, QStringList lines, Subject subject) {
    return rewriteLines(std::move(lines), pass, subject, anyLine);
}

QString removeMultipleSpaces(const QString& text) {
    return Passes::multipleSpaces().replaced(text);
}

QString miscOperations(const QString& text) {
    return Passes::hyphenSpaces().replaced(text);
}

PatternPass::Outcome removeMultipleSpaces(const QString& text, QString& out,
                                          Subject subject) noexcept {
    return Passes::multipleSpaces().replaceInto(text, out, subject);
}

PatternPass::Outcome miscOperations(const QString& text, QString& out, Subject subject) noexcept {
    return Passes::hyphenSpaces().replaceInto(text, out, subject);
}

bool removeMultipleSpacesInPlace(QString& text) noexcept {
    return Passes::multipleSpaces().replaceInPlace(text);
}

bool miscOperationsInPlace(QString& text) noexcept {
    return Passes::hyphenSpaces().replaceInPlace(text);
}

} // namespace PatternSteps
