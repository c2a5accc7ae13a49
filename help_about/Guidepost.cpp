#include "help_about/Guidepost.h"

#include "platform/ResourcesFolder.h"

#include <QDir>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

GuidepostWindow::GuidepostWindow(QWidget* parent)
    : PlatformWindow(parent), m_viewer(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Lectoria Help"));
    m_viewer->setObjectName(QStringLiteral("HelpViewer"));
    setCentralWidget(m_viewer);
    resize(640, 560);
}

void GuidepostWindow::setHomePage(const QString& path) {
    m_viewer->setSource(QUrl::fromLocalFile(path));
}

bool GuidepostWindow::cancelClose(bool appQuitting) {
    if (appQuitting)
        return false;
    hide();
    return true;
}

namespace Guidepost {

namespace {
QPointer<GuidepostWindow> g_window;
}

GuidepostWindow* helpWindow() {
    return g_window;
}

void openGuidepost(const QString& language) {
    if (!g_window) {
        g_window = new GuidepostWindow();
        const QString home = QDir(ResourcesFolder::path())
                                 .filePath(QStringLiteral("Help/%1/index.html").arg(language));
        g_window->setHomePage(home);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

} // namespace Guidepost
