#include "help_about/Guidepost.h"

#include "platform/ResourcesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace Guidepost {

namespace {
QPointer<GuidepostWindow> g_helpWindow;
} // namespace

GuidepostWindow* helpWindow() {
    return g_helpWindow;
}

QString startPagePath(const QString& language) {
    QString resources = ResourcesFolder::path();
    // Without a resources folder the window still opens, and its message names the place where
    // the pages were looked for.
    if (resources.isEmpty())
        resources = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/../Resources"));
    return QDir(resources).filePath(QStringLiteral("Help/%1/index.html").arg(language));
}

void openGuidepost(const QString& language) {
    if (!g_helpWindow) {
        auto* window = new GuidepostWindow();
        g_helpWindow = window;
        window->homeURL = QUrl::fromLocalFile(startPagePath(language));
        window->gotoHome();
    }
    g_helpWindow->show();
    g_helpWindow->raise();
    g_helpWindow->activateWindow();
}

} // namespace Guidepost
