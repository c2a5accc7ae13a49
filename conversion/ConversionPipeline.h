#pragma once

#include "conversion/ConversionOptions.h"
#include "conversion/PatternPass.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The conversion pipeline: pasted scripture in, clean text out. It needs no window: the
// converter window reads its eleven option boxes into a ConversionOptions and calls convertText.
// Text it produces separates lines with "\n" on every platform.
namespace ConversionPipeline {

// The converted text, trimmed. Never throws: a step that cannot complete leaves what it was
// given unchanged and the next step goes on from there.
QString convertText(const QString& text, const ConversionOptions& options) noexcept;
// The same for a text that the caller gives up: when nothing else shares it, the result is
// built in its storage, so a long text needs no second buffer of its size.
QString convertText(QString&& text, const ConversionOptions& options) noexcept;

// The lines of a text, each trimmed. Every CR LF pair, lone LF and lone CR ends a line, so n line
// ends give n + 1 lines (the empty text gives one empty line). An unpaired surrogate becomes
// U+FFFD, since the pattern facility refuses text that holds one.
QStringList parseIntoLines(const QString& text);

// Drops title lines: non-blank lines without punctuation. With needBlankAfter, only a title line
// that is the last line or stands before a blank line is dropped; whether the next line is blank
// is judged on the list as given.
QStringList removeTitleLines(QStringList lines, bool needBlankAfter) noexcept;

// True when the line holds an ASCII punctuation character other than the apostrophe.
bool hasPunctuation(QStringView line);

// Drops the empty lines.
QStringList removeBlankLines(QStringList lines) noexcept;

// One blank between neighbouring lines, or one line end when withBlank is false.
QString joinLines(const QStringList& lines, bool withBlank);

// Lowers every piece between single blanks that holds no lower-case ASCII letter.
QString changeCaps(const QString& text);
// The same, writing into out's storage (see PatternPass::replaceInto).
PatternPass::Outcome changeCaps(const QString& text, QString& out) noexcept;

// The same in the text's own storage, which must not be shared. False when a piece beyond
// ASCII lowers to another length: the copying version must then finish the text.
bool changeCapsInPlace(QString& text) noexcept;

// True when the word holds no lower-case ASCII letter.
bool isAllCaps(QStringView word);

inline constexpr char16_t lineEnd = u'\n';

} // namespace ConversionPipeline
