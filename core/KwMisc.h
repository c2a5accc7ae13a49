#pragma once

#include "core/KwColor.h"
#include <QString>

namespace KwMisc {

// Reads back the "r g b" form written by KwString::Str; unreadable fields give 0.
KwColor stringToColor(const QString& text);

// The number at the start of a text (optional sign, digits, optional fraction), 0 when none.
double leadingNumber(const QString& text);

} // namespace KwMisc
