#pragma once

#include "platform/HandlerTable.h"
#include "platform/SharedMenuBar.h"
#include "platform/WindowList.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>

class PlatformWindow;
class QMenuBar;
class QKeyEvent;

// Stands in for the application object of a desktop framework: menu commands routed by item
// name, the menu-enabling pass, the window list, the quitting flag and the last-resort handler.
// The program's App derives from it; there is one per run.
class PlatformApplication : public QObject {
    Q_OBJECT
public:
    PlatformApplication();
    ~PlatformApplication() override;

    static PlatformApplication* instance();

    HandlerTable& menuHandlers() { return m_handlers; }
    WindowList& windows() { return m_windows; }

    void setSharedMenuBar(SharedMenuBar* bar);
    SharedMenuBar* sharedMenuBar() const { return m_menuBar; }
    QList<QMenu*> sharedMenus() const;

    // Offers a command to the focused control, the front window and the application, in that
    // order; the first owner whose handler returns true stops it. Where nobody registered a
    // handler, the standard behaviour applies (text editing, Close, Quit).
    void dispatch(const QString& itemName);
    // Whether choosing the item would reach any handler or standard behaviour now.
    bool canHandle(const QString& itemName) const;

    // The control a menu command is meant for: the focus widget, or the one that had the focus
    // before the menu bar took it.
    QWidget* focusedControl() const;

    // The frontmost visible window of ours, or null.
    PlatformWindow* frontWindow() const;

    // One menu-enabling pass, now; and a coalesced one soon.
    void runMenuEnabling();
    void requestMenuUpdate();

    // Quitting asks the application first, then closes every window and leaves the event loop.
    void requestQuit();
    bool isQuitting() const { return m_quitting; }

    void handleUnhandledException(const QString& message);

    // Ends the event loop; tests replace it so nothing exits under them.
    void setExitHook(std::function<void(int)> hook) { m_exit = std::move(hook); }
    void exitApplication(int code);

    // Called by a window whose close was accepted.
    void windowWillClose(PlatformWindow* window);

    // A paste found that the program holding the copied text did not hand it over.
    virtual void pasteFailed(const QString& reason) { Q_UNUSED(reason); }

protected:
    virtual void enableMenuItems() {}
    // Return true to cancel the quit.
    virtual bool cancelQuit() { return false; }
    virtual void unhandledException(const QString& message);
    // A document handed over by the system.
    virtual void openDocument(const QString& path) { Q_UNUSED(path); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an item's standard behaviour would do now; None where it has none.
    struct StandardCommand {
        enum Kind { None, Quit, CloseFront, TextEdit } kind = None;
        QWidget* target = nullptr;  // the front window, or the focused text widget
        const char* slot = nullptr; // the text widget's
    };
    StandardCommand standardCommand(const QString& itemName) const;
    void runStandardCommand(const StandardCommand& command);
    bool isDisabledItemKey(const QKeyEvent* key) const;
    // A paste by key or by middle click into an editable text widget: true when it is taken
    // here, so that the widget never sees it.
    bool takenPaste(QObject* watched, QEvent* event);
    // While work runs in the background: whether the event is held back (keys, kept to be
    // typed again once it ends) or refused (clicks, drops).
    bool holdDuringWork(QObject* watched, QEvent* event);
    // Where a key held for window goes now: its control that has the keys (the focused control
    // when window is null or gone).
    QWidget* keysTarget(QWidget* window) const;
    // A key typed during the work, typed again now in window.
    void retypeKey(QWidget* window, const QKeyEvent& typed);

    HandlerTable m_handlers;
    WindowList m_windows;
    QPointer<SharedMenuBar> m_menuBar;
    QPointer<QWidget> m_lastControl;
    QMenuBar* m_globalBar = nullptr;
    bool m_quitting = false;
    bool m_inFatal = false;
    bool m_updatePending = false;
    std::function<void(int)> m_exit;
};
