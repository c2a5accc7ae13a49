#pragma once

#include "platform/DesignedWindow.h"

#include <QDialog>

struct OptionRow;

class ControlSurface;
class QCheckBox;
class QLabel;
class QPushButton;

// The modal dialog that edits the thirteen options every new converter window starts with.
// Controls: the design table in PreferencesWindowDesign.cpp, built and wired in
// PreferencesWindowLayout.cpp; it answers no menu commands. A dialog rather than a window, it is
// entered by the same sequence as every window (DesignedWindow).
class PreferencesWindow : public QDialog, public DesignedWindow {
    Q_OBJECT
public:
    explicit PreferencesWindow(QWidget* parent = nullptr);

    QLabel* DefaultLabel() const;
    QPushButton* CloseItButton() const;
    QCheckBox* AutoPasteCheckBox() const;
    QCheckBox* AutoConvertCheckbox() const;
    QCheckBox* CapsCheckbox() const;
    QCheckBox* JLCheckBox() const;
    QLabel* FormattingLabel() const;
    QLabel* ActionsLabel() const;
    QCheckBox* ERBracketCheckBox() const;
    QCheckBox* ERParensCheckBox() const;
    QCheckBox* TrailingCheckBox() const;
    QCheckBox* LeadingCheckBox() const;
    QCheckBox* VNCheckBox() const;
    QCheckBox* TitleLinesBlankCheckBox() const;
    QCheckBox* TitleLinesCheckBox() const;
    QCheckBox* MSCheckBox() const;
    QCheckBox* BLCheckBox() const;
    QLabel* ActionsLabel1() const;

    // The dialog's box of an option, found by the name the option table gives it.
    QCheckBox* optionBox(const OptionRow& row) const;

    // Whether the dialog could load the options; without a store it is not shown.
    bool loaded() const { return m_loaded; }

    int exec() override;

    void CloseItButton_Action();

protected:
    // The steps of entering the dialog (DesignedWindow), in the order they run.
    const WindowDesign::Window& design() const override;
    void placeSurface(ControlSurface* surface) override;
    void Layout() override;
    QObject* makeControl(const WindowDesign::Control& row) override;
    void arrangeControls() override;
    void bindEvents(QObject* control) override;
    void Event_Open() override;

private:
    void keyPressEvent(QKeyEvent* event) override;

    bool m_loaded = false;
};
