#pragma once

#include <QAccessibleWidget>
#include <functional>
#include <utility>

class TextArea;

// What assistive technology reads of a text area: its whole text, whether the document or the
// long-text view holds it, with the caret, the selection and where each character is shown.
class TextAreaAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TextAreaAccessible(TextArea* area);

    // Registers the interface for every text area; once is enough.
    static void install();
    // Tells assistive technology of a change of a text area, or the listener where one is set
    // (Seams::setAccessibleListener, a test's: without a desktop's assistive technology
    // nothing is told).
    static void notify(QAccessibleEvent& event);
    static bool listening();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: the editable area only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // Which text a boundary query asks for: at the place, or the item before or after it.
    enum class Side { At, Before, After };

private:
    QString query(Side side, int offset, QAccessible::TextBoundaryType type, int* startOffset,
                  int* endOffset) const;
    QString lineQuery(Side side, int offset, int* startOffset, int* endOffset) const;
    TextArea* area() const;
    // The shown line that holds a character, as start and end (its line end excluded).
    std::pair<int, int> lineAround(int offset) const;
};
