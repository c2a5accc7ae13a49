#include "core/Utilities.h"

#include "core/FileError.h"

#include <QFile>

namespace Utilities {

QString readTextFile(const QString& path) {
    if (path.isEmpty())
        throw FileError("no file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError("");
    return QString::fromUtf8(bytes);
}

} // namespace Utilities
