#include "core/LectoriaMenuBar.h"

#include "platform/PlatformApplication.h"

#include <memory>
#include <stdexcept>

namespace {
std::unique_ptr<LectoriaMenuBar> g_instance;

QAction* appItem(const char* name) {
    auto* app = PlatformApplication::instance();
    if (!app)
        throw std::logic_error("no application object");
    SharedMenuBar* bar = app->sharedMenuBar();
    if (!bar)
        throw std::logic_error("no menu bar");
    return bar->findItem(QLatin1String(name));
}
} // namespace

LectoriaMenuBar::LectoriaMenuBar() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

void LectoriaMenuBar::Untitled0() {
    const QString m = QStringLiteral("FileMenu");
    appendMenu(m, QStringLiteral("&File"));
    appendItem(m, "FileNewLectoriaWindow", "N&ew Lectoria Window", "Cmd+Shift+N", true);
    appendItem(m, "FileNewScrapWindow", "&New Scrap Window", "Cmd+N", true);
    appendItem(m, "FileOpen", "&Open...", "Cmd+O", true);
    appendItem(m, "UntitledSeparator", "-", "", true);
    appendItem(m, "FileClose", "&Close", "Cmd+W", true);
    appendItem(m, "FileCloseAll", "Cl&ose All", "", true);
    appendItem(m, "UntitledItem", "-", "", true);
    appendItem(m, "FileSave", "&Save", "Cmd+S", false);
    appendItem(m, "FileSaveAs", "Save &As...", "Cmd+Shift+S", true);
    appendItem(m, "FileRevert", "&Revert", "", true);
    appendItem(m, "UntitledItem", "-", "", true);
    appendItem(m, "FilePreferences", "&Preferences", "", true, QAction::PreferencesRole);
    appendItem(m, "FileQuit", "Quit", "Cmd+Q", true, QAction::QuitRole);
}

void LectoriaMenuBar::Untitled1() {
    const QString m = QStringLiteral("EditMenu");
    appendMenu(m, QStringLiteral("&Edit"));
    appendItem(m, "EditUndo", "&Undo", "Cmd+Z", true);
    appendItem(m, "UntitledMenu1", "-", "", true);
    appendItem(m, "EditCut", "Cu&t", "Cmd+X", true);
    appendItem(m, "EditCopy", "&Copy", "Cmd+C", true);
    appendItem(m, "EditPaste", "&Paste", "Cmd+V", true);
    appendItem(m, "EditClear", "&Delete", "", false);
    appendItem(m, "UntitledMenu0", "-", "", true);
    appendItem(m, "EditClearField", "Cl&ear", "Cmd+B", false);
    appendItem(m, "EditClearAll", "Cl&ear All", "Cmd+Shift+B", false);
    appendItem(m, "UntitledItem", "-", "", true);
    appendItem(m, "EditSelectAll", "Select &All", "Cmd+A", true);
}

void LectoriaMenuBar::Untitled2() {
    const QString m = QStringLiteral("ScrapMenu");
    appendMenu(m, QStringLiteral("&Scrap"));
    appendItem(m, "ScrapMakeTarget", "&Make Target", "Cmd+T", true);
    appendItem(m, "ScrapClearTarget", "&Clear Target", "Cmd+Shift+T", false);
    appendItem(m, "UntitledSeparator1", "-", "", true);
    appendItem(m, "ScrapAddScrap", "&Add Scrap", "Cmd+M", false);
}

void LectoriaMenuBar::Untitled3() {
    appendMenu(QStringLiteral("WindowMenu"), QStringLiteral("Window"));
}

void LectoriaMenuBar::Untitled4() {
    const QString m = QStringLiteral("HelpMenu");
    appendMenu(m, QStringLiteral("&Help"));
    appendItem(m, "HelpGoToBibleGateway", "&Go To BibleGateway", "Cmd+G", true);
    appendItem(m, "HelpAboutLectoria", "&About Lectoria", "", true, QAction::AboutRole);
    appendItem(m, "HelpLectoriaHelp", "Lectoria Help", "Cmd+H", true);
}

LectoriaMenuBar* sharedLectoriaMenuBar() {
    if (!g_instance)
        g_instance = std::make_unique<LectoriaMenuBar>(); // kept only once fully built
    return g_instance.get();
}

void resetSharedLectoriaMenuBar() {
    g_instance.reset();
}

QAction* WindowMenu() {
    return appItem("WindowMenu");
}
QAction* ScrapClearTarget() {
    return appItem("ScrapClearTarget");
}
QAction* EditClearAll() {
    return appItem("EditClearAll");
}
QAction* EditClear() {
    return appItem("EditClear");
}
QAction* FileSave() {
    return appItem("FileSave");
}
