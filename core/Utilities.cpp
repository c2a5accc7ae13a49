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
    // Text holds no NUL byte; a file that does is a program, a picture or an archive, or text in
    // an encoding other than UTF-8, and read as UTF-8 would only give replacement characters.
    if (bytes.contains('\0'))
        throw FileError("It is not a text file.");
    return QString::fromUtf8(bytes);
}

} // namespace Utilities
