#pragma once

#include "platform/PlatformWindow.h"

class QTextBrowser;

// The help window: one for the whole run, hidden rather than closed while the application runs.
class GuidepostWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit GuidepostWindow(QWidget* parent = nullptr);
    void setHomePage(const QString& path);
    QTextBrowser* HelpViewer() const { return m_viewer; }

protected:
    bool cancelClose(bool appQuitting) override;

private:
    QTextBrowser* m_viewer;
};

namespace Guidepost {

void openGuidepost(const QString& language);
GuidepostWindow* helpWindow();

} // namespace Guidepost
