#pragma once

#include <QByteArray>

// Generated text in the shape of scripture copied from web sites, for measuring the pipeline:
// chapter and section title lines, blank lines, verse numbers and verse ranges inside wrapped
// paragraph lines, cross-reference markers in parentheses and footnote markers in square
// brackets (some right after an opening quote), book chapter:verse references at the start and
// end of lines, words in capitals, spaced hyphens, doubled blanks, a few typographic quotes, and
// a mix of LF and CR LF line ends. The same variant always gives the same bytes.
namespace ScriptureCorpus {

// UTF-8 text of at least the given size, ending at a line end.
QByteArray generate(qsizetype bytes, quint64 variant = 1);

// The same bytes with every CR and LF turned into a blank: one single line.
QByteArray asSingleLine(QByteArray text);

// The same lines with every line end (CR LF, CR or LF) written as lineEnd, such as "\r" or the
// UTF-8 of U+2029 (paragraph separator).
QByteArray withLineEnds(const QByteArray& text, QByteArrayView lineEnd);

} // namespace ScriptureCorpus
