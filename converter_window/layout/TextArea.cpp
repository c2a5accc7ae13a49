#include "converter_window/layout/TextArea.h"

#include "core/LectoriaFileTypes.h"
#include "platform/Guard.h"
#include "platform/Seams.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setAcceptDrops(false);
    viewport()->installEventFilter(this);
    m_paste.next.setSingleShot(true);
    m_paste.next.setInterval(0);
    connect(&m_paste.next, &QTimer::timeout, this, [this] {
        if (!pasting())
            return;
        // Anything else that changed the text in between (Clear, Undo from the menu) ends the
        // paste where it stands, as if the rest had come after it.
        if (document()->revision() != m_paste.revision) {
            m_paste.rest.clear();
            m_paste.at = 0;
            return;
        }
        insertPasteSlice(pasteSlice);
    });
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    finishPaste();
    if (isReadOnly() || !source || !source->hasText() ||
        source->hasFormat(QStringLiteral("application/x-qrichtext"))) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    if (text.size() <= pasteSlice) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The text goes in as the document would take it from the clipboard: plain, in the
    // cursor's format, replacing the selection. All slices make one step to undo.
    m_paste.rest = std::move(text);
    m_paste.at = 0;
    m_paste.cursor = textCursor();
    insertPasteSlice(pasteSlice);
}

void TextArea::insertPasteSlice(qsizetype limit) {
    const QString& rest = m_paste.rest;
    const qsizetype left = rest.size() - m_paste.at;
    qsizetype length = left;
    if (length > limit) {
        // Whole lines where there is a line end; otherwise never between the two characters
        // of a CR LF pair or of a surrogate pair, which go in differently apart.
        const qsizetype lineEnd = rest.lastIndexOf(u'\n', m_paste.at + limit - 1);
        // A line longer than a slice goes in whole: the area lays out a whole paragraph at
        // every change of it, so a long line put in a slice at a time would cost the square
        // of its length.
        const qsizetype nextEnd =
            lineEnd >= m_paste.at ? lineEnd : rest.indexOf(u'\n', m_paste.at + limit);
        if (lineEnd >= m_paste.at + limit / 2 || lineEnd < m_paste.at) {
            length = (nextEnd < 0 ? rest.size() : nextEnd + 1) - m_paste.at;
        } else {
            length = limit;
            const qsizetype cut = m_paste.at + length;
            if ((rest.at(cut - 1) == u'\r' && rest.at(cut) == u'\n') ||
                rest.at(cut - 1).isHighSurrogate())
                --length;
        }
    }
    const bool first = m_paste.at == 0;
    const bool last = length == left;
    {
        // The area announces its change once, when the whole text is in: nobody converts or
        // copies half a paste.
        const QSignalBlocker quiet(this);
        if (first)
            m_paste.cursor.beginEditBlock();
        else
            m_paste.cursor.joinPreviousEditBlock();
        m_paste.cursor.insertText(rest.mid(m_paste.at, length));
        m_paste.cursor.endEditBlock();
    }
    m_paste.at += length;
    m_paste.revision = document()->revision();
    if (last)
        pasteDone();
    else
        m_paste.next.start();
}

void TextArea::pasteDone() {
    m_paste.next.stop();
    const QTextCursor end = m_paste.cursor;
    m_paste.rest.clear();
    m_paste.at = 0;
    m_paste.cursor = QTextCursor();
    setTextCursor(end);
    ensureCursorVisible();
    Q_EMIT undoAvailable(document()->isUndoAvailable());
    Q_EMIT textChanged();
}

void TextArea::finishPaste() {
    if (!pasting())
        return;
    if (document()->revision() != m_paste.revision) {
        m_paste.next.stop();
        m_paste.rest.clear();
        m_paste.at = 0;
        return;
    }
    insertPasteSlice(m_paste.rest.size());
}

namespace {
// A text document keeps line and paragraph separators as paragraph ends and gives a no-break
// space back as a blank; a long text held outside the document reads back the same way.
QString asDocumentGivesItBack(const QString& text) {
    const auto special = [](char16_t c) {
        return c == u'\r' || c == 0x00A0 || c == 0x2028 || c == 0x2029 || c == 0xFDD0 ||
               c == 0xFDD1;
    };
    const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
    if (std::none_of(codes, codes + text.size(), special))
        return text;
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
    return showsLongText() ? m_longView->text() : QPlainTextEdit::toPlainText();
}

void TextArea::setText(const QString& text) {
    // The new text replaces all of it, the rest of a paste too.
    m_paste.next.stop();
    m_paste.rest.clear();
    m_paste.at = 0;
    if (!isReadOnly() || text.size() <= longText) {
        if (m_longView && !m_longView->isHidden()) {
            m_longView->hide();
            m_longView->setText(QString());
        }
        QPlainTextEdit::setPlainText(text);
        return;
    }
    if (!m_longView) {
        m_longView = new LongTextView(this);
        m_longView->setTextOption(document()->defaultTextOption());
        m_longView->setDocumentMargin(document()->documentMargin());
        m_longView->setToolTip(toolTip());
        // It stands in for the area, so assistive technology calls it the same.
        m_longView->setAccessibleName(accessibleName());
        m_longView->onContextMenu = [this](const QPoint& pos, const QPoint& globalPos) {
            showContextualMenu(viewport()->mapFrom(m_longView->viewport(), pos), globalPos);
        };
    }
    m_longView->setGeometry(contentsRect());
    m_longView->setText(asDocumentGivesItBack(text));
    if (m_longView->isHidden()) {
        m_longView->show();
        m_longView->raise();
    }
    if (!document()->isEmpty()) {
        // The document's own change must not announce a text that this area does not hold.
        const QSignalBlocker quiet(this);
        QPlainTextEdit::setPlainText(QString());
    }
    Q_EMIT textChanged();
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    // Typing goes after the whole paste, and Undo takes all of it back.
    finishPaste();
    if (showsLongText() && m_longView->navigate(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent* event) {
    finishPaste();
    QPlainTextEdit::inputMethodEvent(event);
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
