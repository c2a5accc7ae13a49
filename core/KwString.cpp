/*
 * Offers ASCII tests on the first UTF-16 unit of a text, the text forms of a Boolean and a colour,
 * and splitting at the last full stop. An empty text gives code 0, which none of the tests
 * accepts.
 */
#include "core/KwString.h"

namespace KwString {

namespace {
char16_t firstCode(const QString& text) {
    return text.isEmpty() ? char16_t(0) : text.front().unicode();
}
} // namespace

bool isAlpha(const QString& text) {
    const char16_t c = firstCode(text);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isLower(const QString& text) {
    const char16_t c = firstCode(text);
    return c >= 'a' && c <= 'z';
}

bool isPunct(const QString& text) {
    const char16_t c = firstCode(text);
    // These four ranges cover ! to /, : to @, [ to ` and { to ~: every printable ASCII character
    // except the space, the digits and the letters.
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
           (c >= 123 && c <= 126);
}

QString Str(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString Str(const KwColor& colour) {
    // Alpha is left out. For example, red 255, green 128, blue 0 gives "255 128 0", which
    // stringToColor reads back.
    return QStringLiteral("%1 %2 %3").arg(colour.red).arg(colour.green).arg(colour.blue);
}

QString getSuffix(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // For example, "a.b.txt" gives "txt" and getPrefix gives "a.b". For ".profile" the suffix is
    // "profile" and the prefix is empty.
    return dot < 0 ? QString() : text.mid(dot + 1);
}

QString getPrefix(const QString& text) {
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

} // namespace KwString
