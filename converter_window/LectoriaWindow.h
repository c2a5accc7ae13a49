#pragma once

#include "platform/PlatformWindow.h"

// The converter window: scripture pasted in, clean text out.
class LectoriaWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit LectoriaWindow(qint64 number, QWidget* parent = nullptr);

    bool keepsApplicationRunning() const override { return true; }

    bool _FileClose_Action();

private:
    void AddMenuHandlers();
};
