#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <array>

// The name of every menu and menu item, written once. The menu bar's table, every handler
// registration, the enabling code and the tests use these; a handler registered under any other
// name is refused (see HandlerTable::addHandler).
namespace MenuItems {

inline constexpr QLatin1StringView FileMenu{"FileMenu"};
inline constexpr QLatin1StringView FileNewLectoriaWindow{"FileNewLectoriaWindow"};
inline constexpr QLatin1StringView FileNewScrapWindow{"FileNewScrapWindow"};
inline constexpr QLatin1StringView FileOpen{"FileOpen"};
inline constexpr QLatin1StringView FileClose{"FileClose"};
inline constexpr QLatin1StringView FileCloseAll{"FileCloseAll"};
inline constexpr QLatin1StringView FileSave{"FileSave"};
inline constexpr QLatin1StringView FileSaveAs{"FileSaveAs"};
inline constexpr QLatin1StringView FileRevert{"FileRevert"};
inline constexpr QLatin1StringView FilePreferences{"FilePreferences"};
inline constexpr QLatin1StringView FileQuit{"FileQuit"};

inline constexpr QLatin1StringView EditMenu{"EditMenu"};
inline constexpr QLatin1StringView EditUndo{"EditUndo"};
inline constexpr QLatin1StringView EditCut{"EditCut"};
inline constexpr QLatin1StringView EditCopy{"EditCopy"};
inline constexpr QLatin1StringView EditPaste{"EditPaste"};
inline constexpr QLatin1StringView EditClear{"EditClear"};
inline constexpr QLatin1StringView EditClearField{"EditClearField"};
inline constexpr QLatin1StringView EditClearAll{"EditClearAll"};
inline constexpr QLatin1StringView EditSelectAll{"EditSelectAll"};

inline constexpr QLatin1StringView ScrapMenu{"ScrapMenu"};
inline constexpr QLatin1StringView ScrapMakeTarget{"ScrapMakeTarget"};
inline constexpr QLatin1StringView ScrapClearTarget{"ScrapClearTarget"};
inline constexpr QLatin1StringView ScrapAddScrap{"ScrapAddScrap"};

inline constexpr QLatin1StringView WindowMenu{"WindowMenu"};

inline constexpr QLatin1StringView HelpMenu{"HelpMenu"};
inline constexpr QLatin1StringView HelpGoToBibleGateway{"HelpGoToBibleGateway"};
inline constexpr QLatin1StringView HelpAboutLectoria{"HelpAboutLectoria"};
inline constexpr QLatin1StringView HelpLectoriaHelp{"HelpLectoriaHelp"};

// Separators. "UntitledItem" stands twice in the File menu and once in the Edit menu.
inline constexpr QLatin1StringView UntitledSeparator{"UntitledSeparator"};
inline constexpr QLatin1StringView UntitledSeparator1{"UntitledSeparator1"};
inline constexpr QLatin1StringView UntitledItem{"UntitledItem"};
inline constexpr QLatin1StringView UntitledMenu0{"UntitledMenu0"};
inline constexpr QLatin1StringView UntitledMenu1{"UntitledMenu1"};

// Every item of the bar that runs a command (menus and separators are not commands).
inline constexpr std::array commands{FileNewLectoriaWindow,
                                     FileNewScrapWindow,
                                     FileOpen,
                                     FileClose,
                                     FileCloseAll,
                                     FileSave,
                                     FileSaveAs,
                                     FileRevert,
                                     FilePreferences,
                                     FileQuit,
                                     EditUndo,
                                     EditCut,
                                     EditCopy,
                                     EditPaste,
                                     EditClear,
                                     EditClearField,
                                     EditClearAll,
                                     EditSelectAll,
                                     ScrapMakeTarget,
                                     ScrapClearTarget,
                                     ScrapAddScrap,
                                     HelpGoToBibleGateway,
                                     HelpAboutLectoria,
                                     HelpLectoriaHelp};

// Commands with no entry in the menu bar: they are run by name from code, never chosen.
// The converter's save of its output is reached through its contextual "Save...".
inline constexpr QLatin1StringView FileSaveOutput{"FileSaveOutput"};
inline constexpr std::array offMenu{FileSaveOutput};

inline bool isOffMenu(QStringView name) {
    for (QLatin1StringView item : offMenu)
        if (name == item)
            return true;
    return false;
}

inline bool isCommand(QStringView name) {
    for (QLatin1StringView item : commands)
        if (name == item)
            return true;
    return false;
}

} // namespace MenuItems
