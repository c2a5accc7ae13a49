#pragma once

#include "platform/PlatformWindow.h"

#include <QUrl>

class GuidepostToolbar;
class HelpBrowser;
class QAction;

// The help window: an HTML view of the help pages under a toolbar for the start page, history
// and text size. There is one for the whole run; closing it hides it while the application runs.
// Controls: the design table in GuidepostWindowDesign.cpp, built and wired in
// GuidepostWindowLayout.cpp, where the help view's Edit commands are registered too; the
// toolbar's items in GuidepostToolbar.cpp.
class GuidepostWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit GuidepostWindow(QWidget* parent = nullptr);

    // The start page, a local file; set once by the module that opens the window.
    QUrl homeURL;

    HelpBrowser* HelpViewer() const;
    GuidepostToolbar* HelpViewerToolbarInstance() const;

    // A toolbar press: the item's caption decides what happens.
    void HelpViewerToolbarInstance_Action(GuidepostToolbar* toolbar, QAction* item);

    void gotoHome();
    void goBack();
    void goForward();
    void sizeUp();
    void sizeDown();

protected:
    // The steps of entering the window (DesignedWindow), in the order they run.
    const WindowDesign::Window& design() const override;
    void Layout() override;
    QObject* makeControl(const WindowDesign::Control& row) override;
    void bindEvents(QObject* control) override;
    void Event_Open() override;

    bool cancelClose(bool appQuitting) override;

private:
    void setContentSize(const QSize& size);
};
