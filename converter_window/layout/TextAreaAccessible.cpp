#include "converter_window/layout/TextAreaAccessible.h"

#include "converter_window/layout/LongTextView.h"
#include "converter_window/layout/TextArea.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>

namespace {
QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("TextArea"))
        if (auto* area = qobject_cast<TextArea*>(object))
            return new TextAreaAccessible(area);
    return nullptr;
}
} // namespace

TextAreaAccessible::TextAreaAccessible(TextArea* area)
    : QAccessibleWidget(area, QAccessible::EditableText) {}

void TextAreaAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void TextAreaAccessible::notify(QAccessibleEvent& event) {
    if (listener)
        listener(event);
    else
        QAccessible::updateAccessibility(&event);
}

TextArea* TextAreaAccessible::area() const {
    return static_cast<TextArea*>(widget());
}

void* TextAreaAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !area()->isReadOnly())
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextAreaAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.readOnly = area()->isReadOnly();
    s.editable = !area()->isReadOnly();
    return s;
}

QString TextAreaAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return area()->shownText();
    return QAccessibleWidget::text(type);
}

void TextAreaAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    if (area()->showsLongText()) {
        const LongTextView* view = area()->longTextView();
        *startOffset = int(view->selectionStart());
        *endOffset = int(view->selectionEnd());
        return;
    }
    const QTextCursor cursor = area()->textCursor();
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int TextAreaAccessible::selectionCount() const {
    if (area()->showsLongText())
        return area()->longTextView()->hasSelection() ? 1 : 0;
    return area()->textCursor().hasSelection() ? 1 : 0;
}

void TextAreaAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextAreaAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    setCursorPosition(cursorPosition());
}

void TextAreaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    if (area()->showsLongText()) {
        area()->longTextView()->select(startOffset, endOffset);
        return;
    }
    QTextCursor cursor = area()->textCursor();
    cursor.setPosition(startOffset);
    cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
    area()->setTextCursor(cursor);
}

int TextAreaAccessible::cursorPosition() const {
    if (area()->showsLongText())
        return int(area()->longTextView()->caret());
    return area()->textCursor().position();
}

void TextAreaAccessible::setCursorPosition(int position) {
    setSelection(0, position, position);
}

QString TextAreaAccessible::text(int startOffset, int endOffset) const {
    return area()->shownText(startOffset, endOffset);
}

std::pair<int, int> TextAreaAccessible::lineAround(int offset) const {
    TextArea* a = area();
    if (a->showsLongText()) {
        const auto [start, end] = a->longTextView()->lineAround(offset);
        return {int(start), int(end)};
    }
    const QTextBlock block = a->document()->findBlock(offset);
    if (!block.isValid())
        return {offset, offset};
    const QTextLayout* layout = block.layout();
    const int inBlock = offset - block.position();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(std::min(inBlock, block.length() - 1));
        if (line.isValid()) {
            const int start = block.position() + line.textStart();
            int end = start + line.textLength();
            end = std::min(end, block.position() + block.length() - 1);
            return {start, end};
        }
    }
    return {block.position(), block.position() + block.length() - 1};
}

// Lines are the lines shown, as a reader moving down the area meets them; the other boundaries
// are those of the text.
QString TextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (boundaryType != QAccessible::LineBoundary || offset < 0 || offset > length)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    auto [start, end] = lineAround(offset);
    // The line end belongs to the line it ends.
    if (end < length && text(end, end + 1) == QLatin1String("\n"))
        ++end;
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString TextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (boundaryType != QAccessible::LineBoundary || offset < 0 || offset > length)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    const int start = lineAround(offset).first;
    if (start == 0) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString TextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (boundaryType != QAccessible::LineBoundary || offset < 0 || offset > length)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    int next = lineAround(offset).second;
    if (next < length && text(next, next + 1) == QLatin1String("\n"))
        ++next;
    if (next >= length && lineAround(next).first == lineAround(offset).first) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return textAtOffset(next, boundaryType, startOffset, endOffset);
}

int TextAreaAccessible::characterCount() const {
    return int(std::min<qsizetype>(area()->shownLength(), INT_MAX));
}

QRect TextAreaAccessible::characterRect(int offset) const {
    TextArea* a = area();
    if (offset < 0 || offset > characterCount())
        return QRect();
    if (a->showsLongText()) {
        LongTextView* view = a->longTextView();
        const QRect box = view->characterRect(offset);
        return QRect(view->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    QTextCursor cursor(a->document());
    cursor.setPosition(offset);
    const QRect caret = a->cursorRect(cursor);
    const QString character = a->shownText(offset, offset + 1);
    const int width = character.isEmpty() || character == QLatin1String("\n")
                          ? 1
                          : QFontMetrics(a->font()).horizontalAdvance(character);
    return QRect(a->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height()));
}

int TextAreaAccessible::offsetAtPoint(const QPoint& point) const {
    TextArea* a = area();
    if (a->showsLongText()) {
        LongTextView* view = a->longTextView();
        return int(view->offsetAt(view->viewport()->mapFromGlobal(point)));
    }
    const QPoint local = a->viewport()->mapFromGlobal(point);
    if (!a->viewport()->rect().contains(local))
        return -1;
    // The character under the point, not the nearest place between two.
    QTextCursor cursor = a->cursorForPosition(local);
    if (cursor.positionInBlock() > 0 && a->cursorRect(cursor).left() > local.x()) {
        QTextCursor before = cursor;
        before.movePosition(QTextCursor::PreviousCharacter);
        if (a->cursorRect(before).top() == a->cursorRect(cursor).top())
            return before.position();
    }
    return cursor.position();
}

void TextAreaAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Q_UNUSED(endIndex);
    TextArea* a = area();
    if (a->showsLongText()) {
        a->longTextView()->ensureVisible(startIndex);
        return;
    }
    // The area's scroll bar counts shown lines.
    QTextCursor cursor(a->document());
    cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
    const QTextBlock block = cursor.block();
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        line += layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
    QScrollBar* bar = a->verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + bar->pageStep())
        bar->setValue(line - bar->pageStep() + 1);
}

QString TextAreaAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // Plain text: one run without attributes of its own.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void TextAreaAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TextAreaAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void TextAreaAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    TextArea* a = area();
    if (a->isReadOnly())
        return;
    a->finishPaste();
    const int length = characterCount();
    QTextCursor cursor(a->document());
    cursor.setPosition(std::clamp(startOffset, 0, length));
    cursor.setPosition(std::clamp(endOffset, 0, length), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}
