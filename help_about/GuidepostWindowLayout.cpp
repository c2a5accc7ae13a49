// The help window's frame: its window properties, the creation of its view and toolbar from the
// design table with the binding of their events and of the view's Edit commands, and the
// accessors of both.

#include "help_about/GuidepostWindow.h"
#include "help_about/GuidepostWindowDesign.h"
#include "platform/MenuItems.h"

#include "help_about/GuidepostToolbar.h"
#include "help_about/HelpBrowser.h"
#include "platform/ControlHooks.h"
#include "platform/ControlSurface.h"
#include "platform/Guard.h"

#include <QAction>
#include <QLayout>

using WindowDesign::Kind;

const WindowDesign::Window& GuidepostWindow::design() const {
    return GuidepostWindowDesign::design();
}

void GuidepostWindow::Layout() {
    setWindowTitle(design().title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The application's menus serve while the help window is in front; off macOS that means
    // the window carries them itself.
    installSharedMenuBar();
}

QObject* GuidepostWindow::makeControl(const WindowDesign::Control& row) {
    switch (row.kind) {
    case Kind::HTMLViewer:
        return new HelpBrowser();
    case Kind::Toolbar: {
        auto* toolbar = new GuidepostToolbar(this);
        addToolBar(Qt::TopToolBarArea, toolbar);
        return toolbar;
    }
    default:
        return nullptr;
    }
}

void GuidepostWindow::bindEvents(QObject* control) {
    const QString name = control->objectName();
    if (name == QLatin1String("HelpViewer")) {
        auto* viewer = controlAs<HelpBrowser>(control);
        // The view answers these Edit commands itself while it has the focus; every other
        // command goes on to the application as it does everywhere.
        HandlerTable& handlers = ControlHooks::of(viewer)->menuHandlers();
        handlers.addHandler(MenuItems::EditClear, [viewer] { return viewer->clearCommand(); });
        handlers.addHandler(MenuItems::EditCopy, [viewer] { return viewer->copyCommand(); });
        handlers.addHandler(MenuItems::EditCut, [viewer] { return viewer->cutCommand(); });
        handlers.addHandler(MenuItems::EditPaste, [viewer] { return viewer->pasteCommand(); });
        handlers.addHandler(MenuItems::EditSelectAll,
                            [viewer] { return viewer->selectAllCommand(); });
    } else if (name == QLatin1String("HelpViewerToolbarInstance")) {
        auto* toolbar = controlAs<GuidepostToolbar>(control);
        connect(toolbar, &GuidepostToolbar::itemPressed, this,
                [this](GuidepostToolbar* bar, QAction* item) {
                    Guard::run([&] { HelpViewerToolbarInstance_Action(bar, item); });
                });
    }
}

void GuidepostWindow::Event_Open() {
    HelpViewer()->setFocus();
    // The content size can only be measured once the menu bar and toolbar are in place.
    setContentSize(design().designSize);
}

void GuidepostWindow::setContentSize(const QSize& size) {
    // The menu bar and the toolbar come on top of the content area; measure what they take.
    resize(size);
    layout()->activate();
    const QWidget* content = centralWidget();
    resize(size + (size - content->size()));
    layout()->activate();
}

// clang-format off
HelpBrowser* GuidepostWindow::HelpViewer() const { return control<HelpBrowser>("HelpViewer"); }
GuidepostToolbar* GuidepostWindow::HelpViewerToolbarInstance() const { return control<GuidepostToolbar>("HelpViewerToolbarInstance"); }
// clang-format on
