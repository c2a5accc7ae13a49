#pragma once

#include "platform/PlatformWindow.h"

#include <QUrl>

class GuidepostToolbar;
class HelpBrowser;
class QAction;

// The help window: an HTML view of the help pages under a toolbar for the start page, history
// and text size. There is one for the whole run; closing it hides it while the application runs.
// Controls: Layout in GuidepostWindow.cpp, the toolbar in GuidepostToolbar.cpp; the help view's
// Edit commands are registered there too.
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

    // The size of the area the view covers when the window is built.
    static QSize designContentSize() { return QSize(680, 478); }

protected:
    bool cancelClose(bool appQuitting) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void setContentSize(const QSize& size);
};
