#pragma once

#include "platform/SharedMenuBar.h"

// The program's five menus and 31 items, built once and shared by every window.
class LectoriaMenuBar : public SharedMenuBar {
    Q_OBJECT
public:
    LectoriaMenuBar();

    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Scrap
    void Untitled3(); // Window
    void Untitled4(); // Help
};

// The shared instance, built on first use.
LectoriaMenuBar* sharedLectoriaMenuBar();
// Drops the shared instance (tests build a fresh application per case).
void resetSharedLectoriaMenuBar();

// The items that the application object and the scrapboard reach without a menu bar of their
// own; each looks the name up in the application's menu bar. Throws when there is none.
QAction* WindowMenu();
QAction* ScrapClearTarget();
QAction* EditClearAll();
QAction* EditClear();
QAction* FileSave();
QAction* EditCopy();
