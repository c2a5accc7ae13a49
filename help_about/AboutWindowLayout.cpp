// The About window's frame: its window properties and backdrop, the creation of its canvas,
// version label and close timer from the design table with the binding of their events, and the
// accessors of the three.

#include "help_about/AboutWindow.h"
#include "help_about/AboutWindowDesign.h"

#include "core/NamedPictures.h"
#include "platform/ControlSurface.h"
#include "platform/Guard.h"

#include <QLabel>
#include <QTimer>

using WindowDesign::Kind;

const WindowDesign::Window& AboutWindow::design() const {
    return AboutWindowDesign::design();
}

void AboutWindow::Layout() {
    // The content area draws nothing, so the backdrop shows through it.
    m_backdrop = SplashScreen();
    setWindowTitle(design().title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Not resizable: the window keeps the size it is given.
    setFixedSize(design().designSize);
    installSharedShortcuts();
}

namespace {
const QColor versionColour(0xE9, 0xEE, 0xF4);

// The About window's settings on top of the common kinds.
QObject* makeAboutControl(const WindowDesign::Control& design) {
    switch (design.kind) {
    case Kind::Label: {
        // Light bold text straight on the picture, the same whether or not the window is active.
        auto* label = WindowDesign::makeCommonAs<QLabel>(design);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAutoFillBackground(false);
        QPalette palette = label->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, versionColour);
        label->setPalette(palette);
        return label;
    }
    case Kind::Timer: {
        auto* timer = WindowDesign::makeCommonAs<QTimer>(design);
        timer->setInterval(3000);
        timer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the window shows for the full period.
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    }
    default:
        return nullptr;
    }
}
} // namespace

QObject* AboutWindow::makeControl(const WindowDesign::Control& row) {
    return makeAboutControl(row);
}

void AboutWindow::bindEvents(QObject* control) {
    // The canvas has no handler; the label has only its opening (openControls).
    if (control->objectName() == QLatin1String("CloseTimer")) {
        auto* timer = controlAs<QTimer>(control);
        connect(timer, &QTimer::timeout, this,
                [this, timer] { Guard::run([&] { CloseTimer_Action(timer); }); });
    }
}

void AboutWindow::openControls() {
    VersionNumber_Open(VersionNumber());
}

// clang-format off
QWidget* AboutWindow::DisplayCanvas() const { return control<QWidget>("DisplayCanvas"); }
QLabel* AboutWindow::VersionNumber() const { return control<QLabel>("VersionNumber"); }
QTimer* AboutWindow::CloseTimer() const { return control<QTimer>("CloseTimer"); }
// clang-format on
