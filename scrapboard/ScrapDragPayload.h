#pragma once

#include <QByteArray>
#include <QString>

// The scrap drag payload: what a converter window's drag carries to a scrapboard, as raw data
// beside the plain text. In UTF-8: the citation, one NUL, the text.
namespace ScrapDragPayload {

// The raw data type under which the payload travels.
inline const QString type = QStringLiteral("public.data");

struct Parsed {
    QString citation;
    QString text;
};

// The payload of a citation and a text, both trimmed.
QByteArray encode(const QString& citation, const QString& text);

// Reads any bytes as a payload, untrimmed: the citation ends at the first NUL and the text at the
// next one or the end; without a NUL the whole payload is the citation and the text is empty.
Parsed parse(const QByteArray& payload);

} // namespace ScrapDragPayload
