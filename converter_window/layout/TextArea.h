#pragma once

#include "converter_window/layout/DragItem.h"
#include "converter_window/layout/LongTextView.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <vector>

class QMenu;

// A multi-line plain-text area that raises the events a window handles: drops of text and of
// files of given extensions, mouse presses the handler may take, and a contextual menu that the
// handler fills and answers. Its text change is QPlainTextEdit::textChanged, raised for text the
// program sets as well as for the user's edits.
//
// A long text shows through a view that lays out only what it shows, since the text control
// lays out a whole paragraph at once (seconds for a joined book), and again at every change of
// it and every move of the caret. A read-only area then holds its text outside the document:
// read and set it with text() and setText(). An editable one keeps its text in its document,
// which the view shows and edits while it holds a paragraph longer than longParagraph; the
// text control meanwhile holds an empty stand-in. So the document, the caret and the selection
// are this class's document(), textCursor() and setTextCursor(), which hide the base class's;
// its toPlainText and setPlainText are not reachable through a TextArea, so that no caller reads
// the wrong document by mistake.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    // Texts longer than this go to the long-text view when the area is read-only.
    static constexpr qsizetype longText = 8192;
    // A pasted text longer than this goes into the document a slice at a time, with events
    // handled in between: the document takes in a whole Bible in about half a second.
    static constexpr qsizetype pasteSlice = 1 << 15;
    // An editable area that holds a paragraph longer than this shows it through the long view.
    static constexpr qsizetype longParagraph = pasteSlice;

    // The document that holds an editable area's text, and its caret and selection, whichever
    // shows them.
    QTextDocument* document() const { return m_doc; }
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor& cursor);
    // True while the long view shows and edits the document.
    bool editsInLongView() const { return m_longEdit; }

    // True while a long paste is still going into the document.
    bool pasting() const { return m_paste.active; }
    // Puts the rest of a long paste in at once.
    void finishPaste();
    // Counts the changes to the text, each as it is made, other than the later slices of a
    // paste already counted at its start: what was waiting for the text can tell whether
    // someone else changed it meanwhile.
    quint64 edits() const { return m_edits; }

    // The whole text as a long paste put it in (a drop, or a paste into an empty area), while the
    // area holds just that again, also after an Undo and a Redo: what waits for the text can take
    // it from here, as given, instead of reading a whole book back out of the document on the
    // window's thread. Null otherwise.
    QString wholeTextAsPut() const;

    // The area's text, whether the document or the long-text view holds it. Reading it finishes
    // a paste that is still going in.
    QString text() const;
    // Replaces the whole text, the rest of a paste included.
    void setText(const QString& text);
    // Replaces the whole text of an editable area as one edit, which Undo takes back; the
    // caret goes to the start. A paste still going in is put in first, so Undo brings it back
    // whole. Where the new or the old text is longer than a paste slice, the change is made as a
    // long paste is: a slice at a time, announced once it is all made.
    void replaceWholeText(const QString& text);
    // Empties the area as one edit that Edit > Undo takes back: in an editable area an edit of
    // the document; in a read-only one the area keeps what it held until its text is set again.
    void clearAsEdit();
    // Whether Edit > Undo would take something back in this area now.
    bool canUndo() const;
    QString toPlainText() const = delete;
    void setPlainText(const QString& text) = delete;
    // True while the text is shown by the long-text view.
    bool showsLongText() const { return m_longView && !m_longView->isHidden(); }
    LongTextView* longTextView() const { return m_longView; }

    // What assistive technology reads: the text as it stands, a paste not yet all in included,
    // and a part of it.
    QString shownText() const;
    qsizetype shownLength() const;
    QString shownText(qsizetype start, qsizetype end) const;
    // Selects the whole text, whichever holds it; copies the selection to the clipboard.
    void selectWholeText();
    // Selects from anchor to caret, whichever holds the text, and scrolls the caret into view,
    // as assistive technology asks.
    void selectShown(qsizetype anchor, qsizetype caret);
    void copySelection();
    // Replaces the text from start to end (as assistive technology gives them) as one edit.
    void replaceShown(qsizetype start, qsizetype end, const QString& text);

    // Moves the caret as the base class does, whichever shows the text.
    void moveCursor(QTextCursor::MoveOperation operation,
                    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);

public Q_SLOTS:
    // The Edit commands by name, for whichever shows the text.
    void cut();
    void paste();
    void selectAll() { selectWholeText(); }
    void undo() { undoLastEdit(); }
    void redo() {
        if (!isReadOnly())
            undoOrRedo(true);
    }

public:
    // Drops: nothing is accepted until the window asks for it.
    void acceptTextDrop();
    // Files of a document type of the registry, by the type's name.
    void acceptFileDrop(const QString& typeName);
    bool accepts(const DragItem& item) const;

    // A drop that the area accepted; the action is the drag's proposed one.
    std::function<void(const DragItem& item, Qt::DropAction action)> onDropObject;
    // A mouse press at x, y; true when the handler took it, so the area does nothing with it.
    std::function<bool(int x, int y)> onMouseDown;
    // Fill the empty menu; true shows it.
    std::function<bool(QMenu* menu, int x, int y)> onConstructContextualMenu;
    // An item of that menu was chosen.
    std::function<bool(QAction* item)> onContextualMenuAction;

    // Builds, shows and answers the contextual menu requested at pos (shown at globalPos).
    void showContextualMenu(const QPoint& pos, const QPoint& globalPos);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The long view answers the keys that a read-only text area answers, in the same way.
    bool longViewKey(QKeyEvent* event);
    LongTextView* makeLongView();
    // Tells assistive technology that the text it reads changed from `before` to `after`.
    void announceChange(const QString& before, const QString& after);
    // Tells it where the long view's caret and selection are now.
    void announceSelection();

    // The text's document, and the empty one the text control shows while the long view
    // edits the text.
    QTextDocument* m_doc = nullptr;
    QTextDocument* m_standIn = nullptr;
    bool m_longEdit = false;
    // While an Undo goes back, the long view keeps the document until it is over.
    bool m_holdLongView = false;
    // Where the text control was scrolled when it handed the document over.
    int m_controlScroll = 0;
    // Whether the long view or the text control is to show the document is settled once the
    // text control's own edit is over.
    QTimer m_followParagraphs;
    // Up and Down keep to this distance across; negative until one of them is pressed.
    qreal m_goalX = -1;
    bool hasLongParagraph() const;
    // Hands the document to the long view, or back to the text control; and either as its
    // paragraphs ask.
    void showInLongView();
    void showInControl();
    void followParagraphs();
    // A cursor of the text's document with that selection, placed without analysing the
    // paragraph.
    QTextCursor documentCursor(qsizetype anchor, qsizetype position) const;
    // The part of the document from `from`, as it reads back.
    QString documentText(int from, int length) const;
    // The keys of the long view that edits; false for a key it leaves to others.
    bool longEditKey(QKeyEvent* event);
    // The run of edits at the caret that an edit in the long view may join, for Undo.
    enum class EditRun { None, Typing, Backspacing, Deleting };
    struct {
        EditRun kind = EditRun::None;
        int revision = -1;
        qsizetype caret = -1;
    } m_run;
    // A cursor on the selection, inside an edit block that joins the run before where it goes
    // on; and the end of that edit.
    QTextCursor editInLongView(EditRun run);
    void editInLongViewDone(QTextCursor& cursor, EditRun run);
    // Replaces the selection by text in the long view that edits, as typing does.
    void typeInLongView(const QString& text);
    // Deletes the selection, or from the caret to `to`.
    void deleteInLongView(qsizetype to, EditRun run);
    // Puts the long view's selection and caret there, shows the caret and tells who listens.
    void placeInLongView(qsizetype anchor, qsizetype caret);
    void selectionMovedInLongView(bool settled);

    bool m_acceptText = false;
    QStringList m_fileTypes;
    bool m_pressTaken = false;
    LongTextView* m_longView = nullptr;
    // What Clear took from a read-only area, for Undo; null when there is nothing to undo.
    QString m_cleared;
    // Undo brought back what Clear took: Redo clears the area again.
    bool m_clearUndone = false;
    // Edit > Undo: the document's last edit, or in a read-only area the text Clear took.
    bool undoLastEdit();
    // Undo or Redo of the document's last edit (or next one), a long paste's slices all at once.
    void undoOrRedo(bool redo);

    // A long paste on its way in: what is left of it, where it goes, and the document's
    // revision after the last slice, which tells whether anything else changed it since. A long
    // selection that it replaces is taken away first, a slice at a time too.
    struct Paste {
        bool active = false;
        bool started = false; // its first slice is made
        QString rest;
        qsizetype at = 0; // the rest starts here
        QTextCursor cursor;
        int revision = 0;
        bool caretToStart = false; // a replacement of the whole text leaves the caret at the start
        bool whole = false;        // it replaces the whole text
        QTimer next;
    } m_paste;
    // Starts replacing the cursor's selection by text, a slice at a time.
    void startPaste(const QTextCursor& cursor, QString text, bool caretToStart);
    // Makes the next slice of the paste, at most limit characters, as an edit of its own.
    void pasteStep(qsizetype limit);
    void pasteDone();
    // Ends the paste where it stands, the rest not put in.
    void dropRestOfPaste();

    // Each slice of a long paste is an edit of its own in the document's undo stack, so that
    // Undo can take them back a few at a time while the window answers; one Undo or Redo still
    // takes all of them. A group is known by the document's undo levels (its count of steps to
    // undo, which grows along the stack) before and after it.
    struct UndoGroup {
        int from = 0;
        int to = 0;
    };
    std::vector<UndoGroup> m_groups;
    // The document's undo levels when the area last looked: an edit made from there throws
    // away every group above it.
    int m_undoLevel = 0;
    // The text a long paste put in whole, and the undo level the document had then; level -1
    // once an edit made below that level has thrown that state away.
    struct WholeText {
        QString text;
        int level = -1;
    } m_whole;
    void forgetWholeText();
    quint64 m_edits = 0;
    bool m_laterSlice = false; // a paste's later slice is going in
};
