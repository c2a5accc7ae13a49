#pragma once

#include "scrapboard/ScrapDragPayload.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The parts of the drag button's drag that need no window.
namespace ScriptureDrag {

// The raw data type under which a scrap travels to a scrapboard.
inline const QString payloadType = ScrapDragPayload::type;

// The drag item's rectangle in the button's coordinates: the mouse position less half the
// picture (truncated toward zero, and not clamped), with the button's own size. A null picture
// counts as 0 by 0.
QRect itemRect(const QPoint& press, const QSize& picture, const QSize& button);

// The scrap drag payload: the trimmed citation, one NUL character and the trimmed text, in UTF-8.
QByteArray payload(const QString& citation, const QString& text);

} // namespace ScriptureDrag
