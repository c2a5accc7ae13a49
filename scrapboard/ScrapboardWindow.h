#pragma once

#include "platform/PlatformWindow.h"
#include "scrapboard/ScriptureListDocument.h"

#include <QList>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class ControlSurface;
class PreviewArea;
class ScriptureListbox;
class WindowSplitter;

// A document window that collects scraps (citation and passage) in a two-column list, previews
// them with the citation placed and styled as chosen, and reads and writes scraps documents.
// The list is a view of the document's scraps: what the user sees, edits, sorts and reorders is
// the one list of scraps that is saved, in the order shown.
//
// Controls: the design table in ScrapboardWindowDesign.cpp, built and wired to their handlers in
// ScrapboardWindowLayout.cpp. Menu commands: AddMenuHandlers in ScrapboardWindow.cpp.
class ScrapboardWindow : public PlatformWindow {
    Q_OBJECT
public:
    // A new untitled scrapboard, "Untitled <number>".
    explicit ScrapboardWindow(qint64 number, QWidget* parent = nullptr);
    // A board of a scraps document already read (readFile), titled after its file.
    explicit ScrapboardWindow(ScriptureListDocument opened, QWidget* parent = nullptr);
    ~ScrapboardWindow() override;

    // Reads the scraps document at path into a document bound to it, in the background with its
    // progress shown, before any window is made for it. False when the user cancelled; throws
    // (ScrapsFileError, or what ran out) when it cannot be read, so no board is ever bound to a
    // file it never read.
    static bool readFile(const QString& path, ScriptureListDocument& into);

    bool keepsApplicationRunning() const override { return true; }

    // The controls, looked up by name on every call; each throws when its control is missing.
    ScriptureListbox* Scriptures() const;
    PreviewArea* PreviewField() const;
    WindowSplitter* PaneSplitter() const;
    QComboBox* StylePopup() const;
    QLabel* StyleLabel() const;
    QLabel* LocationLabel() const;
    QComboBox* LocationPopup() const;

    // Control events.
    void Scriptures_Change(ScriptureListbox* list);
    void Scriptures_DropObject(ScriptureListbox* list, const QMimeData* data, qint64 action);
    void Scriptures_CopyEvent(ScriptureListbox* list);
    void Scriptures_CellLostFocus(ScriptureListbox* list, int row, int column);
    void Scriptures_CellGotFocus(ScriptureListbox* list, int row, int column);
    bool Scriptures_HeaderPressed(ScriptureListbox* list, int column);
    void Scriptures_RowsReordered(ScriptureListbox* list);
    void Scriptures_Open(ScriptureListbox* list);
    bool PreviewField_MouseDown(PreviewArea* area, int x, int y);
    void PaneSplitter_Open(WindowSplitter* splitter);
    void StylePopup_Change(QComboBox* popup);
    void LocationPopup_Change(QComboBox* popup);

    // Menu commands; each returns false, so the command goes on to the application.
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditClear_Action();
    bool _FileRevert_Action();
    bool _ScrapMakeTarget_Action();
    bool _EditClearAll_Action();

    // Shows the document in the list as a whole, its first scrap selected and previewed, as a
    // board opens. (Hides QWidget::update, which nothing calls through this class.)
    void update();
    bool isDirty() const { return dirty; }
    // Ends a citation edit in progress, keeping what was typed, so the changed state and the
    // document include it. Asked before every question about unsaved changes.
    void commitEditing();
    // The title as the user reads it: the board's name, and " (Target)" while it is the target.
    QString plainTitle() const;
    void makeDirty(bool flag);
    // Appends the scrap to the document (which is the list), marks the window changed, rebuilds
    // the preview. Neither text is trimmed or examined.
    void addScrap(const QString& citation, const QString& text);
    // Writes the document to its file; false, after telling the user, when it could not.
    bool saveAction();
    void saveAsAction();
    void makeTarget(bool flag);

    bool isTarget() const { return targetState; }
    int scrapCount() const { return int(doc.getScrapCount()); }
    const ScriptureListDocument& document() const { return doc; }
    // The folder of the board's file, where its file dialogs start; empty while untitled.
    QString folder() const;

    void enableMenuItems() override;

    // The open scrapboard, other than except, bound to the file at path (through any link or
    // other name of it), or null.
    static ScrapboardWindow* boardOfFile(const QString& path,
                                         const ScrapboardWindow* except = nullptr);

    // The size of the content area a scrapboard opens with, which is also its smallest.
    static QSize designSize();

protected:
    // The steps of entering the window (DesignedWindow), in the order they run.
    const WindowDesign::Window& design() const override;
    void Layout() override;
    QObject* makeControl(const WindowDesign::Control& row) override;
    void arrangeControls() override;
    void bindEvents(QObject* control) override;
    void openControls() override;
    void AddMenuHandlers() override;
    void Event_Open() override;

    bool cancelClose(bool appQuitting) override;
    void windowClosed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFirstScrap();
    void addItem(const QString& citation, const QString& text);
    void deleteAction();
    void copyAction();
    void loadPreview();
    // Where and how the citations stand, as the pop-ups say now. Work that makes text takes a
    // copy when it starts: the pop-ups may change while it runs.
    struct CitationFormat {
        qint64 style;    // StylePopup: 0 "(xxx)", 1 "xxx:", 2 "None"
        qint64 location; // LocationPopup: 0 "After", 1 "Before", 2 "None"
    };
    CitationFormat citationFormat() const { return {citationStyle, citationType}; }
    // The text the preview gives for the rows of runs, from the from-th of them on, with the
    // citations as format says: what its Copy puts on the clipboard, and the list's Copy too.
    // progress hears now and then how many rows are done, and may throw to stop.
    QString previewText(const QList<std::pair<int, int>>& runs, qint64 from, CitationFormat format,
                        const std::function<void(qint64, qint64)>& progress = {}) const;
    static const QString& previewGap();
    // Visits the rows of runs in order, from the from-th of them on, while visit(row) says to go
    // on; returns the place among them of the row it stopped at, or -1 when it visited them all.
    template <typename Visit>
    qint64 forEachRow(const QList<std::pair<int, int>>& runs, qint64 from, Visit visit) const;
    // One row as the preview shows it, handed to take piece by piece.
    template <typename Take>
    void formatScripture(int row, CitationFormat format, Take&& take) const;
    template <typename Take>
    static void formatCitation(bool before, QStringView citation, qint64 style, Take&& take);
    void deleteAllAction();
    void updateTitlebar();

    void menusChanged();
    bool chooseSaveFile(QString& path);
    bool heldByAnotherBoard(const QString& path) const;

    ScriptureListDocument doc;
    bool dirty = false;
    QString m_windowTitle; // the title without " (Target)"
    QString cellContent;   // the citation cell's text when its editing began
    bool targetState = false;
    qint64 citationStyle = 0; // StylePopup's choice (CitationFormat::style)
    qint64 citationType = 0;  // LocationPopup's choice (CitationFormat::location)
    bool closed = false;      // closed, and about to go: no longer the window of its file
};
