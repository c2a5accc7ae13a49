#include "help_about/AboutWindow.h"

#include "core/NamedPictures.h"
#include "platform/Guard.h"
#include "platform/PlatformApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {
// Shown where the splash picture is missing, so the light version text stays readable.
const QColor missingBackdropColour(0x1b, 0x26, 0x45);
const QColor versionColour(0xE9, 0xEE, 0xF4);
} // namespace

AboutWindow::AboutWindow(QWidget* parent) : PlatformWindow(parent) {
    Layout();
    CreateControls();
    // The controls open before the window does.
    VersionNumber_Open(VersionNumber());
    Event_Open();
}

AboutWindow::AboutWindow(bool autoClose, QWidget* parent) : AboutWindow(parent) {
    if (autoClose)
        CloseTimer()->start();
}

void AboutWindow::Layout() {
    m_backdrop = SplashScreen();
    setWindowTitle(QStringLiteral("About Lectoria"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Not resizable: the window keeps the size it is given.
    setFixedSize(designContentSize());
    installSharedShortcuts();
}

void AboutWindow::installSharedShortcuts() {
    // The window carries no menu bar, so that it keeps its picture's size; the application's
    // menu items still answer their keys while it is in front.
    auto* app = PlatformApplication::instance();
    if (!app || !app->sharedMenuBar())
        return;
    for (QAction* item : app->sharedMenuBar()->allItems())
        if (!item->isSeparator() && !item->shortcut().isEmpty())
            addAction(item);
}

void AboutWindow::CreateControls() {
    _CreateControls0();
}

void AboutWindow::_CreateControls0() {
    // The content area itself draws nothing, so the backdrop shows through it.
    auto* content = new QWidget(this);
    setCentralWidget(content);

    auto* canvas = new QWidget(content);
    canvas->setObjectName(QStringLiteral("DisplayCanvas"));
    canvas->setGeometry(0, 0, 602, 344);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setAutoFillBackground(false);

    auto* label = new QLabel(QStringLiteral("Version x.x"), canvas);
    label->setObjectName(QStringLiteral("VersionNumber"));
    label->setGeometry(45, 95, 221, 20);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(false);
    // The same colour whether or not the window is active.
    QPalette palette = label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, versionColour);
    label->setPalette(palette);

    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("CloseTimer"));
    timer->setInterval(3000);
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the window shows for the full period.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this,
            [this, timer] { Guard::run([&] { CloseTimer_Action(timer); }); });
}

QWidget* AboutWindow::DisplayCanvas() const {
    return control<QWidget>(QStringLiteral("DisplayCanvas"));
}

QLabel* AboutWindow::VersionNumber() const {
    return control<QLabel>(QStringLiteral("VersionNumber"));
}

QTimer* AboutWindow::CloseTimer() const {
    return control<QTimer>(QStringLiteral("CloseTimer"));
}

QString AboutWindow::versionText() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(LECTORIA_VERSION) : version;
}

void AboutWindow::VersionNumber_Open(QLabel* label) {
    label->setText(QStringLiteral("Version ") + versionText());
}

void AboutWindow::Event_Open() {
    // The picture's size in points: a double-resolution picture has twice as many pixels.
    const QSize pictureSize = SplashScreen().deviceIndependentSize().toSize();
    // Without the picture the window keeps its design size rather than shrinking to nothing.
    if (!pictureSize.isEmpty())
        setFixedSize(pictureSize);
}

void AboutWindow::CloseTimer_Action(QTimer*) {
    close();
}

bool AboutWindow::cancelClose(bool appQuitting) {
    if (appQuitting)
        return false;
    hide();
    return true;
}

void AboutWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint origin = centralWidget() ? centralWidget()->pos() : QPoint();
    if (m_backdrop.isNull())
        painter.fillRect(rect(), missingBackdropColour);
    else
        painter.drawPixmap(origin, m_backdrop);
}
