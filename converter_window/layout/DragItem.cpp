#include "converter_window/layout/DragItem.h"

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace {

// True when every non-blank line of text names one of the urls (as a path or as an address); a
// blank text beside a file is no text of its own either.
bool onlyAddresses(const QString& text, const QList<QUrl>& urls) {
    QStringList names;
    for (const QUrl& url : urls) {
        names << url.toString() << url.toString(QUrl::FullyEncoded) << url.toDisplayString();
        if (url.isLocalFile())
            names << url.toLocalFile();
    }
    const QStringList lines = QString(text)
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!names.contains(trimmed))
            return false;
    }
    return true;
}

} // namespace

DragItem DragItem::fromMimeData(const QMimeData* data) {
    DragItem item;
    if (!data)
        return item;
    // Only the first item of a drag counts.
    const QList<QUrl> urls = data->urls();
    const bool file = !urls.isEmpty() && urls.first().isLocalFile();
    if (file)
        item.m_filePath = urls.first().toLocalFile();
    if (data->hasFormat(QStringLiteral("text/plain")) || (data->hasText() && !file)) {
        const QString text = data->text();
        if (!file || !onlyAddresses(text, urls)) {
            item.m_hasText = true;
            item.m_text = text;
        }
    }
    return item;
}
