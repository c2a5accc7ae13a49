#pragma once

#include "platform/PlatformWindow.h"

// The About window: one instance, hidden rather than closed while the application runs.
class AboutWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

protected:
    bool cancelClose(bool appQuitting) override;
};
