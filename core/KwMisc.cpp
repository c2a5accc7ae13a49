/*
 * Reads numbers and colours back from preference text. leadingNumber converts the longest prefix
 * made of a sign, digits and a fraction. stringToColor applies it to each of the first three
 * space-separated fields.
 */
#include "core/KwMisc.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace KwMisc {

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        number += text[i++];
    bool digits = false;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        number += text[i++];
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        number += text[i++];
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            number += text[i++];
            digits = true;
        }
    }
    // A sign or a full stop alone has no digits and gives 0. For example, "12.5px" reads as 12.5
    // and "-.5" as -0.5. An exponent is not read, so "1e3" gives 1.
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

KwColor stringToColor(const QString& text) {
    // The split is on single spaces, so "10  20 30" gives an empty second field (0) and takes "20"
    // as blue.
    const QStringList fields = text.split(QLatin1Char(' '));
    int parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (k < fields.size()) {
            // The fraction is cut off before clamping, so "300.7" becomes 300 and then 255, and
            // "-4" becomes 0.
            const double v = std::trunc(leadingNumber(fields[k]));
            // Out-of-range components are clamped so the colour stays valid.
            parts[k] = static_cast<int>(std::clamp(v, 0.0, 255.0));
        }
    }
    // Alpha is always 0, the fully opaque value, whatever the text holds.
    return KwColor{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                   static_cast<std::uint8_t>(parts[2]), 0};
}

} // namespace KwMisc
