#include "conversion/ConversionPipeline.h"

#include "conversion/PatternSteps.h"
#include "conversion/StepGuard.h"
#include "core/KwString.h"

#include <array>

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

// The pattern facility refuses text with an unpaired surrogate; such text can only come from a
// broken source, and the replacement character keeps its place visible.
void replaceUnpairedSurrogates(QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            line[i] = QChar::ReplacementCharacter;
    }
}

// Pieces of digits and punctuation, the most common all-capital pieces, need no lowering.
bool mayChangeWhenLowered(QStringView piece) {
    for (const QChar& c : piece) {
        if ((c >= u'A' && c <= u'Z') || c.unicode() >= 0x80)
            return true;
    }
    return false;
}

bool isBlank(QStringView line) {
    return line.trimmed().isEmpty();
}

} // namespace

QString convertText(const QString& text, const ConversionOptions& options) noexcept {
    try {
        QStringList lines = guardedStep(QStringList{text}, [](const QStringList& whole) {
            return parseIntoLines(whole.constFirst());
        });
        if (options.titleLinesWithBlank)
            lines =
                guardedStep(lines, [](const QStringList& l) { return removeTitleLines(l, true); });
        if (options.titleLines)
            lines =
                guardedStep(lines, [](const QStringList& l) { return removeTitleLines(l, false); });
        if (options.blankLines)
            lines = guardedStep(lines, removeBlankLines);
        // Book references go before verse numbers: the verse-number step would otherwise take
        // the chapter out of a reference and leave it unrecognisable.
        if (options.leadingBookVerse)
            lines = guardedStep(lines, PatternSteps::removeLeadingBookVerseNumbers);
        if (options.trailingBookVerse)
            lines = guardedStep(lines, PatternSteps::removeTrailingBookVerseNumbers);
        if (options.leadingVerseNumbers)
            lines = guardedStep(lines, PatternSteps::removeVerseNumbers);
        if (options.parensReferences)
            lines = guardedStep(lines, PatternSteps::removeParensReferences);
        if (options.bracketReferences)
            lines = guardedStep(lines, PatternSteps::removeBracketReferences);

        // Joining cannot be undone into a text of its own; if it fails, the catch below hands
        // back the input.
        QString joined = joinLines(lines, options.joinLines);
        lines = QStringList(); // let the lines go before the text steps make their copies
        if (options.multipleSpaces)
            joined = guardedStep(joined, PatternSteps::removeMultipleSpaces);
        if (options.changecaps)
            joined = guardedStep(joined, changeCaps);
        joined = guardedStep(joined, PatternSteps::miscOperations);
        return std::move(joined).trimmed();
    } catch (...) {
        return text;
    }
}

QStringList parseIntoLines(const QString& text) {
    const QChar* in = text.constData();
    const qsizetype size = text.size();
    QStringList lines;
    lines.reserve(size / 48 + 1);
    qsizetype start = 0;
    bool surrogates = false;
    for (qsizetype i = 0;; ++i) {
        const bool atEnd = i == size;
        if (!atEnd && in[i] != u'\r' && in[i] != u'\n') {
            surrogates = surrogates || in[i].isSurrogate();
            continue;
        }
        qsizetype first = start;
        qsizetype last = i;
        while (first < last && in[first].isSpace())
            ++first;
        while (last > first && in[last - 1].isSpace())
            --last;
        lines.append(QString(in + first, last - first));
        if (surrogates)
            replaceUnpairedSurrogates(lines.last());
        if (atEnd)
            break;
        if (in[i] == u'\r' && i + 1 < size && in[i + 1] == u'\n')
            ++i;
        start = i + 1;
        surrogates = false;
    }
    return lines;
}

QStringList removeTitleLines(const QStringList& lines, bool needBlankAfter) {
    QStringList kept;
    kept.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const bool title = !isBlank(line) && !hasPunctuation(line);
        // The look at the next line uses the list as given, whether that line stays or not.
        const bool drop =
            title && (!needBlankAfter || i + 1 == lines.size() || isBlank(lines.at(i + 1)));
        if (!drop)
            kept.append(line);
    }
    return kept;
}

bool hasPunctuation(QStringView line) {
    const AsciiClasses& classes = asciiClasses();
    for (const QChar& c : line) {
        if (c != u'\'' && isPunct(classes, c))
            return true;
    }
    return false;
}

QStringList removeBlankLines(const QStringList& lines) {
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString& line : lines) {
        if (!line.isEmpty())
            kept.append(line);
    }
    return kept;
}

QString joinLines(const QStringList& lines, bool withBlank) {
    return lines.join(withBlank ? QChar(u' ') : QChar(lineEnd));
}

QString changeCaps(const QString& text) {
    // Pieces are split at single blanks only: a tab or line end does not end a piece. Only the
    // pieces that change are rebuilt; the text between them is copied in one go.
    const QStringView all(text);
    const qsizetype size = all.size();
    QString out;
    qsizetype copiedUpTo = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && all[i] != u' ')
            continue;
        const QStringView piece = all.sliced(start, i - start);
        if (mayChangeWhenLowered(piece) && isAllCaps(piece)) {
            if (out.isNull())
                out.reserve(size);
            out.append(all.sliced(copiedUpTo, start - copiedUpTo));
            out.append(piece.toString().toLower());
            copiedUpTo = i;
        }
        start = i + 1;
    }
    if (out.isNull())
        return text;
    out.append(all.sliced(copiedUpTo));
    return out;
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
