/*
 * Finds the folder of pictures and help pages. A test's override wins when set; otherwise the
 * first existing candidate beside the executable's folder is returned as a canonical path.
 */
#include "platform/ResourcesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ResourcesFolder {

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

void setOverride(const QString& folder) {
    overrideFolder() = folder;
}

QString path() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QDir exeDir(QCoreApplication::applicationDirPath());
    // The build-tree location is tried before the installed one, so the first candidate that
    // exists as a directory is the one used.
    for (const QString& candidate :
         {QStringLiteral("../Resources"), QStringLiteral("../share/lectoria")}) {
        const QFileInfo info(exeDir.filePath(candidate));
        if (info.isDir())
            return info.canonicalFilePath();
    }
    return QString();
}

} // namespace ResourcesFolder
