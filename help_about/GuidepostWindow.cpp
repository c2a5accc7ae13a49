#include "help_about/GuidepostWindow.h"

#include "help_about/GuidepostToolbar.h"
#include "help_about/HelpBrowser.h"
#include "platform/ControlHooks.h"
#include "platform/Guard.h"

#include <QAction>
#include <QLayout>

GuidepostWindow::GuidepostWindow(QWidget* parent) : PlatformWindow(parent) {
    Layout();
    CreateControls();
    // The content size can only be measured once the menu bar and toolbar are in place.
    setContentSize(designContentSize());
}

void GuidepostWindow::Layout() {
    setWindowTitle(QString());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The application's menus serve while the help window is in front; off macOS that means
    // the window carries them itself.
    installSharedMenuBar();
}

void GuidepostWindow::CreateControls() {
    _CreateControls0();
}

void GuidepostWindow::_CreateControls0() {
    auto* viewer = new HelpBrowser(this);
    viewer->setObjectName(QStringLiteral("HelpViewer"));
    viewer->setAccessibleName(QStringLiteral("Help"));
    viewer->setMinimumSize(64, 64);
    viewer->setMaximumSize(32000, 32000);
    setCentralWidget(viewer);
    viewer->setFocus();

    // The view answers these Edit commands itself while it has the focus; every other command
    // goes on to the application as it does everywhere.
    HandlerTable& handlers = ControlHooks::of(viewer)->menuHandlers();
    handlers.addHandler(QStringLiteral("EditClear"), [viewer] { return viewer->clearCommand(); });
    handlers.addHandler(QStringLiteral("EditCopy"), [viewer] { return viewer->copyCommand(); });
    handlers.addHandler(QStringLiteral("EditCut"), [viewer] { return viewer->cutCommand(); });
    handlers.addHandler(QStringLiteral("EditPaste"), [viewer] { return viewer->pasteCommand(); });
    handlers.addHandler(QStringLiteral("EditSelectAll"),
                        [viewer] { return viewer->selectAllCommand(); });

    auto* toolbar = new GuidepostToolbar(this);
    toolbar->setObjectName(QStringLiteral("HelpViewerToolbarInstance"));
    addToolBar(Qt::TopToolBarArea, toolbar);
    connect(toolbar, &GuidepostToolbar::itemPressed, this,
            [this](GuidepostToolbar* bar, QAction* item) {
                Guard::run([&] { HelpViewerToolbarInstance_Action(bar, item); });
            });
}

void GuidepostWindow::setContentSize(const QSize& size) {
    resize(size);
    layout()->activate();
    const QWidget* content = centralWidget();
    resize(size + (size - content->size()));
    layout()->activate();
}

HelpBrowser* GuidepostWindow::HelpViewer() const {
    return control<HelpBrowser>(QStringLiteral("HelpViewer"));
}

GuidepostToolbar* GuidepostWindow::HelpViewerToolbarInstance() const {
    return control<GuidepostToolbar>(QStringLiteral("HelpViewerToolbarInstance"));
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
