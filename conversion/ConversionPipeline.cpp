#include "conversion/ConversionPipeline.h"

#include "conversion/CharScan.h"
#include "conversion/PatternPass.h"
#include "conversion/PatternSteps.h"
#include "conversion/StepGuard.h"
#include "core/KwString.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace ConversionPipeline {

namespace {

// The shared character tests of KwString define the classes; they look at the first character
// of a text. For the ASCII range their answers are kept in tables, filled once, because the
// pipeline asks for nearly every character; beyond ASCII they are asked directly.
struct AsciiClasses {
    std::array<bool, 128> punct{};
    std::array<bool, 128> lowerLetter{};

    AsciiClasses() {
        for (char16_t code = 0; code < 128; ++code) {
            const QString one(QChar{code});
            punct[code] = KwString::isPunct(one);
            lowerLetter[code] = KwString::isAlpha(one) && KwString::isLower(one);
        }
    }
};

const AsciiClasses& asciiClasses() {
    static const AsciiClasses classes;
    return classes;
}

bool isPunct(const AsciiClasses& classes, const QChar& c) {
    return c.unicode() < 128 ? classes.punct[c.unicode()]
                             : KwString::isPunct(QString::fromRawData(&c, 1));
}

bool isLowerLetter(const AsciiClasses& classes, const QChar& c) {
    if (c.unicode() < 128)
        return classes.lowerLetter[c.unicode()];
    const QString one = QString::fromRawData(&c, 1);
    return KwString::isAlpha(one) && KwString::isLower(one);
}

bool isBlank(QStringView line) {
    // Lines come trimmed from splitting; only one with white space at an end needs a closer look.
    if (line.isEmpty())
        return true;
    if (!line.front().isSpace() && !line.back().isSpace())
        return false;
    return line.trimmed().isEmpty();
}

// The pattern facility refuses text with an unpaired surrogate; such text can only come from a
// broken source, and the replacement character keeps its place visible.
QString withoutUnpairedSurrogates(QStringView line) {
    QString fixed = line.toString();
    for (qsizetype i = 0; i < fixed.size(); ++i) {
        const QChar c = fixed.at(i);
        if (c.isHighSurrogate() && i + 1 < fixed.size() && fixed.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            fixed[i] = QChar::ReplacementCharacter;
    }
    return fixed;
}

enum class LineStorage {
    Own,    // every line holds its own copy
    Borrow, // a line refers into the text, which must outlive the list
};

// The trimmed line [start, end) of the text.
QStringView trimmedLine(const QChar* in, qsizetype start, qsizetype end) {
    while (start < end && in[start].isSpace())
        ++start;
    while (end > start && in[end - 1].isSpace())
        --end;
    return QStringView(in + start, end - start);
}

QStringList splitLines(const QString& text, LineStorage storage) {
    const QChar* in = text.constData();
    const qsizetype size = text.size();
    QStringList lines;
    lines.reserve(size / 48 + 1);
    // Text pasted or read from a file mostly ends its lines with LF alone and holds no
    // surrogate that needs mending: its line ends are found by the fast search for one
    // character.
    if (storage == LineStorage::Borrow && !text.contains(u'\r') &&
        PatternPass::isWellFormed(text)) {
        for (qsizetype start = 0;;) {
            qsizetype end =
                CharScan::find(reinterpret_cast<const char16_t*>(in), start, size, u'\n');
            if (end == size)
                end = -1;
            const QStringView line = trimmedLine(in, start, end < 0 ? size : end);
            lines.append(QString::fromRawData(line.data(), line.size()));
            if (end < 0)
                return lines;
            start = end + 1;
        }
    }
    qsizetype start = 0;
    bool surrogates = false;
    for (qsizetype i = 0;; ++i) {
        const bool atEnd = i == size;
        if (!atEnd) {
            const char16_t c = in[i].unicode();
            // One comparison settles almost every character: neither a line end nor a surrogate.
            if (c > u'\r' && c < 0xD800)
                continue;
            if (c != u'\r' && c != u'\n') {
                surrogates = surrogates || QChar::isSurrogate(c);
                continue;
            }
        }
        const QStringView line = trimmedLine(in, start, i);
        if (surrogates)
            lines.append(withoutUnpairedSurrogates(line));
        else if (storage == LineStorage::Borrow)
            lines.append(QString::fromRawData(line.data(), line.size()));
        else
            lines.append(line.toString());
        if (atEnd)
            break;
        if (in[i] == u'\r' && i + 1 < size && in[i + 1] == u'\n')
            ++i;
        start = i + 1;
        surrogates = false;
    }
    return lines;
}

// A fresh buffer of megabytes is faulted in a page at a time as it is first written, which costs
// more than converting the text in it; where the system offers large pages, it takes those.
void adviseLargePages(void* data, size_t bytes) {
#ifdef Q_OS_LINUX
    constexpr uintptr_t large = 2 << 20;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + large - 1) & ~(large - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(large - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

// The long-text steps hand their result over in turns between two buffers.
void take(PatternPass::Outcome outcome, QString& text, QString& spare) {
    if (outcome == PatternPass::Outcome::Replaced)
        text.swap(spare);
}

} // namespace

namespace {

// The pipeline. With `own`, the text is the caller's to give up and not shared: the joined text
// is written over it, front to back. That never overtakes what is still to be read, since
// every line comes out no longer than it went in and where one separator goes at least one
// line end stood.
QString convert(const QString& text, const ConversionOptions& options, QString* own) {
    try {
        // The lines refer into the input, which outlives them; only a line that a step rewrites
        // gets storage of its own. No step below fails as a whole: a line or text that cannot
        // be rewritten stays as it was. Splitting leaves no unpaired surrogate, and no later
        // step cuts a character in two, so the pattern steps need not check for one.
        constexpr auto wellFormed = PatternPass::Subject::WellFormed;
        QStringList lines = guardedStep(QStringList{text}, [](const QStringList& whole) {
            return splitLines(whole.constFirst(), LineStorage::Borrow);
        });
        // Title lines are judged on the lines as pasted, before any pattern step changes them.
        // With both title options on, the second drops every title line that the first left,
        // so the first changes nothing that the result shows.
        if (options.titleLinesWithBlank && !options.titleLines)
            lines = removeTitleLines(std::move(lines), true);
        if (options.titleLines)
            lines = removeTitleLines(std::move(lines), false);
        if (options.blankLines)
            lines = removeBlankLines(std::move(lines));
        // Book references go before verse numbers: the verse-number step would otherwise take
        // the chapter out of a reference and leave it unrecognisable. Each line goes through
        // all its steps at once and straight into the joined text, which cannot come out
        // longer than the input: the steps only remove, and one separator stands where at
        // least one line end stood.
        PatternSteps::LineSteps steps;
        steps.leadingBookVerse = options.leadingBookVerse;
        steps.trailingBookVerse = options.trailingBookVerse;
        steps.verseNumbers = options.leadingVerseNumbers;
        steps.parensReferences = options.parensReferences;
        steps.bracketReferences = options.bracketReferences;
        const QChar separator = options.joinLines ? QChar(u' ') : QChar(lineEnd);
        QString scratch;
        QString spare;
        QString joined;
        if (own) {
            QChar* out = own->data(); // not shared: the storage the lines refer into
            const QChar* ownEnd = out + own->size();
            qsizetype written = 0;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QString& line = lines.at(i);
                if (i > 0)
                    out[written++] = separator;
                if (line.constData() >= out && line.constData() < ownEnd) {
                    // A line that lies in the storage is rewritten there: what the joined text
                    // has taken so far ends before it, and the rest comes after it.
                    QChar* at = const_cast<QChar*>(line.constData());
                    const qsizetype size =
                        PatternSteps::rewriteLineInPlace(at, line.size(), steps, scratch);
                    if (at != out + written && size > 0)
                        std::memmove(out + written, at, size_t(size) * 2);
                    written += size;
                    continue;
                }
                const QString& rewritten =
                    PatternSteps::rewriteLine(line, steps, scratch, spare, wellFormed);
                if (!rewritten.isEmpty())
                    std::memmove(out + written, rewritten.constData(),
                                 size_t(rewritten.size()) * 2);
                written += rewritten.size();
            }
            lines = QStringList();
            own->truncate(written);
            joined = std::move(*own);
        } else {
            // If joining fails, the catch below hands back the input.
            joined.reserve(text.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    joined.append(separator);
                joined.append(
                    PatternSteps::rewriteLine(lines.at(i), steps, scratch, spare, wellFormed));
            }
            lines = QStringList();
        }

        // The steps on the joined text never lengthen it, so they rewrite it where it lies:
        // no second buffer of its size, and no fresh pages to fault in.
        if (options.multipleSpaces)
            PatternSteps::removeMultipleSpacesInPlace(joined);
        if (options.changecaps && !changeCapsInPlace(joined)) {
            QString lowered;
            take(changeCaps(joined, lowered), joined, lowered);
        }
        PatternSteps::miscOperationsInPlace(joined);
        return std::move(joined).trimmed();
    } catch (...) {
        return text;
    }
}

} // namespace

QString convertText(const QString& text, const ConversionOptions& options) noexcept {
    // A copy to build the result in costs one pass over the text, less than joining into a
    // buffer of its own.
    QString own;
    try {
        own = QString(text.size(), Qt::Uninitialized);
        adviseLargePages(own.data(), size_t(own.size()) * sizeof(QChar));
        std::copy(text.cbegin(), text.cend(), own.data());
    } catch (...) {
        return convert(text, options, nullptr);
    }
    return convertText(std::move(own), options);
}

QString convertText(QString&& text, const ConversionOptions& options) noexcept {
    if (!text.isDetached() || text.isEmpty())
        return convert(text, options, nullptr);
    // Only a failure before the first write can reach the catch, so the text is still whole.
    QString own = std::move(text);
    return convert(own, options, &own);
}

QStringList parseIntoLines(const QString& text) {
    return splitLines(text, LineStorage::Own);
}

QStringList removeTitleLines(QStringList lines, bool needBlankAfter) noexcept {
    try {
        lines.detach(); // the only step that may fail, and before anything changed
    } catch (...) {
        return lines;
    }
    const qsizetype size = lines.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QString& line = std::as_const(lines).at(i);
        const bool title = !isBlank(line) && !hasPunctuation(line);
        // Lines are moved down only to places already passed, so the next line is still the
        // one given, whether it will stay or not.
        const bool drop =
            title && (!needBlankAfter || i + 1 == size || isBlank(std::as_const(lines).at(i + 1)));
        if (drop)
            continue;
        if (kept != i)
            lines[kept] = std::move(lines[i]);
        ++kept;
    }
    lines.resize(kept);
    return lines;
}

bool hasPunctuation(QStringView line) {
    const AsciiClasses& classes = asciiClasses();
    for (const QChar& c : line) {
        if (c != u'\'' && isPunct(classes, c))
            return true;
    }
    return false;
}

QStringList removeBlankLines(QStringList lines) noexcept {
    try {
        lines.removeIf([](const QString& line) { return line.isEmpty(); });
    } catch (...) {
        // Only the copy of a shared list can fail, before anything changed.
    }
    return lines;
}

QString joinLines(const QStringList& lines, bool withBlank) {
    return lines.join(withBlank ? QChar(u' ') : QChar(lineEnd));
}

QString changeCaps(const QString& text) {
    QString out;
    return changeCaps(text, out) == PatternPass::Outcome::Replaced ? out : text;
}

PatternPass::Outcome changeCaps(const QString& text, QString& out) noexcept {
    // Pieces are split at single blanks only: a tab or line end does not end a piece. Only the
    // pieces that change are rebuilt; the text between them is copied in one go.
    const AsciiClasses& classes = asciiClasses();
    const QChar* p = text.constData();
    const qsizetype size = text.size();
    bool changed = false;
    qsizetype copiedUpTo = 0;
    try {
        for (qsizetype i = 0; i <= size; ++i) {
            const qsizetype start = i;
            bool lowerLetter = false; // a lower-case ASCII letter: the piece stays as it is
            bool lowerable = false;   // a character that lowering may change
            bool ascii = true;
            for (; i < size && p[i] != u' '; ++i) {
                const char16_t c = p[i].unicode();
                if (c < 128) {
                    if (classes.lowerLetter[c]) {
                        lowerLetter = true;
                        break;
                    }
                    lowerable = lowerable || (c >= u'A' && c <= u'Z');
                } else if (isLowerLetter(classes, p[i])) {
                    lowerLetter = true;
                    break;
                } else {
                    lowerable = true;
                    ascii = false;
                }
            }
            if (lowerLetter) {
                while (i < size && p[i] != u' ')
                    ++i;
            } else if (lowerable) {
                if (!changed) {
                    out.resize(0); // keeps the storage
                    out.reserve(size);
                    changed = true;
                }
                out.append(p + copiedUpTo, start - copiedUpTo);
                if (ascii) {
                    // Lowered in place: no string of its own for every word.
                    const qsizetype at = out.size();
                    out.append(p + start, i - start);
                    QChar* lowered = out.data() + at;
                    for (qsizetype k = 0; k < i - start; ++k) {
                        const char16_t c = lowered[k].unicode();
                        if (c >= u'A' && c <= u'Z')
                            lowered[k] = QChar(char16_t(c + (u'a' - u'A')));
                    }
                } else {
                    out.append(QStringView(p + start, i - start).toString().toLower());
                }
                copiedUpTo = i;
            }
        }
        if (!changed)
            return PatternPass::Outcome::Unchanged;
        out.append(p + copiedUpTo, size - copiedUpTo);
        return PatternPass::Outcome::Replaced;
    } catch (...) {
        return PatternPass::Outcome::Failed;
    }
}

bool changeCapsInPlace(QString& text) noexcept {
    // Only a piece that holds a capital or a character beyond ASCII can change, and those are
    // rare: the scan goes from one to the next and looks at the piece around it.
    const AsciiClasses& classes = asciiClasses();
    try {
        QChar* p = text.data();
        const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype size = text.size();
        qsizetype settled = 0; // every piece before this one is done
        for (qsizetype at = CharScan::findInRange(codes, 0, size, u'A', u'Z', true); at < size;
             at = CharScan::findInRange(codes, settled, size, u'A', u'Z', true)) {
            // Most capitals begin a word that goes on in lower case, and such a piece stays as
            // it is; a later capital of the same piece is looked at again and settled the same.
            if (at + 1 < size && codes[at + 1] < 128 && classes.lowerLetter[codes[at + 1]]) {
                settled = at + 2;
                continue;
            }
            qsizetype start = at;
            while (start > 0 && p[start - 1] != u' ')
                --start;
            qsizetype end = at;
            while (end < size && p[end] != u' ')
                ++end;
            settled = end;
            bool lowerLetter = false;
            bool ascii = true;
            for (qsizetype i = start; i < end && !lowerLetter; ++i) {
                const char16_t c = p[i].unicode();
                if (c < 128)
                    lowerLetter = classes.lowerLetter[c];
                else if (isLowerLetter(classes, p[i]))
                    lowerLetter = true;
                else
                    ascii = false;
            }
            if (lowerLetter)
                continue;
            if (ascii) {
                for (qsizetype k = start; k < end; ++k) {
                    const char16_t c = p[k].unicode();
                    if (c >= u'A' && c <= u'Z')
                        p[k] = QChar(char16_t(c + (u'a' - u'A')));
                }
            } else {
                const QString lowered = QStringView(p + start, end - start).toString().toLower();
                // Lowering a piece twice gives what lowering it once gives, so the copying
                // version can take over from here.
                if (lowered.size() != end - start)
                    return false;
                std::copy(lowered.cbegin(), lowered.cend(), p + start);
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool isAllCaps(QStringView word) {
    const AsciiClasses& classes = asciiClasses();
    for (const QChar& c : word) {
        if (isLowerLetter(classes, c))
            return false;
    }
    return true;
}

} // namespace ConversionPipeline
