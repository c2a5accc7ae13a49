/*
 * Works out where the drag button's drag item sits and builds its scrap payload through
 * ScrapDragPayload::encode.
 */
#include "converter_window/ScriptureDrag.h"

namespace ScriptureDrag {

QRect itemRect(const QPoint& press, const QSize& picture, const QSize& button) {
    const int halfWidth = int(picture.width() * 0.5);
    const int halfHeight = int(picture.height() * 0.5);
    // Press (40, 30) with a 25-by-25 picture: halves truncate to 12, giving left 28, top 18.
    return QRect(press.x() - halfWidth, press.y() - halfHeight, button.width(), button.height());
}

QByteArray payload(const QString& citation, const QString& text) {
    return ScrapDragPayload::encode(citation, text);
}

} // namespace ScriptureDrag
