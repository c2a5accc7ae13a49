#pragma once

#include "conversion/PatternPass.h"

#include <QString>
#include <QStringList>

// The steps of the conversion that work by pattern replacement: five that rewrite every line of
// the line list and two that rewrite the joined text. Each pattern is compiled once, the first
// time its step runs, and shared by every conversion. None of them throws: a line or text on
// which a replacement cannot complete is left as it was. The line steps take their list by
// value, so a caller that moves its list in lets them rewrite it without copying. A caller that
// knows its text holds no unpaired surrogate says so, and the text is not checked again.
namespace PatternSteps {

enum class MarkerBrackets { Parentheses, SquareBrackets };

using Subject = PatternPass::Subject;

// A book chapter:verse reference at the very start of each line, e.g. "Gen. 1:1 ".
QStringList removeLeadingBookVerseNumbers(QStringList lines, Subject subject = Subject::Unchecked);
// The same shape of reference at the very end of each line, with the white space before it.
QStringList removeTrailingBookVerseNumbers(QStringList lines, Subject subject = Subject::Unchecked);
// Verse ranges, a number at the start of each line, and numbers after white space or "[".
QStringList removeVerseNumbers(QStringList lines, Subject subject = Subject::Unchecked);
// Markers such as "(A)" and "[a]": each, with the white space after it, becomes one blank; right
// after a straight quote that opens a quotation, the marker and that white space just go.
QStringList removeParensReferences(QStringList lines, Subject subject = Subject::Unchecked);
QStringList removeBracketReferences(QStringList lines, Subject subject = Subject::Unchecked);
QStringList removeReferences(QStringList lines, MarkerBrackets brackets,
                             Subject subject = Subject::Unchecked);
// Applies one pass to every line, in order; the list keeps its length.
QStringList executeRegEx(const PatternPass& pass, QStringList lines,
                         Subject subject = Subject::Unchecked);

// The line steps to run on each line, in the pipeline's order.
struct LineSteps {
    bool leadingBookVerse = false;
    bool trailingBookVerse = false;
    bool verseNumbers = false;
    bool parensReferences = false;
    bool bracketReferences = false;
};

// Runs the chosen line steps on one line, giving what the list steps give for that line: every
// line step rewrites each line by itself, so a line can go through all of them at once. Two
// scratch buffers take turns and keep their storage from line to line, so rewriting a book
// allocates nothing per line. The result is the line itself or one of the buffers.
const QString& rewriteLine(const QString& line, const LineSteps& steps, QString& scratch,
                           QString& spare, Subject subject = Subject::Unchecked) noexcept;

// The same on a line that the caller owns and that holds no unpaired surrogate, rewritten where
// it lies, since no line step lengthens a line: the line's new length. A long line is then never
// copied into a buffer of its own; the scratch buffer serves the steps that have no matcher.
qsizetype rewriteLineInPlace(QChar* line, qsizetype size, const LineSteps& steps,
                             QString& scratch) noexcept;

// Every run of two or more of CR, tab, form feed and blank becomes one blank.
QString removeMultipleSpaces(const QString& text);
// Every run of hyphens loses the white space around it, line ends included.
QString miscOperations(const QString& text);

// The same two steps writing into out's storage (see PatternPass::replaceInto).
PatternPass::Outcome removeMultipleSpaces(const QString& text, QString& out,
                                          Subject subject = Subject::Unchecked) noexcept;
PatternPass::Outcome miscOperations(const QString& text, QString& out,
                                    Subject subject = Subject::Unchecked) noexcept;

// The same two steps in the text's own storage, which must not be shared and must hold no
// unpaired surrogate; true when something changed.
bool removeMultipleSpacesInPlace(QString& text) noexcept;
bool miscOperationsInPlace(QString& text) noexcept;

// The passes themselves, for whoever must check their patterns.
namespace Passes {
const PatternPass& leadingBookVerse();
const PatternPass& trailingBookVerse();
const PatternPass& verseRange();
const PatternPass& leadingNumber();
const PatternPass& innerNumber();
const PatternPass& quotedMarker(MarkerBrackets brackets);
const PatternPass& marker(MarkerBrackets brackets);
const PatternPass& multipleSpaces();
const PatternPass& hyphenSpaces();
} // namespace Passes

} // namespace PatternSteps
