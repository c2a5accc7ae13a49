#include "help_about/AboutWindow.h"

#include "core/NamedPictures.h"
#include "platform/PlatformApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {
// Shown where the splash picture is missing, so the light version text stays readable.
const QColor missingBackdropColour(0x1b, 0x26, 0x45);
} // namespace

AboutWindow::AboutWindow(QWidget* parent) : AboutWindow(false, parent) {}

AboutWindow::AboutWindow(bool autoClose, QWidget* parent)
    : PlatformWindow(parent), m_autoClose(autoClose) {
    enter();
}

void AboutWindow::Constructor() {
    // Armed once the window is built, so it closes 3000 ms after that.
    if (m_autoClose)
        CloseTimer()->start();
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
