#include "scrapboard/ScrapboardWindow.h"

#include "core/App.h"
#include "core/FileError.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "core/LectoriaMenuBar.h"

#include <QFileInfo>

ScrapboardWindow::ScrapboardWindow(qint64 number, QWidget* parent) : PlatformWindow(parent) {
    windowTitle_ = QStringLiteral("Untitled %1").arg(number);
    setUp();
}

// Throws when the file cannot be read, so no window is ever bound to a file it never read.
ScrapboardWindow::ScrapboardWindow(const QString& path, QWidget* parent)
    : PlatformWindow(parent), m_document(path) {
    windowTitle_ = KwString::getPrefix(QFileInfo(path).fileName());
    setUp();
}

void ScrapboardWindow::setUp() {
    installSharedMenuBar();
    resize(600, 400);
    refreshTitle();
    menuHandlers().addHandler(QStringLiteral("ScrapMakeTarget"),
                              [this] { return _ScrapMakeTarget_Action(); });
}

void ScrapboardWindow::refreshTitle() {
    setWindowTitle(m_target ? windowTitle_ + QStringLiteral(" (Target)") : windowTitle_);
}

void ScrapboardWindow::makeTarget(bool flag) {
    if (flag == m_target)
        return;
    m_target = flag;
    refreshTitle();
}

void ScrapboardWindow::addScrap(const QString& citation, const QString& text) {
    m_document.addScrap(citation, text);
    m_dirty = true;
}

bool ScrapboardWindow::_ScrapMakeTarget_Action() {
    if (App* app = theApp())
        app->setTargetScrapWindow(this);
    return false;
}

void ScrapboardWindow::enableMenuItems() {
    FileSave()->setEnabled(m_dirty);
    EditClearAll()->setEnabled(m_document.getScrapCount() > 0);
}

bool ScrapboardWindow::cancelClose(bool appQuitting) {
    if (appQuitting || !m_dirty)
        return false;
    return !KwDialogs::showChoice(QStringLiteral("There are unsaved changes."),
                                  QStringLiteral("Are you sure you want to close the window?"),
                                  QStringLiteral("Close"));
}

void ScrapboardWindow::windowClosed() {
    if (App* app = theApp(); app && app->getTargetScrapWindow() == this)
        app->setTargetScrapWindow(nullptr);
}
