#include "core/Utilities.h"

#include "conversion/TextEncoding.h"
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
    // Read by its real encoding, or refused with the reason, as lectoria-convert reads its input.
    TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    bytes.clear();
    if (!decoded.ok())
        throw FileError(decoded.reason.toStdString());
    return std::move(decoded.text);
}

} // namespace Utilities
