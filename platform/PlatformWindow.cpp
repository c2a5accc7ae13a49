#include "platform/PlatformWindow.h"

#include "platform/BackgroundWork.h"
#include "platform/Guard.h"
#include "platform/PlatformApplication.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>

PlatformWindow::PlatformWindow(QWidget* parent) : QMainWindow(parent), DesignedWindow(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* app = PlatformApplication::instance())
        app->windows().add(this);
}

PlatformWindow::~PlatformWindow() = default;

void PlatformWindow::installSharedMenuBar() {
    auto* app = PlatformApplication::instance();
    if (!app)
        return;
    auto* bar = new QMenuBar(this);
    for (QMenu* menu : app->sharedMenus())
        bar->addMenu(menu);
    setMenuBar(bar);
}

void PlatformWindow::placeSurface(ControlSurface* surface) {
    // The design size is the content area's: the menu bar, where a window carries its own, and
    // any toolbar come on top of it.
    setCentralWidget(surface);
}

bool PlatformWindow::cancelClose(bool) {
    return false;
}

void PlatformWindow::closeEvent(QCloseEvent* event) {
    // While work in the background is being waited for, no window closes: the work may be
    // reading or writing this very window's document. The request (the desktop's, a timer's)
    // waits with the keys and commands, and is made again after them.
    if (BackgroundWork::holdsInput()) {
        event->ignore();
        BackgroundWork::afterWork([window = QPointer<PlatformWindow>(this)] {
            if (window)
                window->close();
        });
        return;
    }
    auto* app = PlatformApplication::instance();
    const bool quitting = app && app->isQuitting();
    bool refuse = false;
    Guard::run([&] { refuse = cancelClose(quitting); });
    if (refuse) {
        event->ignore();
        return;
    }
    Guard::run([&] { windowClosed(); });
    event->accept();
    if (app)
        app->windowWillClose(this);
}

void PlatformWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (auto* app = PlatformApplication::instance()) {
        app->windows().moveToFront(this);
        app->requestMenuUpdate();
    }
}

bool PlatformWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (auto* app = PlatformApplication::instance()) {
            app->windows().moveToFront(this);
            app->requestMenuUpdate();
        }
    }
    return QMainWindow::event(event);
}
