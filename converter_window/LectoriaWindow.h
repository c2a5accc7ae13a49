#pragma once

#include "platform/PlatformWindow.h"

#include "conversion/ConversionOptions.h"

#include <QTimer>
#include <functional>
#include <memory>

class BevelButton;
class ControlSurface;
class DragItem;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TextArea;
class WindowSplitter;

// The converter window: scripture pasted, dropped or typed into the input area comes out clean
// in the output area, from where it goes to the clipboard, a drag, a file or a scrapboard.
//
// The window keeps no field per control: every control and every menu item is reached through
// an accessor named after it, which looks it up by name at each call. Control events reach
// handlers named control, underscore, event.
//
// Controls: the design table in layout/LectoriaWindowDesign.cpp, built and wired to their
// handlers in layout/LectoriaWindowLayout.cpp. Menu commands: AddMenuHandlers in
// LectoriaWindow.cpp.
class LectoriaWindow : public PlatformWindow {
    Q_OBJECT
public:
    explicit LectoriaWindow(qint64 number, QWidget* parent = nullptr);
    ~LectoriaWindow() override;

    bool keepsApplicationRunning() const override { return true; }

    // Controls, in the order they are created.
    virtual TextArea* InputField() const;
    virtual TextArea* Outputfield() const;
    virtual QCheckBox* VNCheckBox() const;
    virtual QCheckBox* ERParensCheckBox() const;
    virtual QLabel* RemoveLabel() const;
    virtual QPushButton* ConvertButton() const;
    virtual QCheckBox* AutoPasteCheckBox() const;
    virtual QCheckBox* BLCheckBox() const;
    virtual QCheckBox* JLCheckBox() const;
    virtual QCheckBox* ERBracketCheckBox() const;
    virtual QLabel* ActionsLabel() const;
    virtual QCheckBox* AutoConvertCheckBox() const;
    virtual QLabel* FormattingLabel() const;
    virtual QCheckBox* MSCheckBox() const;
    virtual QCheckBox* TitleLinesCheckBox() const;
    virtual QPushButton* ClearButton() const;
    virtual QCheckBox* TitleLinesBlankCheckBox() const;
    virtual QCheckBox* LeadingCheckBox() const;
    virtual QCheckBox* TrailingCheckBox() const;
    virtual QLineEdit* CitationField() const;
    virtual QLabel* CitationLabel() const;
    virtual WindowSplitter* FieldSplitter() const;
    virtual QCheckBox* CapsCheckbox() const;
    virtual BevelButton* DragButton() const;

    // Control event handlers.
    virtual void InputField_Open(TextArea* area);
    virtual void InputField_DropObject(TextArea* area, const DragItem& item, qint64 action);
    virtual void InputField_TextChange(TextArea* area);
    virtual void InputField_EnableMenuItems(TextArea* area);
    virtual bool InputField_ContextualMenuAction(TextArea* area, QAction* item);
    virtual bool InputField_ConstructContextualMenu(TextArea* area, QMenu* menu, qint64 x,
                                                    qint64 y);
    virtual void Outputfield_EnableMenuItems(TextArea* area);
    virtual bool Outputfield_MouseDown(TextArea* area, qint64 x, qint64 y);
    virtual bool Outputfield_ContextualMenuAction(TextArea* area, QAction* item);
    virtual bool Outputfield_ConstructContextualMenu(TextArea* area, QMenu* menu, qint64 x,
                                                     qint64 y);
    virtual void Outputfield_TextChange(TextArea* area);
    // Every box of a conversion option, as the option table lists them; the boxes of the two
    // automatic actions run nothing.
    virtual void OptionBox_Action(QCheckBox* box);
    virtual void ConvertButton_Action(QPushButton* button);
    virtual void ClearButton_Action(QPushButton* button);
    virtual void CitationField_TextChange(QLineEdit* field);
    virtual void FieldSplitter_Open(WindowSplitter* splitter);
    virtual bool DragButton_MouseDown(BevelButton* button, qint64 x, qint64 y);

    // Items of the shared menu bar, found by name in this window's menu bar.
    virtual QAction* HelpMenu() const;
    virtual QAction* HelpLectoriaHelp() const;
    virtual QAction* HelpAboutLectoria() const;
    virtual QAction* HelpGoToBibleGateway() const;
    virtual QAction* WindowMenu() const;
    virtual QAction* ScrapMenu() const;
    virtual QAction* ScrapAddScrap() const;
    virtual QAction* UntitledSeparator1() const;
    virtual QAction* ScrapClearTarget() const;
    virtual QAction* ScrapMakeTarget() const;
    virtual QAction* EditMenu() const;
    virtual QAction* EditSelectAll() const;
    virtual QAction* UntitledItem() const;
    virtual QAction* EditClearAll() const;
    virtual QAction* EditClearField() const;
    virtual QAction* UntitledMenu0() const;
    virtual QAction* EditClear() const;
    virtual QAction* EditPaste() const;
    virtual QAction* EditCopy() const;
    virtual QAction* EditCut() const;
    virtual QAction* UntitledMenu1() const;
    virtual QAction* EditUndo() const;
    virtual QAction* FileMenu() const;
    virtual QAction* FileQuit() const;
    virtual QAction* FilePreferences() const;
    virtual QAction* FileRevert() const;
    virtual QAction* FileSaveAs() const;
    virtual QAction* FileSave() const;
    virtual QAction* FileCloseAll() const;
    virtual QAction* FileClose() const;
    virtual QAction* UntitledSeparator() const;
    virtual QAction* FileOpen() const;
    virtual QAction* FileNewScrapWindow() const;
    virtual QAction* FileNewLectoriaWindow() const;

    // Window hooks and menu handlers.
    void AddMenuHandlers() override;
    void Event_Open() override;
    virtual void Event_Resizing();
    virtual void Event_Resized();
    virtual void Event_EnableMenuItems();
    virtual bool _FileClose_Action();
    virtual bool _EditClearAll_Action();
    virtual bool _EditClearField_Action();
    virtual bool _FileSaveOutput_Action();
    virtual bool _ScrapAddScrap_Action();

    // Saves a text to a "Text" file that the user chooses.
    virtual void saveText(const QString& text);
    // The drag button is enabled exactly while the output holds more than white space.
    virtual void updateButtonStates();

    // The menu-enabling pass of the platform reaches the window here.
    void enableMenuItems() override;

    using PlatformWindow::resize;

    // Inputs longer than this (in characters) are converted after a short pause in the changes
    // instead of at every change, so that typing in a whole book stays quick.
    static constexpr qsizetype convertAtOnceUpTo = 65536;
    // The pause that ends a burst of changes to a long input.
    static constexpr int conversionPauseMs = 250;

    // True while a dropped file is being read, before its text goes into the input.
    bool readingDrop() const { return m_readingDrop; }

    // True while a change to a long input waits for its conversion.
    bool conversionPending() const { return m_pendingConversion.isActive() || m_inFlight; }
    // Runs a waiting conversion now. Everything that reads the output calls it first, so it
    // never acts on the conversion of an earlier input.
    void flushConversion();

protected:
    // The steps of entering the window (DesignedWindow), in the order they run.
    const WindowDesign::Window& design() const override;
    void Layout() override;
    QObject* makeControl(const WindowDesign::Control& row) override;
    void arrangeControls() override;
    void bindEvents(QObject* control) override;
    void openControls() override;
    void Constructor() override;

    void windowClosed() override;

private:
    QString convertText(QString input) const;
    // The input area's text, as the conversion reads it.
    QString inputText() const;
    // The eleven pipeline options as the boxes show them now.
    ConversionOptions conversionOptions() const;
    QString buildExportScripture() const;
    void autoActions(bool copy);
    // Converts the input and shows the result; copies the export text when asked to and the
    // result is not empty.
    void convertAndShow(bool copy);
    // Converts a long input away from the user-interface thread; the result is shown only if
    // nothing changed in the meantime.
    void startBackgroundConversion();
    void backgroundConversionDone(quint64 generation, const QString& converted);
    // A dropped text, or a dropped file's once it is read, replaces the input.
    void putDroppedText(const QString& text);
    // What reading a dropped file gave: its text, or why it was refused.
    struct DropRead {
        QString text;
        QString reason; // null when read
    };
    void dropRead(quint64 drop, quint64 edits, const QString& path, const DropRead& read);
    // The splitter guard: puts the splitter back at its least room before it when a resize left
    // it at or above that, and refits both areas around it.
    void resize();
    void createContextualMenu(QMenu* menu);
    void handleContextualMenu(QAction* item, TextArea* area);

    // Both copies, Convert's and the automatic one, put the export text there.
    void copyExportText();
    void clearAll();
    QAction* menuItem(const QString& name) const;

    const qint64 m_number; // what the constructor was given, for the title

    QTimer m_resized; // coalesces a burst of size changes into one Resized event
    QTimer m_pendingConversion;
    bool m_pendingCopy = false; // what the latest trigger asked of the waiting conversion
    quint64 m_generation = 0;   // counts the triggers; a result of an earlier one is dropped
    bool m_inFlight = false;    // a conversion runs in the background
    quint64 m_drops = 0;        // counts the drops; a file read for an earlier one is not used
    bool m_readingDrop = false; // the latest drop's file is being read
};
