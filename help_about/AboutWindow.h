#pragma once

#include "platform/PlatformWindow.h"

#include <QPixmap>

class QLabel;
class QTimer;

// The About window: the version over the splash picture, in a window the size of the picture.
// One instance serves the run; closing it hides it while the application runs.
// Controls: the design table in AboutWindowDesign.cpp, built and wired in AboutWindowLayout.cpp;
// it registers no menu commands of its own.
class AboutWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    // With autoClose, the window closes itself once, 3000 ms after it was built.
    explicit AboutWindow(bool autoClose, QWidget* parent = nullptr);

    QWidget* DisplayCanvas() const;
    QLabel* VersionNumber() const;
    QTimer* CloseTimer() const;

    // The picture drawn behind the controls; null when the splash picture is missing.
    const QPixmap& backdrop() const { return m_backdrop; }

    // The version text as the application reports it.
    static QString versionText();

protected:
    // The steps of entering the window (DesignedWindow), in the order they run.
    const WindowDesign::Window& design() const override;
    void Layout() override;
    QObject* makeControl(const WindowDesign::Control& row) override;
    void bindEvents(QObject* control) override;
    void openControls() override;
    void Constructor() override;
    void Event_Open() override;

    bool cancelClose(bool appQuitting) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void installSharedShortcuts();
    void VersionNumber_Open(QLabel* label);
    void CloseTimer_Action(QTimer* timer);

    QPixmap m_backdrop;
    const bool m_autoClose; // what the constructor was given, for the close timer
};
