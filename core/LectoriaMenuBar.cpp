/*
 * Builds the program's shared menu bar. The constructor runs the five builders in the order File,
 * Edit, Scrap, Window, Help, and each appends one menu and then its items under names from
 * MenuItems. A single instance lives in a file-local pointer: sharedLectoriaMenuBar makes it on
 * its first call, and resetSharedLectoriaMenuBar destroys it. The accessors at the end don't touch
 * that instance. They ask the application object for its own menu bar and look an item up by name
 * there, so they need an application with a menu bar and throw std::logic_error without one.
 */
#include "core/LectoriaMenuBar.h"

#include "platform/MenuItems.h"
#include "platform/PlatformApplication.h"

#include <memory>
#include <stdexcept>

namespace {
// Unless it is reset first, the instance is destroyed with the program's other statics at exit.
std::unique_ptr<LectoriaMenuBar> g_instance;

QAction* appItem(QLatin1StringView name) {
    auto* app = PlatformApplication::instance();
    if (!app)
        throw std::logic_error("no application object");
    SharedMenuBar* bar = app->sharedMenuBar();
    if (!bar)
        throw std::logic_error("no menu bar");
    // The item comes from the application's menu bar, not from g_instance, so these lookups work
    // only once that bar exists.
    return bar->findItem(name);
}
} // namespace

LectoriaMenuBar::LectoriaMenuBar() {
    // The builders run in this order, and each menu is appended after the one before it.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

void LectoriaMenuBar::Untitled0() {
    const QString m = MenuItems::FileMenu;
    appendMenu(m, QStringLiteral("&File"));
    appendItem(m, MenuItems::FileNewLectoriaWindow, "N&ew Lectoria Window", "Cmd+Shift+N", true);
    appendItem(m, MenuItems::FileNewScrapWindow, "&New Scrap Window", "Cmd+N", true);
    appendItem(m, MenuItems::FileOpen, "&Open...", "Cmd+O", true);
    appendItem(m, MenuItems::UntitledSeparator, "-", "", true);
    appendItem(m, MenuItems::FileClose, "&Close", "Cmd+W", true);
    appendItem(m, MenuItems::FileCloseAll, "Cl&ose All", "", true);
    appendItem(m, MenuItems::UntitledItem, "-", "", true);
    // Save, together with Delete, Clear, Clear All, Clear Target and Add Scrap, is one of the few
    // items given false for the last flag; every other item is given true.
    appendItem(m, MenuItems::FileSave, "&Save", "Cmd+S", false);
    appendItem(m, MenuItems::FileSaveAs, "Save &As...", "Cmd+Shift+S", true);
    appendItem(m, MenuItems::FileRevert, "&Revert", "", true);
    appendItem(m, MenuItems::UntitledItem, "-", "", true);
    // The Preferences, Quit and About roles let Qt move these items into the application menu on
    // macOS.
    appendItem(m, MenuItems::FilePreferences, "&Preferences", "", true, QAction::PreferencesRole);
    appendItem(m, MenuItems::FileQuit, "Quit", "Cmd+Q", true, QAction::QuitRole);
}

void LectoriaMenuBar::Untitled1() {
    const QString m = MenuItems::EditMenu;
    appendMenu(m, QStringLiteral("&Edit"));
    appendItem(m, MenuItems::EditUndo, "&Undo", "Cmd+Z", true);
    appendItem(m, MenuItems::UntitledMenu1, "-", "", true);
    appendItem(m, MenuItems::EditCut, "Cu&t", "Cmd+X", true);
    appendItem(m, MenuItems::EditCopy, "&Copy", "Cmd+C", true);
    appendItem(m, MenuItems::EditPaste, "&Paste", "Cmd+V", true);
    appendItem(m, MenuItems::EditClear, "&Delete", "", false);
    appendItem(m, MenuItems::UntitledMenu0, "-", "", true);
    appendItem(m, MenuItems::EditClearField, "Cl&ear", "Cmd+B", false);
    appendItem(m, MenuItems::EditClearAll, "Cl&ear All", "Cmd+Shift+B", false);
    appendItem(m, MenuItems::UntitledItem, "-", "", true);
    appendItem(m, MenuItems::EditSelectAll, "Select &All", "Cmd+A", true);
}

void LectoriaMenuBar::Untitled2() {
    const QString m = MenuItems::ScrapMenu;
    appendMenu(m, QStringLiteral("&Scrap"));
    appendItem(m, MenuItems::ScrapMakeTarget, "&Make Target", "Cmd+T", true);
    appendItem(m, MenuItems::ScrapClearTarget, "&Clear Target", "Cmd+Shift+T", false);
    appendItem(m, MenuItems::UntitledSeparator1, "-", "", true);
    appendItem(m, MenuItems::ScrapAddScrap, "&Add Scrap", "Cmd+M", false);
}

void LectoriaMenuBar::Untitled3() {
    // The Window menu gets no items here; WindowMenu() finds it by this name.
    appendMenu(MenuItems::WindowMenu, QStringLiteral("Window"));
}

void LectoriaMenuBar::Untitled4() {
    const QString m = MenuItems::HelpMenu;
    appendMenu(m, QStringLiteral("&Help"));
    appendItem(m, MenuItems::HelpGoToBibleGateway, "&Go To BibleGateway", "Cmd+G", true);
    appendItem(m, MenuItems::HelpAboutLectoria, "&About Lectoria", "", true, QAction::AboutRole);
    appendItem(m, MenuItems::HelpLectoriaHelp, "Lectoria Help", "Cmd+H", true);
}

LectoriaMenuBar* sharedLectoriaMenuBar() {
    if (!g_instance)
        g_instance = std::make_unique<LectoriaMenuBar>(); // kept only once fully built
    return g_instance.get();
}

void resetSharedLectoriaMenuBar() {
    // Destroys the bar now; the next sharedLectoriaMenuBar call builds a new one from scratch.
    g_instance.reset();
}

QAction* WindowMenu() {
    // This looks up the menu's own name, the one Untitled3 passes to appendMenu, rather than an
    // item inside it.
    return appItem(MenuItems::WindowMenu);
}
QAction* ScrapClearTarget() {
    return appItem(MenuItems::ScrapClearTarget);
}
QAction* EditClearAll() {
    return appItem(MenuItems::EditClearAll);
}
QAction* EditClear() {
    return appItem(MenuItems::EditClear);
}
QAction* FileSave() {
    // Each of these accessors is one name lookup, made afresh on every call, so a reset or rebuilt
    // bar is always the one that answers.
    return appItem(MenuItems::FileSave);
}
QAction* EditCopy() {
    return appItem(MenuItems::EditCopy);
}
