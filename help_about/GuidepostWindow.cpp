#include "help_about/GuidepostWindow.h"

#include "help_about/GuidepostToolbar.h"
#include "help_about/HelpBrowser.h"

#include <QAction>

GuidepostWindow::GuidepostWindow(QWidget* parent) : PlatformWindow(parent) {
    enter();
}

void GuidepostWindow::HelpViewerToolbarInstance_Action(GuidepostToolbar* toolbar, QAction* item) {
    if (!toolbar || !item)
        return;
    auto* window = qobject_cast<GuidepostWindow*>(toolbar->window());
    if (!window)
        return;
    // Items are told apart by caption alone; the items without a command match none.
    const QString caption = item->text();
    if (caption == QLatin1String("Home"))
        window->gotoHome();
    else if (caption == QLatin1String("Back"))
        window->goBack();
    else if (caption == QLatin1String("Forward"))
        window->goForward();
    else if (caption == QLatin1String("Down"))
        window->sizeDown();
    else if (caption == QLatin1String("Up"))
        window->sizeUp();
}

void GuidepostWindow::gotoHome() {
    HelpBrowser* viewer = HelpViewer();
    // Home reads the start page from its file again, also when it is already shown.
    if (viewer->source() == homeURL)
        viewer->reload();
    else
        viewer->setSource(homeURL);
}

void GuidepostWindow::goBack() {
    HelpViewer()->backward();
}

void GuidepostWindow::goForward() {
    HelpViewer()->forward();
}

void GuidepostWindow::sizeUp() {
    HelpViewer()->zoomTextIn();
}

void GuidepostWindow::sizeDown() {
    HelpViewer()->zoomTextOut();
}

bool GuidepostWindow::cancelClose(bool appQuitting) {
    if (appQuitting)
        return false;
    hide();
    return true;
}
