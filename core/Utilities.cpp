#include "core/Utilities.h"

#include "core/FileError.h"
#include "platform/FileAccess.h"

namespace Utilities {

QString readTextFile(const QString& path) {
    if (path.isEmpty())
        throw FileError("no file");
    // Only a regular file is read, and without waiting: a dropped FIFO or device must neither
    // hang the window nor fill memory.
    QByteArray bytes;
    QString reason;
    if (!FileAccess::readAll(path, bytes, reason))
        throw FileError(reason.toStdString());
    return QString::fromUtf8(bytes);
}

} // namespace Utilities
