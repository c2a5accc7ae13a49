#include "converter_window/layout/TextAreaAccessible.h"

#include "converter_window/layout/LongTextView.h"
#include "converter_window/layout/TextArea.h"
#include "platform/BackgroundWork.h"
#include "platform/Seams.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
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
    if (const Seams::AccessibleListener& listener = Seams::accessibleListener())
        listener(event);
    else
        QAccessible::updateAccessibility(&event);
}

bool TextAreaAccessible::listening() {
    return QAccessible::isActive() || bool(Seams::accessibleListener());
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
    if (selectionIndex == 0)
        area()->selectShown(startOffset, endOffset);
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

namespace {

// A stretch of a text, which the standard boundary queries read as if it were all of it.
class TextStretch : public QAccessibleTextInterface {
public:
    explicit TextStretch(QString text) : m_text(std::move(text)) {}
    const QString& all() const { return m_text; }

    QString text(int startOffset, int endOffset) const override {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }
    // The boundary queries ask for nothing else.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return QString();
    }

private:
    QString m_text;
};

QString standardQuery(const QAccessibleTextInterface& reader, TextAreaAccessible::Side side,
                      int offset, QAccessible::TextBoundaryType type, int* startOffset,
                      int* endOffset) {
    switch (side) {
    case TextAreaAccessible::Side::Before:
        return reader.QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset,
                                                                 endOffset);
    case TextAreaAccessible::Side::After:
        return reader.QAccessibleTextInterface::textAfterOffset(offset, type, startOffset,
                                                                endOffset);
    case TextAreaAccessible::Side::At:
        break;
    }
    return reader.QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
}

// Whether the text of a stretch between from and to holds two boundaries of the kind: a whole
// segment, which is context enough for a boundary finder to judge the places beyond it as it
// would in the whole text. A finder that starts in the middle of a text may see a boundary
// where there is none in the whole text, but only within the first segment.
bool segmentBetween(const QString& stretch, QTextBoundaryFinder::BoundaryType kind, qsizetype from,
                    qsizetype to) {
    QTextBoundaryFinder finder(kind, stretch);
    finder.setPosition(from);
    int found = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0 && at < to; at = finder.toNextBoundary())
        if (++found == 2)
            return true;
    return false;
}

// Whether a standard query on a stretch of the text, cut from it before and after as told,
// answered as it would on the whole text: what it found, and the place asked about, lie far
// enough from each cut edge.
bool answeredAsWhole(const QString& stretch, TextAreaAccessible::Side side,
                     QAccessible::TextBoundaryType type, qsizetype at, int start, int end,
                     bool cutBefore, bool cutAfter) {
    // Nothing found: the text beyond a cut edge on the side looked at may hold it. Nothing at the
    // place itself (the end of the text, where the caret usually is) is judged as a find there
    // is: by the context on either side, so that it is not looked for again in the whole text.
    if (start < 0 && side == TextAreaAccessible::Side::Before)
        return !cutBefore;
    if (start < 0 && side == TextAreaAccessible::Side::After)
        return !cutAfter;
    const qsizetype low = start < 0 ? at : std::min<qsizetype>(start, at);
    const qsizetype high = start < 0 ? at : std::max<qsizetype>(end, at);
    if (type == QAccessible::ParagraphBoundary) {
        // A paragraph is found by its line ends, which lie inside when it does not touch an edge.
        return (!cutBefore || low > 0) && (!cutAfter || high < stretch.size());
    }
    const QTextBoundaryFinder::BoundaryType kind =
        type == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
        : type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                : QTextBoundaryFinder::Grapheme;
    return (!cutBefore || segmentBetween(stretch, kind, 0, low)) &&
           (!cutAfter || segmentBetween(stretch, kind, high, stretch.size()));
}

// How far either side of the place asked about the first stretch reaches; each further try
// reaches four times as far.
constexpr qsizetype kFirstReach = 512;

} // namespace

// Lines are the lines shown, as a reader moving down the area meets them; the other boundaries
// are those of the text, found in the text around the place asked about: the standard queries
// would copy out the whole text and run a boundary finder over all of it at every call.
QString TextAreaAccessible::query(Side side, int offset, QAccessible::TextBoundaryType type,
                                  int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int length = characterCount();
    if (offset == -1)
        offset = length; // the end, as the standard queries take it
    if (offset < 0 || offset > length)
        return QString();
    switch (type) {
    case QAccessible::LineBoundary:
        return lineQuery(side, offset, startOffset, endOffset);
    case QAccessible::NoBoundary:
        if (side != Side::At)
            return QString();
        *startOffset = 0;
        *endOffset = length;
        return text(0, length);
    case QAccessible::SentenceBoundary:
    case QAccessible::WordBoundary:
        // The standard query never returns for the place after the last sentence, or after a
        // last word that ends the text (where the caret is once a word is typed): it is in that
        // sentence or word.
        if (side == Side::At && offset == length) {
            if (length == 0)
                return QString();
            --offset;
        }
        break;
    default:
        break;
    }
    for (qsizetype reach = kFirstReach;; reach *= 4) {
        const int from = int(std::max<qsizetype>(0, offset - reach));
        const int to = int(std::min<qsizetype>(length, offset + reach));
        const TextStretch stretch(text(from, to));
        int start = -1;
        int end = -1;
        const QString found = standardQuery(stretch, side, offset - from, type, &start, &end);
        if ((from == 0 && to == length) || answeredAsWhole(stretch.all(), side, type, offset - from,
                                                           start, end, from > 0, to < length)) {
            *startOffset = start < 0 ? start : start + from;
            *endOffset = end < 0 ? end : end + from;
            return found;
        }
    }
}

QString TextAreaAccessible::lineQuery(Side side, int offset, int* startOffset,
                                      int* endOffset) const {
    const int length = characterCount();
    if (side == Side::Before) {
        const int start = lineAround(offset).first;
        if (start == 0)
            return QString();
        return lineQuery(Side::At, start - 1, startOffset, endOffset);
    }
    if (side == Side::After) {
        int next = lineAround(offset).second;
        if (next < length && text(next, next + 1) == QLatin1String("\n"))
            ++next;
        if (next >= length && lineAround(next).first == lineAround(offset).first)
            return QString();
        return lineQuery(Side::At, next, startOffset, endOffset);
    }
    auto [start, end] = lineAround(offset);
    // The line end belongs to the line it ends.
    if (end < length && text(end, end + 1) == QLatin1String("\n"))
        ++end;
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString TextAreaAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return query(Side::At, offset, boundaryType, startOffset, endOffset);
}

QString TextAreaAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return query(Side::Before, offset, boundaryType, startOffset, endOffset);
}

QString TextAreaAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return query(Side::After, offset, boundaryType, startOffset, endOffset);
}

int TextAreaAccessible::characterCount() const {
    return int(std::min<qsizetype>(area()->shownLength(), INT_MAX));
}

QRect TextAreaAccessible::characterRect(int offset) const {
    TextArea* a = area();
    if (offset < 0 || offset > characterCount())
        return QRect();
    // The box starts at the caret before the character, whichever shows the text.
    QPoint topLeft;
    int height = 0;
    if (a->showsLongText()) {
        LongTextView* view = a->longTextView();
        const QRect caret = view->cursorRect(offset);
        topLeft = view->viewport()->mapToGlobal(caret.topLeft());
        height = caret.height();
    } else {
        QTextCursor cursor(a->document());
        cursor.setPosition(offset);
        const QRect caret = a->cursorRect(cursor);
        topLeft = a->viewport()->mapToGlobal(caret.topLeft());
        height = caret.height();
    }
    const QString character = a->shownText(offset, offset + 1);
    const int width = character.isEmpty() || character == QLatin1String("\n")
                          ? 1
                          : QFontMetrics(a->font()).horizontalAdvance(character);
    return QRect(topLeft, QSize(width, height));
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
    // While work runs (a long Undo going back a piece at a time), and until the keys typed
    // meanwhile have gone in, the text is not to be changed: the edit is refused, as the keys are
    // held; its offsets would not hold afterwards.
    if (a->isReadOnly() || BackgroundWork::holdsInput())
        return;
    a->replaceShown(startOffset, endOffset, text);
}
