/*
 * Finds the shipped pictures by name in the resources folder, and keeps each one that loads in one
 * table for the whole process, so later calls skip the disk. kept() looks in the table first.
 * Otherwise it asks load() for the picture, using the application's device pixel ratio. load()
 * needs the plain PNG to exist and prefers the @2x variant on screens above ratio 1. forgetAll()
 * empties the table. Each named accessor is a single call to kept().
 */
#include "core/NamedPictures.h"

#include "platform/ResourcesFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

namespace {

// Only pictures that loaded are kept: a missing one is looked for again at the next call.
QHash<QString, QPixmap>& keptPictures() {
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

QPixmap NamedPictures::kept(const QString& name) {
    const auto found = keptPictures().constFind(name);
    if (found != keptPictures().constEnd())
        return *found;
    const QString folder = ResourcesFolder::path();
    // Without a resources folder, or before a QGuiApplication exists, there is no ratio to choose
    // by. The null result is not kept, so a call made after the application starts tries again.
    if (folder.isEmpty() || !qGuiApp)
        return QPixmap();
    const QPixmap picture = load(folder, name, qGuiApp->devicePixelRatio());
    if (!picture.isNull())
        keptPictures().insert(name, picture);
    return picture;
}

QPixmap NamedPictures::load(const QString& folder, const QString& name, qreal devicePixelRatio) {
    const QDir dir(folder);
    // The plain picture is the resource; without it the picture is missing, whatever variants
    // lie beside it.
    const QString plainPath = dir.filePath(name + QStringLiteral(".png"));
    if (!QFileInfo(plainPath).isFile())
        return QPixmap();
    // Any ratio above 1, 1.5 included, takes the @2x file, which is always marked with ratio 2.0
    // rather than the screen's own. A variant that fails to decode falls through to the plain
    // picture.
    if (devicePixelRatio > 1.0) {
        const QString doublePath = dir.filePath(name + QStringLiteral("@2x.png"));
        if (QFileInfo(doublePath).isFile()) {
            QPixmap picture(doublePath, "PNG");
            if (!picture.isNull()) {
                picture.setDevicePixelRatio(2.0);
                return picture;
            }
        }
    }
    QPixmap picture(plainPath, "PNG");
    if (!picture.isNull())
        picture.setDevicePixelRatio(1.0);
    return picture;
}

void NamedPictures::forgetAll() {
    keptPictures().clear();
}

QPixmap DragArrow() {
    return NamedPictures::kept(QStringLiteral("DragArrow"));
}

QPixmap SplashScreen() {
    return NamedPictures::kept(QStringLiteral("SplashScreen"));
}

QPixmap HelpHomeButton() {
    return NamedPictures::kept(QStringLiteral("HelpHomeButton"));
}

QPixmap HelpBackButton() {
    return NamedPictures::kept(QStringLiteral("HelpBackButton"));
}

QPixmap HelpForwardButton() {
    return NamedPictures::kept(QStringLiteral("HelpForwardButton"));
}

QPixmap HelpSizeDownButton() {
    return NamedPictures::kept(QStringLiteral("HelpSizeDownButton"));
}

QPixmap HelpSizeUpButton() {
    return NamedPictures::kept(QStringLiteral("HelpSizeUpButton"));
}
