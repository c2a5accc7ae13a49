/*
 * Packs a citation and a text into one UTF-8 drag payload split by a NUL, and reads any bytes back
 * into the two, even with no NUL or extra NULs.
 */
#include "scrapboard/ScrapDragPayload.h"

namespace ScrapDragPayload {

QByteArray encode(const QString& citation, const QString& text) {
    return (citation.trimmed() + QChar(0) + text.trimmed()).toUtf8();
}

Parsed parse(const QByteArray& payload) {
    const qsizetype first = payload.indexOf('\0');
    if (first < 0)
        return {QString::fromUtf8(payload), QString()};
    const qsizetype second = payload.indexOf('\0', first + 1);
    // Anything after a second NUL is dropped: "a\0b\0c" reads as citation "a" and text "b".
    const qsizetype end = second < 0 ? payload.size() : second;
    return {QString::fromUtf8(payload.first(first)),
            QString::fromUtf8(payload.sliced(first + 1, end - first - 1))};
}

} // namespace ScrapDragPayload
