#pragma once

#include <QString>
#include <QStringList>

class PatternPass;

// The steps of the conversion that work by pattern replacement: five that rewrite every line of
// the line list and two that rewrite the joined text. Each pattern is compiled once, the first
// time its step runs, and shared by every conversion. A line or text on which the pattern
// facility fails is left as it was.
namespace PatternSteps {

enum class MarkerBrackets { Parentheses, SquareBrackets };

// A book chapter:verse reference at the very start of each line, e.g. "Gen. 1:1 ".
QStringList removeLeadingBookVerseNumbers(QStringList lines);
// The same shape of reference at the very end of each line, with the white space before it.
QStringList removeTrailingBookVerseNumbers(QStringList lines);
// Verse ranges, a number at the start of each line, and numbers after white space or "[".
QStringList removeVerseNumbers(QStringList lines);
// Markers such as "(A)" and "[a]": each, with the white space after it, becomes one blank.
QStringList removeParensReferences(const QStringList& lines);
QStringList removeBracketReferences(const QStringList& lines);
QStringList removeReferences(const QStringList& lines, MarkerBrackets brackets);
// Applies one pass to every line, in order; the list keeps its length.
QStringList executeRegEx(const PatternPass& pass, const QStringList& lines);

// Every run of two or more of CR, tab, form feed and blank becomes one blank.
QString removeMultipleSpaces(const QString& text);
// Every run of hyphens loses the white space around it, line ends included.
QString miscOperations(const QString& text);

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
