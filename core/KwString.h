#pragma once

#include "core/KwColor.h"
#include <QString>

// Small text helpers shared by the windows and the conversion pipeline. Character classes are
// ASCII only: anything beyond ASCII is neither a letter nor punctuation here.
namespace KwString {

bool isAlpha(const QString& text);
bool isLower(const QString& text);
bool isPunct(const QString& text);

QString Str(bool value);
QString Str(const KwColor& colour);

// The text after / before the last full stop.
QString getSuffix(const QString& text);
QString getPrefix(const QString& text);

} // namespace KwString
