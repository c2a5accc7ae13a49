#include "converter_window/layout/TextArea.h"

#include "conversion/CharScan.h"
#include "converter_window/layout/TextAreaAccessible.h"
#include "core/LectoriaFileTypes.h"
#include "platform/BackgroundWork.h"
#include "platform/ControlHooks.h"
#include "platform/Guard.h"
#include "platform/MenuItems.h"
#include "platform/PasteGuard.h"
#include "platform/Seams.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
// The layout of a document that the long view shows: it lays out nothing, so that no caret
// placed in the document lays out a whole long paragraph.
class NoLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

// What the text control takes from its document to show it: the stand-in looks as the text's
// document does, and the text's document gets back what changed meanwhile (a zoom).
void copyLook(const QTextDocument* from, QTextDocument* to) {
    to->setDefaultFont(from->defaultFont());
    to->setDefaultTextOption(from->defaultTextOption());
    to->setDocumentMargin(from->documentMargin());
}
} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    // The text's document belongs to the area, so that the text control keeps it while it shows
    // the stand-in.
    m_doc = QPlainTextEdit::document();
    m_doc->setParent(this);
    m_standIn = new QTextDocument(this);
    m_standIn->setDocumentLayout(new QPlainTextDocumentLayout(m_standIn));
    m_followParagraphs.setSingleShot(true);
    m_followParagraphs.setInterval(0);
    connect(&m_followParagraphs, &QTimer::timeout, this, [this] { followParagraphs(); });
    TextAreaAccessible::install();
    // The standard commands would act on the document, which does not hold a long text.
    HandlerTable& commands = ControlHooks::of(this)->menuHandlers();
    commands.addHandler(MenuItems::EditSelectAll, [this] {
        selectWholeText();
        return true;
    });
    commands.addHandler(MenuItems::EditCopy, [this] {
        copySelection();
        return true;
    });
    commands.addHandler(MenuItems::EditUndo, [this] { return undoLastEdit(); });
    setAcceptDrops(false);
    viewport()->installEventFilter(this);
    connect(m_doc, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        if (!m_laterSlice)
            ++m_edits;
        if (m_longEdit) {
            // The view shows the change as the document made it.
            const bool tell = TextAreaAccessible::listening();
            const QString gone = tell ? m_longView->text().mid(from, removed) : QString();
            const QString put = documentText(from, added);
            m_longView->replaceText(from, removed, put);
            if (m_longView->text().size() != m_doc->characterCount() - 1) {
                // Counts that reached past the end: the view takes the whole text again.
                const qsizetype anchor = m_longView->anchor();
                const qsizetype caret = m_longView->caret();
                m_longView->setText(m_doc->toPlainText());
                m_longView->select(anchor, caret);
            }
            if (tell && gone != put) {
                if (gone.isEmpty()) {
                    QAccessibleTextInsertEvent inserted(this, from, put);
                    TextAreaAccessible::notify(inserted);
                } else if (put.isEmpty()) {
                    QAccessibleTextRemoveEvent taken(this, from, gone);
                    TextAreaAccessible::notify(taken);
                } else {
                    QAccessibleTextUpdateEvent updated(this, from, gone, put);
                    TextAreaAccessible::notify(updated);
                }
            }
        }
        m_followParagraphs.start();
        // A long paragraph keeps what its layout found until it changes again: otherwise the
        // area finds it again, for the whole paragraph, at every paint (each blink of the
        // caret) and every placing of a cursor, which for a joined book takes half a second.
        QTextDocument* doc = m_doc;
        for (QTextBlock block = doc->findBlock(from);
             block.isValid() && block.position() <= from + added; block = block.next())
            if (block.length() > pasteSlice)
                block.layout()->setCacheEnabled(true);
    });
    // The text control tells of its own document's changes; of the text's, while the long view
    // shows it, the area tells.
    connect(m_doc, &QTextDocument::contentsChanged, this, [this] {
        if (m_longEdit)
            Q_EMIT textChanged();
    });
    connect(m_doc, &QTextDocument::undoCommandAdded, this, [this] {
        // A new edit made at some level throws away what stood above it.
        const int before = m_undoLevel;
        std::erase_if(m_groups, [before](const UndoGroup& group) { return group.to > before; });
        if (m_whole.level > before)
            forgetWholeText();
        m_undoLevel = document()->availableUndoSteps();
    });
    m_paste.next.setSingleShot(true);
    m_paste.next.setInterval(0);
    connect(&m_paste.next, &QTimer::timeout, this, [this] {
        if (!pasting())
            return;
        // Anything else that changed the text in between (Clear, Undo from the menu) ends the
        // paste where it stands, as if the rest had come after it.
        if (document()->revision() != m_paste.revision) {
            dropRestOfPaste();
            return;
        }
        pasteStep(pasteSlice);
    });
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    finishPaste();
    if (isReadOnly())
        return;
    // Every paste (key, menu, middle click) comes here. The text is fetched once and exactly
    // that goes in; a paste that brought none (nobody holds the clipboard, it holds no text,
    // or the text never arrived) changes nothing, not even the selection.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QClipboard::Mode mode = clipboard && clipboard->supportsSelection() &&
                                          source == clipboard->mimeData(QClipboard::Selection)
                                      ? QClipboard::Selection
                                      : QClipboard::Clipboard;
    PasteGuard::Fetched fetched = PasteGuard::fetch(source, mode);
    if (fetched.offer == PasteGuard::Offer::Failed)
        PasteGuard::reportFailure();
    if (fetched.offer != PasteGuard::Offer::Text)
        return;
    QString text = std::move(fetched.text);
    const QTextCursor cursor = textCursor();
    if (text.size() <= pasteSlice &&
        cursor.selectionEnd() - cursor.selectionStart() <= pasteSlice) {
        // The text control's own insertion, handed what arrived rather than the clipboard.
        if (m_longEdit) {
            typeInLongView(text);
            return;
        }
        QMimeData arrived;
        arrived.setText(text);
        QPlainTextEdit::insertFromMimeData(&arrived);
        return;
    }
    // The text goes in as the document would take it from the clipboard: plain, in the
    // cursor's format, replacing the selection.
    startPaste(cursor, std::move(text), false);
}

namespace {
// The characters at which the input document ends a line: LF, CR (alone or before LF), the
// paragraph separator, and the line separator, which it keeps inside a paragraph.
constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t paragraphSeparator = 0x2029;

bool endsLine(char16_t c) {
    return c == u'\n' || c == u'\r' || c == lineSeparator || c == paragraphSeparator;
}

// Where the line end at `at` is over: after both characters of a CR LF pair.
qsizetype pastLineEnd(const QString& text, qsizetype at) {
    return text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n' ? at + 2
                                                                                    : at + 1;
}

// The last line end from `from` up to `to` (excluded), or -1. Lines are short: the search
// stops soon.
qsizetype lastLineEnd(const QString& text, qsizetype from, qsizetype to) {
    const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = to - 1; i >= from; --i)
        if (endsLine(codes[i]))
            return i;
    return -1;
}

// The first line end at or after `from`, or the text's size. A line may be a whole joined
// book: the search passes over ASCII other than CR and LF eight characters at a time.
qsizetype firstLineEnd(const QString& text, qsizetype from) {
    const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = from;; ++i) {
        i = CharScan::findInRange(codes, i, size, u'\n', u'\r', true);
        if (i == size || endsLine(codes[i]))
            return i;
    }
}
} // namespace

void TextArea::startPaste(const QTextCursor& cursor, QString text, bool caretToStart) {
    m_paste.active = true;
    m_paste.started = false;
    m_paste.rest = std::move(text);
    m_paste.at = 0;
    m_paste.cursor = cursor;
    m_paste.caretToStart = caretToStart;
    m_paste.whole =
        cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1;
    pasteStep(pasteSlice);
}

void TextArea::pasteStep(qsizetype limit) {
    QTextCursor& cursor = m_paste.cursor;
    const int levelBefore = document()->availableUndoSteps();
    const bool first = !m_paste.started;
    bool last = false;
    {
        // The area announces its change once, when the whole text is in: nobody converts or
        // copies half a paste.
        const QSignalBlocker quiet(this);
        m_laterSlice = !first;
        QTextDocument* doc = document();
        const int selectionStart = cursor.selectionStart();
        const int selectionEnd = cursor.selectionEnd();
        if (selectionEnd - selectionStart > limit) {
            // A long selection goes from its end, a slice of whole paragraphs at a time. The
            // area lays out a paragraph again at every change of it: a paragraph longer than a
            // slice (a joined book) goes at once, since taking it a slice at a time would cost
            // the square of its length. The cursor's selection shrinks with it.
            const int from =
                std::max(selectionStart, doc->findBlock(selectionEnd - int(limit)).position());
            QTextCursor slice(doc);
            slice.setPosition(from);
            slice.setPosition(selectionEnd, QTextCursor::KeepAnchor);
            slice.beginEditBlock();
            slice.removeSelectedText();
            slice.endEditBlock();
        } else {
            const QString& rest = m_paste.rest;
            const qsizetype at = m_paste.at;
            const qsizetype left = rest.size() - at;
            qsizetype length = left;
            if (length > limit) {
                // Whole lines where there is a line end; otherwise never between the two
                // characters of a surrogate pair, which go in differently apart.
                const qsizetype lineEnd = lastLineEnd(rest, at, at + limit);
                if (lineEnd >= at + limit / 2) {
                    length = pastLineEnd(rest, lineEnd) - at;
                } else {
                    // A line longer than a slice: the text control would lay out its whole
                    // paragraph at every slice, so the long view shows the document meanwhile.
                    if (lineEnd < at)
                        showInLongView();
                    length = limit;
                    if (rest.at(at + length - 1).isHighSurrogate())
                        --length;
                }
            }
            // The long view makes room for the whole paste at once.
            if (m_longEdit) {
                m_longView->reserve(m_doc->characterCount() + left);
                m_longView->holdIdleLayout(true);
            }
            QString slice = rest.mid(at, length);
            // A line separator stays inside its paragraph, so a text that ends its lines with
            // it would be one paragraph, laid out whole at every slice. It goes in as a
            // paragraph end: the area gives both back as a line end, and shows them alike.
            slice.replace(QChar(lineSeparator), QChar(paragraphSeparator));
            cursor.beginEditBlock();
            cursor.insertText(slice);
            cursor.endEditBlock();
            m_paste.at += length;
            last = length == left;
        }
        m_laterSlice = false;
    }
    m_paste.started = true;
    // Every slice of the paste belongs to its group, which the first one starts.
    const int level = document()->availableUndoSteps();
    if (first)
        m_groups.push_back({levelBefore, level});
    else if (!m_groups.empty() && m_groups.back().to == levelBefore)
        m_groups.back().to = level;
    m_undoLevel = level;
    m_paste.revision = document()->revision();
    if (last)
        pasteDone();
    else
        m_paste.next.start();
}

void TextArea::pasteDone() {
    m_paste.next.stop();
    QTextCursor end = m_paste.cursor;
    if (m_paste.caretToStart)
        end.setPosition(0);
    if (m_paste.whole) {
        forgetWholeText();
        m_whole.text = std::move(m_paste.rest);
        m_whole.level = document()->availableUndoSteps();
    }
    dropRestOfPaste();
    setTextCursor(end);
    followParagraphs();
    ensureCursorVisible();
    Q_EMIT undoAvailable(document()->isUndoAvailable());
    Q_EMIT textChanged();
}

QString TextArea::wholeTextAsPut() const {
    return m_whole.level >= 0 && !pasting() && document()->availableUndoSteps() == m_whole.level
               ? m_whole.text
               : QString();
}

void TextArea::forgetWholeText() {
    m_whole.level = -1;
    // A whole book is freed on a worker, not here.
    if (!m_whole.text.isNull())
        BackgroundWork::dispose(std::exchange(m_whole.text, QString()));
}

void TextArea::dropRestOfPaste() {
    m_paste.next.stop();
    if (m_longView)
        m_longView->holdIdleLayout(false);
    // Which view shows the text is settled once the paste is over, however it ends.
    m_followParagraphs.start();
    m_paste.active = false;
    m_paste.started = false;
    m_paste.whole = false;
    m_paste.rest.clear();
    m_paste.at = 0;
    m_paste.cursor = QTextCursor();
}

void TextArea::finishPaste() {
    if (!pasting())
        return;
    if (document()->revision() != m_paste.revision) {
        dropRestOfPaste();
        return;
    }
    // What is left of the selection and the rest of the text, in one edit.
    pasteStep(std::numeric_limits<qsizetype>::max());
}

namespace {
// A text document keeps line and paragraph separators as paragraph ends and gives a no-break
// space back as a blank; a long text held outside the document reads back the same way.
QString asDocumentGivesItBack(const QString& text) {
    const auto special = [](char16_t c) {
        return c == u'\r' || c == 0x00A0 || c == 0x2028 || c == 0x2029 || c == 0xFDD0 ||
               c == 0xFDD1;
    };
    // Every special character is CR or beyond ASCII: a long output is mostly passed over eight
    // characters at a time, on the window's thread.
    const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0;; ++i) {
        i = CharScan::findInRange(codes, i, size, u'\r', u'\r', true);
        if (i == size)
            return text;
        if (special(codes[i]))
            break;
    }
    QString read = text;
    for (QChar& c : read) {
        if (special(c.unicode()))
            c = c.unicode() == 0x00A0 ? QChar(u' ') : QChar(u'\n');
    }
    return read;
}
} // namespace

QString TextArea::text() const {
    // Whoever reads the text acts on all of a paste.
    const_cast<TextArea*>(this)->finishPaste();
    return showsLongText() ? m_longView->text() : m_doc->toPlainText();
}

void TextArea::clearAsEdit() {
    if (!isReadOnly()) {
        finishPaste();
        if (!document()->isEmpty())
            replaceWholeText(QString());
        return;
    }
    QString before = text();
    if (before.isEmpty())
        return;
    setText(QString());
    m_cleared = std::move(before);
}

bool TextArea::canUndo() const {
    if (isReadOnly())
        return !m_cleared.isNull();
    return m_doc->isUndoRedoEnabled() && (m_doc->isUndoAvailable() || pasting());
}

bool TextArea::undoLastEdit() {
    if (!isReadOnly()) {
        undoOrRedo(false);
        return true;
    }
    if (m_cleared.isNull())
        return true;
    const QString before = std::move(m_cleared);
    setText(before);
    m_clearUndone = true;
    return true;
}

void TextArea::undoOrRedo(bool redo) {
    QTextDocument* doc = document();
    bool pasteTakenBack = false;
    if (pasting()) {
        // A paste still going in left nothing to redo.
        if (redo)
            return;
        // Undo takes back the paste as far as it got, rather than putting the rest in first.
        if (doc->revision() == m_paste.revision)
            pasteTakenBack = true;
        dropRestOfPaste();
    }
    const int level = doc->availableUndoSteps();
    const auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const UndoGroup& g) {
        return (redo ? g.from : g.to) == level;
    });
    if (!(redo ? doc->isRedoAvailable() : doc->isUndoAvailable()))
        return;
    // What comes back may hold a long paragraph, which the text control would lay out whole:
    // the long view shows the document while it changes, and hands it back after if it may.
    m_holdLongView = true;
    showInLongView();
    const UndoGroup steps = group != m_groups.end() ? *group
                            : redo                  ? UndoGroup{level, level + 1}
                                                    : UndoGroup{level - 1, level};
    QTextCursor cursor = documentCursor(m_longView->anchor(), m_longView->caret());
    m_longView->holdIdleLayout(true);
    // Thousands of slices take seconds to undo: they go back a few at a time, with the window
    // drawn in between and a progress window from half a second on.
    BackgroundWork::runHere(
        this, redo ? QStringLiteral("Redoing\u2026") : QStringLiteral("Undoing\u2026"),
        [&](BackgroundWork::Progress& progress) {
            const int now = doc->availableUndoSteps();
            if (redo ? now >= steps.to || !doc->isRedoAvailable()
                     : now <= steps.from || !doc->isUndoAvailable())
                return false;
            const QSignalBlocker quiet(this);
            // Inside an empty edit block, the cursor that the step places does not analyse a
            // whole long paragraph to find its distance across.
            QTextCursor block(doc);
            block.beginEditBlock();
            if (redo)
                doc->redo(&cursor);
            else
                doc->undo(&cursor);
            block.endEditBlock();
            const int reached = doc->availableUndoSteps();
            progress.report(redo ? reached - steps.from : steps.to - reached,
                            steps.to - steps.from);
            // A step that changed nothing would repeat for ever.
            return reached != now;
        });
    m_undoLevel = doc->availableUndoSteps();
    // The part of a paste that went in is not brought back by a Redo.
    if (pasteTakenBack)
        doc->clearUndoRedoStacks(QTextDocument::RedoStack);
    setTextCursor(cursor);
    m_holdLongView = false;
    m_longView->holdIdleLayout(false);
    followParagraphs();
    ensureCursorVisible();
    Q_EMIT undoAvailable(doc->isUndoAvailable());
    Q_EMIT redoAvailable(doc->isRedoAvailable());
    Q_EMIT textChanged();
}

void TextArea::setText(const QString& text) {
    // What Clear took is gone once another text stands in the area.
    m_cleared = QString();
    m_clearUndone = false;
    // The new text replaces all of it, the rest of a paste too, and its edits with it.
    dropRestOfPaste();
    m_groups.clear();
    m_undoLevel = 0;
    forgetWholeText();
    const bool wasLong = showsLongText();
    if (!isReadOnly() || text.size() <= longText) {
        if (wasLong) {
            const QString before = m_longView->text();
            m_longView->hide();
            m_longView->setText(QString());
            // From here on the document speaks for the area, and it is empty.
            announceChange(before, QString());
        }
        if (isReadOnly()) {
            QPlainTextEdit::setPlainText(text);
            return;
        }
        // A long paragraph goes straight to the long view; the text control never lays it out.
        showInLongView();
        m_doc->setPlainText(text);
        setTextCursor(QTextCursor(m_doc));
        followParagraphs();
        return;
    }
    if (!m_longView)
        m_longView = makeLongView();
    if (!document()->isEmpty()) {
        // The document's own change must not announce a text that this area does not hold.
        const QSignalBlocker quiet(this);
        QPlainTextEdit::setPlainText(QString());
    }
    const QString before = wasLong ? m_longView->text() : QString();
    m_longView->setGeometry(contentsRect());
    m_longView->setText(asDocumentGivesItBack(text));
    if (m_longView->isHidden()) {
        m_longView->show();
        m_longView->raise();
    }
    announceChange(before, m_longView->text());
    Q_EMIT textChanged();
}

void TextArea::replaceWholeText(const QString& text) {
    if (isReadOnly()) {
        setText(text);
        return;
    }
    finishPaste();
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    if (text.size() > pasteSlice || cursor.selectionEnd() > pasteSlice) {
        // A long text goes in, or goes, as a long paste does: a slice at a time.
        startPaste(cursor, text, true);
        return;
    }
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.setPosition(0);
    setTextCursor(cursor);
}

// ---- The long view that edits

QString TextArea::documentText(int from, int length) const {
    const int size = m_doc->characterCount() - 1;
    from = std::clamp(from, 0, size);
    QTextCursor range(m_doc);
    range.setPosition(from);
    range.setPosition(std::clamp(from + length, from, size), QTextCursor::KeepAnchor);
    return asDocumentGivesItBack(range.selectedText());
}

bool TextArea::hasLongParagraph() const {
    if (m_doc->characterCount() <= longParagraph)
        return false;
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next())
        if (block.length() - 1 > longParagraph) // its length counts its paragraph end
            return true;
    return false;
}

QTextCursor TextArea::textCursor() const {
    if (!m_longEdit)
        return QPlainTextEdit::textCursor();
    QTextCursor cursor(m_doc);
    cursor.setPosition(int(m_longView->anchor()));
    cursor.setPosition(int(m_longView->caret()), QTextCursor::KeepAnchor);
    return cursor;
}

QTextCursor TextArea::documentCursor(qsizetype anchor, qsizetype position) const {
    // Placed while an empty edit block is open: a cursor placed outside one finds its distance
    // across the paragraph, for which the document analyses the whole paragraph (a joined book
    // at every key). The block holds no edit, so Undo never sees it; it counts as a revision of
    // the document, so only an edit that follows uses it.
    QTextCursor cursor(m_doc);
    QTextCursor quiet(m_doc);
    quiet.beginEditBlock();
    cursor.setPosition(int(anchor));
    cursor.setPosition(int(position), QTextCursor::KeepAnchor);
    quiet.endEditBlock();
    return cursor;
}

void TextArea::setTextCursor(const QTextCursor& cursor) {
    if (!m_longEdit) {
        QPlainTextEdit::setTextCursor(cursor);
        return;
    }
    placeInLongView(cursor.anchor(), cursor.position());
}

void TextArea::showInLongView() {
    if (m_longEdit || isReadOnly())
        return;
    const QTextCursor cursor = QPlainTextEdit::textCursor();
    m_controlScroll = verticalScrollBar()->value();
    {
        // The text stays as it is: nobody is told of a change.
        const QSignalBlocker quiet(this);
        copyLook(m_doc, m_standIn);
        QPlainTextEdit::setDocument(m_standIn);
        m_doc->setDocumentLayout(new NoLayout(m_doc));
    }
    m_longEdit = true;
    if (!m_longView)
        m_longView = makeLongView();
    m_longView->setEditable(true);
    m_longView->viewport()->setAcceptDrops(acceptDrops());
    m_longView->setGeometry(contentsRect());
    m_longView->setText(m_doc->toPlainText());
    m_longView->select(cursor.anchor(), cursor.position());
    m_longView->show();
    m_longView->raise();
    m_longView->setCaretShown(hasFocus());
    m_longView->ensureVisible(cursor.position());
}

void TextArea::showInControl() {
    if (!m_longEdit)
        return;
    const qsizetype anchor = m_longView->anchor();
    const qsizetype caret = m_longView->caret();
    {
        const QSignalBlocker quiet(this);
        copyLook(m_standIn, m_doc);
        m_doc->setDocumentLayout(new QPlainTextDocumentLayout(m_doc));
        QPlainTextEdit::setDocument(m_doc);
    }
    m_longEdit = false;
    m_longView->setCaretShown(false);
    m_longView->setEditable(false);
    m_longView->hide();
    m_longView->setText(QString());
    QTextCursor cursor(m_doc);
    cursor.setPosition(int(anchor));
    cursor.setPosition(int(caret), QTextCursor::KeepAnchor);
    verticalScrollBar()->setValue(m_controlScroll);
    QPlainTextEdit::setTextCursor(cursor);
    ensureCursorVisible();
}

void TextArea::followParagraphs() {
    m_followParagraphs.stop();
    // A paste or an Undo going on settles it once it is over.
    if (isReadOnly() || m_holdLongView || pasting())
        return;
    if (hasLongParagraph())
        showInLongView();
    else
        showInControl();
}

void TextArea::placeInLongView(qsizetype anchor, qsizetype caret) {
    m_longView->select(anchor, caret);
    m_longView->ensureVisible(m_longView->caret());
    selectionMovedInLongView(true);
}

void TextArea::selectionMovedInLongView(bool settled) {
    announceSelection();
    // What is selected is offered to other programs, as the text control does, once it stands.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (settled && m_longView->hasSelection() && clipboard && clipboard->supportsSelection())
        clipboard->setText(m_longView->selectedText(), QClipboard::Selection);
}

QTextCursor TextArea::editInLongView(EditRun run) {
    // A run of typing, of Backspace or of Delete at the caret is one step for Undo, as in the
    // text control: each edit of the run joins the one before. The edit is made inside that
    // block also so that the cursor does not find its distance across after it.
    const qsizetype caret = m_longView->caret();
    const bool joins = run != EditRun::None && m_run.kind == run &&
                       m_run.revision == m_doc->revision() && m_run.caret == caret &&
                       !m_longView->hasSelection();
    // Placed before its block starts, which keeps where the caret goes back to on Undo.
    QTextCursor cursor = documentCursor(m_longView->anchor(), caret);
    if (joins)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    return cursor;
}

void TextArea::editInLongViewDone(QTextCursor& cursor, EditRun run) {
    cursor.endEditBlock();
    m_run = {run, m_doc->revision(), cursor.position()};
    m_goalX = -1;
    placeInLongView(cursor.anchor(), cursor.position());
    followParagraphs();
}

void TextArea::typeInLongView(const QString& text) {
    // A new line ends a run of typing, as it does in the text control.
    const bool newLine =
        std::any_of(text.begin(), text.end(), [](QChar c) { return endsLine(c.unicode()); });
    const EditRun run = newLine ? EditRun::None : EditRun::Typing;
    QTextCursor cursor = editInLongView(run);
    cursor.insertText(text);
    editInLongViewDone(cursor, run);
}

void TextArea::deleteInLongView(qsizetype to, EditRun run) {
    if (m_longView->hasSelection())
        run = EditRun::None;
    else if (to == m_longView->caret())
        return;
    QTextCursor cursor = editInLongView(run);
    if (!cursor.hasSelection())
        cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    editInLongViewDone(cursor, run);
}

namespace {
// The places around `at` where a caret may stand, or where a word starts: a short stretch of the
// text is enough to find them, never the whole paragraph.
qsizetype boundaryFrom(const QString& text, qsizetype at, int direction,
                       QTextBoundaryFinder::BoundaryType type) {
    constexpr qsizetype reach = 512;
    const qsizetype from = std::max<qsizetype>(0, at - reach);
    const qsizetype to = std::min(text.size(), at + reach);
    const QString part = text.mid(from, to - from);
    QTextBoundaryFinder finder(type, part);
    finder.setPosition(at - from);
    for (;;) {
        const qsizetype next =
            direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
        if (next < 0)
            return direction > 0 ? to : from;
        // A word move stops where a word or a mark starts, as in the text control (forward,
        // also at the end of the text).
        const qsizetype place = from + next;
        if (type == QTextBoundaryFinder::Grapheme || place == text.size() ||
            (direction < 0 && next == 0) || !text.at(place).isSpace())
            return place;
    }
}
} // namespace

bool TextArea::longEditKey(QKeyEvent* event) {
    using K = QKeySequence;
    const QString& shown = m_longView->text();
    const qsizetype caret = m_longView->caret();
    const qsizetype anchor = m_longView->anchor();
    if (event->matches(K::SelectAll)) {
        selectWholeText();
        return true;
    }
    if (event->matches(K::Copy)) {
        copySelection();
        return true;
    }
    if (event->matches(K::Cut)) {
        cut();
        return true;
    }
    if (event->matches(K::Paste)) {
        paste();
        return true;
    }
    const auto grapheme = [&](int direction) {
        return boundaryFrom(shown, caret, direction, QTextBoundaryFinder::Grapheme);
    };
    const auto word = [&](int direction) {
        return boundaryFrom(shown, caret, direction, QTextBoundaryFinder::Word);
    };
    if (event->matches(K::Delete)) {
        deleteInLongView(grapheme(+1), EditRun::Deleting);
        return true;
    }
    if (event->matches(K::DeleteEndOfWord)) {
        deleteInLongView(word(+1), EditRun::None);
        return true;
    }
    if (event->matches(K::DeleteStartOfWord)) {
        deleteInLongView(word(-1), EditRun::None);
        return true;
    }
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        // Backspace takes one character back, not a whole cluster: a combining mark typed
        // last goes alone, as in the text control.
        qsizetype to = caret - 1;
        if (to > 0 && shown.at(to).isLowSurrogate() && shown.at(to - 1).isHighSurrogate())
            --to;
        deleteInLongView(std::max<qsizetype>(0, to), EditRun::Backspacing);
        return true;
    }
    if (event->matches(K::InsertParagraphSeparator)) {
        typeInLongView(QStringLiteral("\n"));
        return true;
    }
    if (event->matches(K::InsertLineSeparator)) {
        typeInLongView(QString(QChar(lineSeparator)));
        return true;
    }

    // Moves of the caret, each with Shift selecting as it goes.
    enum class Step { Character, Word, Line, Page, LineEdge, Paragraph, Document };
    struct Move {
        K::StandardKey move;
        K::StandardKey select;
        Step step;
        int direction;
    };
    static const Move moves[] = {
        {K::MoveToNextChar, K::SelectNextChar, Step::Character, +1},
        {K::MoveToPreviousChar, K::SelectPreviousChar, Step::Character, -1},
        {K::MoveToNextWord, K::SelectNextWord, Step::Word, +1},
        {K::MoveToPreviousWord, K::SelectPreviousWord, Step::Word, -1},
        {K::MoveToNextLine, K::SelectNextLine, Step::Line, +1},
        {K::MoveToPreviousLine, K::SelectPreviousLine, Step::Line, -1},
        {K::MoveToNextPage, K::SelectNextPage, Step::Page, +1},
        {K::MoveToPreviousPage, K::SelectPreviousPage, Step::Page, -1},
        {K::MoveToStartOfLine, K::SelectStartOfLine, Step::LineEdge, -1},
        {K::MoveToEndOfLine, K::SelectEndOfLine, Step::LineEdge, +1},
        {K::MoveToStartOfBlock, K::SelectStartOfBlock, Step::Paragraph, -1},
        {K::MoveToEndOfBlock, K::SelectEndOfBlock, Step::Paragraph, +1},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument, Step::Document, -1},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument, Step::Document, +1},
    };
    for (const Move& m : moves) {
        const bool selecting = event->matches(m.select);
        if (!selecting && !event->matches(m.move))
            continue;
        const bool vertical = m.step == Step::Line || m.step == Step::Page;
        if (!vertical)
            m_goalX = -1;
        else if (m_goalX < 0)
            m_goalX = m_longView->xOf(caret);
        qsizetype to = caret;
        switch (m.step) {
        case Step::Character:
            // A selection left by an arrow ends at its side.
            if (!selecting && anchor != caret)
                to = m.direction > 0 ? std::max(anchor, caret) : std::min(anchor, caret);
            else
                to = grapheme(m.direction);
            break;
        case Step::Word:
            to = word(m.direction);
            break;
        case Step::Line:
            to = m_longView->offsetMovedByLines(caret, m.direction, m_goalX);
            break;
        case Step::Page: {
            // As in the text control: the view goes on past the line cut at its bottom, and
            // the caret stays where it was in the view; a page that cannot go on takes it to
            // the end the text reaches.
            const int y = m_longView->cursorRect(caret).center().y();
            const qsizetype top = m_longView->topOffset();
            m_longView->scrollByLines(qsizetype(m.direction) * m_longView->linesShown());
            if (m_longView->topOffset() == top)
                to = m.direction > 0 ? shown.size() : 0;
            else
                to = m_longView->caretAt(QPoint(0, y), m_goalX);
            break;
        }
        case Step::LineEdge: {
            const auto [start, end] = m_longView->lineAround(caret);
            // The end of a line that wraps at a blank is before that blank, so that the caret
            // stays on it; a line that breaks a word ends after its last character.
            const bool wraps = end < shown.size() && shown.at(end) != u'\n';
            to = m.direction < 0 || !(wraps && end > start && shown.at(end - 1).isSpace())
                     ? (m.direction < 0 ? start : end)
                     : end - 1;
            break;
        }
        case Step::Paragraph:
            to = m.direction < 0 ? shown.lastIndexOf(u'\n', std::max<qsizetype>(0, caret - 1)) + 1
                                 : firstLineEnd(shown, caret);
            if (m.direction < 0 && caret == 0)
                to = 0;
            break;
        case Step::Document:
            to = m.direction < 0 ? 0 : shown.size();
            break;
        }
        placeInLongView(selecting ? anchor : to, to);
        return true;
    }

    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        if (tabChangesFocus())
            return false;
        typeInLongView(QStringLiteral("\t"));
        return true;
    }
    // Typing: printable text, not a shortcut (AltGr gives Ctrl+Alt on some desktops).
    const QString typed = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shortcut =
        (mods & Qt::MetaModifier) || ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier));
    if (!typed.isEmpty() && !shortcut && (typed.at(0).isPrint() || typed.at(0) == u'\t')) {
        typeInLongView(typed);
        return true;
    }
    return false;
}

void TextArea::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode) {
    if (!m_longEdit) {
        QPlainTextEdit::moveCursor(operation, mode);
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.movePosition(operation, mode);
    setTextCursor(cursor);
}

void TextArea::cut() {
    if (!m_longEdit) {
        QPlainTextEdit::cut();
        return;
    }
    if (!m_longView->hasSelection())
        return;
    copySelection();
    deleteInLongView(m_longView->caret(), EditRun::None);
}

void TextArea::paste() {
    // The one paste of the area, whichever shows the text: it fetches the clipboard's text once.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        insertFromMimeData(clipboard->mimeData(QClipboard::Clipboard));
}

void TextArea::replaceShown(qsizetype start, qsizetype end, const QString& text) {
    if (isReadOnly())
        return;
    finishPaste();
    const qsizetype length = shownLength();
    QTextCursor cursor(m_doc);
    cursor.setPosition(int(std::clamp<qsizetype>(start, 0, length)));
    cursor.setPosition(int(std::clamp<qsizetype>(end, 0, length)), QTextCursor::KeepAnchor);
    // A long text goes in while the long view shows the document, as a paste's long line does.
    if (text.size() > longParagraph)
        showInLongView();
    cursor.insertText(text);
    followParagraphs();
}

QVariant TextArea::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!m_longEdit)
        return QPlainTextEdit::inputMethodQuery(query);
    // An input method is told of a stretch around the caret, never the whole paragraph.
    constexpr qsizetype reach = 256;
    const QString& shown = m_longView->text();
    const qsizetype caret = m_longView->caret();
    const qsizetype from = std::max<qsizetype>(0, caret - reach);
    const qsizetype to = std::min(shown.size(), caret + reach);
    switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const qsizetype at = query == Qt::ImCursorRectangle ? caret : m_longView->anchor();
        const QRect rect = m_longView->cursorRect(at);
        return QRect(mapFromGlobal(m_longView->viewport()->mapToGlobal(rect.topLeft())),
                     rect.size());
    }
    case Qt::ImSurroundingText:
        return shown.mid(from, to - from);
    case Qt::ImCursorPosition:
        return int(caret - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp(m_longView->anchor(), from, to) - from);
    case Qt::ImCurrentSelection:
        return m_longView->selectedText();
    case Qt::ImTextBeforeCursor:
        return shown.mid(from, caret - from);
    case Qt::ImTextAfterCursor:
        return shown.mid(caret, to - caret);
    default:
        return QPlainTextEdit::inputMethodQuery(query);
    }
}

void TextArea::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (m_longEdit)
        m_longView->setCaretShown(true);
}

void TextArea::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (m_longEdit)
        m_longView->setCaretShown(false);
}

LongTextView* TextArea::makeLongView() {
    auto* view = new LongTextView(this);
    view->setTextOption(document()->defaultTextOption());
    view->setDocumentMargin(document()->documentMargin());
    view->setToolTip(toolTip());
    // It stands in for the area, so assistive technology calls it the same.
    view->setAccessibleName(accessibleName());
    // The view is no child of the area's viewport: its points go across through the screen.
    const auto toViewport = [this, view](const QPoint& pos) {
        return viewport()->mapFromGlobal(view->viewport()->mapToGlobal(pos));
    };
    view->onContextMenu = [this, toViewport](const QPoint& pos, const QPoint& globalPos) {
        showContextualMenu(toViewport(pos), globalPos);
    };
    view->onMousePress = [this, toViewport](const QPoint& pos) {
        if (!onMouseDown)
            return false;
        const QPoint p = toViewport(pos);
        bool taken = false;
        Guard::run([&] { taken = onMouseDown(p.x(), p.y()); });
        return taken;
    };
    view->onSelectionChanged = [this](bool settled) {
        m_goalX = -1;
        selectionMovedInLongView(settled);
    };
    view->onPasteSelection = [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard && clipboard->supportsSelection())
            insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
    };
    // Drops on the view are the area's.
    view->viewport()->installEventFilter(this);
    view->onZoomWheel = [this](QWheelEvent* event) { QPlainTextEdit::wheelEvent(event); };
    return view;
}

QString TextArea::shownText() const {
    return showsLongText() ? m_longView->text() : m_doc->toPlainText();
}

qsizetype TextArea::shownLength() const {
    return showsLongText() ? m_longView->text().size()
                           : std::max(0, document()->characterCount() - 1);
}

QString TextArea::shownText(qsizetype start, qsizetype end) const {
    const qsizetype length = shownLength();
    start = std::clamp<qsizetype>(start, 0, length);
    end = std::clamp<qsizetype>(end, start, length);
    if (showsLongText())
        return m_longView->text().mid(start, end - start);
    QTextCursor range(document());
    range.setPosition(int(start));
    range.setPosition(int(end), QTextCursor::KeepAnchor);
    return asDocumentGivesItBack(range.selectedText());
}

void TextArea::selectWholeText() {
    if (!showsLongText()) {
        QPlainTextEdit::selectAll();
        return;
    }
    m_longView->select(0, m_longView->text().size());
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(m_longView->selectedText(), QClipboard::Selection);
    announceSelection();
}

void TextArea::selectShown(qsizetype anchor, qsizetype caret) {
    const qsizetype length = shownLength();
    anchor = std::clamp<qsizetype>(anchor, 0, length);
    caret = std::clamp<qsizetype>(caret, 0, length);
    if (!showsLongText()) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(int(anchor));
        cursor.setPosition(int(caret), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return;
    }
    m_longView->select(anchor, caret);
    m_longView->ensureVisible(caret);
    announceSelection();
}

void TextArea::copySelection() {
    if (!showsLongText()) {
        QPlainTextEdit::copy();
        return;
    }
    if (m_longView->hasSelection())
        QGuiApplication::clipboard()->setText(m_longView->selectedText());
}

void TextArea::announceChange(const QString& before, const QString& after) {
    if (!TextAreaAccessible::listening())
        return;
    // Only what changed, so that a result that grew at its end is not read out whole again.
    qsizetype same = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (same < shorter && before.at(same) == after.at(same))
        ++same;
    if (same == before.size() && same == after.size())
        return;
    const int at = int(same);
    if (same == before.size()) {
        QAccessibleTextInsertEvent inserted(this, at, after.mid(same));
        TextAreaAccessible::notify(inserted);
    } else if (same == after.size()) {
        QAccessibleTextRemoveEvent removed(this, at, before.mid(same));
        TextAreaAccessible::notify(removed);
    } else {
        QAccessibleTextUpdateEvent updated(this, at, before.mid(same), after.mid(same));
        TextAreaAccessible::notify(updated);
    }
}

void TextArea::announceSelection() {
    if (!TextAreaAccessible::listening() || !showsLongText())
        return;
    QAccessibleTextSelectionEvent selection(this, int(m_longView->selectionStart()),
                                            int(m_longView->selectionEnd()));
    selection.setCursorPosition(int(m_longView->caret()));
    TextAreaAccessible::notify(selection);
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    // The keys take back or bring back a long paste whole, as the menu's Undo does.
    if (!isReadOnly() &&
        (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        Guard::run([&] { undoOrRedo(event->matches(QKeySequence::Redo)); });
        event->accept();
        return;
    }
    // A read-only area has one edit, Clear, which its Redo key brings back after an Undo.
    if (isReadOnly() && event->matches(QKeySequence::Redo)) {
        if (m_clearUndone)
            Guard::run([&] { clearAsEdit(); });
        event->accept();
        return;
    }
    // Typing goes after the whole paste, and Undo takes all of it back. A modifier pressed on
    // its own types nothing: it may start Ctrl+Z.
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        break;
    default:
        finishPaste();
    }
    // The paste is the area's own, made outside the text control: a long line it brings may
    // hand the document to the long view, which must not happen under the control's feet.
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        Guard::run([&] { paste(); });
        event->accept();
        return;
    }
    if (m_longEdit) {
        // The text control holds only the stand-in: no key may reach it, but those that move
        // the focus.
        bool taken = false;
        Guard::run([&] { taken = longEditKey(event); });
        if (taken)
            event->accept();
        else if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            QPlainTextEdit::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    if (showsLongText() && longViewKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TextArea::longViewKey(QKeyEvent* event) {
    // A read-only area selects and copies by these shortcuts only, and otherwise scrolls.
    if (event == QKeySequence::SelectAll) {
        selectWholeText();
        return true;
    }
    if (event == QKeySequence::Copy) {
        copySelection();
        return true;
    }
    if (event == QKeySequence::MoveToPreviousPage) {
        m_longView->scroll(QAbstractSlider::SliderPageStepSub);
        return true;
    }
    if (event == QKeySequence::MoveToNextPage) {
        m_longView->scroll(QAbstractSlider::SliderPageStepAdd);
        return true;
    }
    const bool plain = event->modifiers() == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        m_longView->scroll(event->modifiers() & Qt::ShiftModifier
                               ? QAbstractSlider::SliderPageStepSub
                               : QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Up:
        m_longView->scroll(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        m_longView->scroll(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Home:
        if (!plain)
            return false;
        m_longView->scroll(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        if (!plain)
            return false;
        m_longView->scroll(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
    finishPaste();
    if (!m_longEdit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The long view takes composed text once it is committed; it shows no text being composed.
    event->accept();
    if (!event->commitString().isEmpty())
        Guard::run([&] { typeInLongView(event->commitString()); });
}

void TextArea::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (m_longView)
        m_longView->setGeometry(contentsRect());
}

void TextArea::acceptTextDrop() {
    m_acceptText = true;
    setAcceptDrops(true);
}

void TextArea::acceptFileDrop(const QString& typeName) {
    m_fileTypes.append(typeName);
    setAcceptDrops(true);
}

bool TextArea::accepts(const DragItem& item) const {
    if (item.hasText() && m_acceptText)
        return true;
    if (!item.hasFile() || QFileInfo(item.filePath()).isDir())
        return false;
    for (const QString& type : m_fileTypes)
        if (LectoriaFileTypes::fileIsOfType(item.filePath(), type))
            return true;
    return false;
}

bool TextArea::eventFilter(QObject* watched, QEvent* event) {
    if (m_longView && watched == m_longView->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::DragLeave:
            dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            return QPlainTextEdit::eventFilter(watched, event);
        }
    }
    if (watched != viewport())
        return QPlainTextEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        m_pressTaken = false;
        if (!onMouseDown)
            break;
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        bool taken = false;
        Guard::run([&] { taken = onMouseDown(p.x(), p.y()); });
        m_pressTaken = taken;
        return taken;
    }
    case QEvent::MouseMove:
        if (m_pressTaken)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressTaken) {
            m_pressTaken = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    showContextualMenu(event->pos(), event->globalPos());
}

void TextArea::showContextualMenu(const QPoint& pos, const QPoint& globalPos) {
    if (!onConstructContextualMenu)
        return;
    QMenu menu(this);
    bool show = false;
    Guard::run([&] { show = onConstructContextualMenu(&menu, pos.x(), pos.y()); });
    if (!show || menu.isEmpty())
        return;
    QAction* chosen = Seams::popUpMenu(&menu, globalPos);
    if (chosen && onContextualMenuAction)
        Guard::run([&] { onContextualMenuAction(chosen); });
}

namespace {
// A drop takes a copy: the source keeps what was dragged, even where it offered a move.
void acceptAsCopy(QDropEvent* event) {
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}
} // namespace

void TextArea::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts(DragItem::fromMimeData(event->mimeData())))
        acceptAsCopy(event);
    else
        event->ignore();
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
    // The whole text is replaced, so no insertion point follows the mouse.
    if (accepts(DragItem::fromMimeData(event->mimeData())))
        acceptAsCopy(event);
    else
        event->ignore();
}

void TextArea::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

void TextArea::dropEvent(QDropEvent* event) {
    const DragItem item = DragItem::fromMimeData(event->mimeData());
    if (!accepts(item)) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
    if (onDropObject)
        Guard::run([&] { onDropObject(item, event->dropAction()); });
}
