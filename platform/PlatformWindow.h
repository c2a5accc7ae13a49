#pragma once

#include "platform/ControlLookup.h"
#include "platform/DesignedWindow.h"
#include "platform/HandlerTable.h"

#include <QMainWindow>

// Base of every window of the program: it joins the front-to-back window list, carries menu
// handlers registered by item name, takes part in the menu-enabling pass and lets a subclass
// refuse a close request. Every window is entered by the one sequence of DesignedWindow, its
// content area being the window's central widget.
class PlatformWindow : public QMainWindow, public DesignedWindow {
    Q_OBJECT
public:
    explicit PlatformWindow(QWidget* parent = nullptr);
    ~PlatformWindow() override;

    HandlerTable& menuHandlers() { return m_handlers; }
    const HandlerTable& menuHandlers() const { return m_handlers; }

    // Document windows are listed in the Window menu; dialogs are not.
    virtual bool isDocumentWindow() const { return true; }
    // Converter windows and scrapboards keep the application alive off macOS.
    virtual bool keepsApplicationRunning() const { return false; }

    // Menu-enabling pass: enable the items this window answers in its current state.
    virtual void enableMenuItems() {}

    // The window's control of that name, as its kind; raises when it is missing or of another kind.
    template <typename T> T* control(const QString& name) const {
        return findControl<T>(this, name);
    }

    // Puts the shared menus on this window's own menu bar (off macOS every main window has one).
    void installSharedMenuBar();

protected:
    void placeSurface(ControlSurface* surface) override;

    // Close request: return true to refuse it. appQuitting is true while the application quits.
    virtual bool cancelClose(bool appQuitting);
    // The window is closing for good.
    virtual void windowClosed() {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    HandlerTable m_handlers;
};
