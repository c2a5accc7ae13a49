#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <QTextOption>
#include <QTimer>
#include <functional>
#include <vector>

// A read-only view of a long plain text that lays out only what it shows. A text area lays out a
// whole paragraph at once, which for a joined multi-megabyte result takes seconds; this view
// wraps lines a few kilobytes at a time, as far as the view needs them, and finishes the rest
// in short slices while the application is idle. Wrapping is greedy, so lines found a piece at a
// time are the same lines a whole-paragraph layout finds.
//
// The view takes neither the focus nor mouse presses: the text area that owns it keeps the
// focus and hands it the navigation keys.
class LongTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LongTextView(QWidget* parent = nullptr);

    // Replaces the text. Lines that lie wholly before the first changed character are kept,
    // so text that changes at its end lays out only the end again.
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    // Margins and wrapping as the owning text area uses them.
    void setTextOption(const QTextOption& option);
    void setDocumentMargin(qreal margin);

    // Page Up/Down, Up/Down and Ctrl+Home/End scroll; true when the key was one of them.
    bool navigate(int key, Qt::KeyboardModifiers modifiers);

    // The first line shown, and the number of lines laid out so far.
    int topLine() const;
    qsizetype laidOutLines() const { return qsizetype(m_starts.size()); }
    bool isLaidOut() const { return m_complete; }
    // The text of a laid-out line, without its line end.
    QString lineText(qsizetype line) const;

    // A contextual-menu request at pos in the view's viewport.
    std::function<void(const QPoint& pos, const QPoint& globalPos)> onContextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal wrapWidth() const;
    qreal lineHeight() const;
    int visibleLines() const;
    // Where a laid-out line ends, its line end included.
    qsizetype lineEnd(qsizetype line) const;
    // Lays out one piece of a few kilobytes after the last known line.
    void layoutPiece();
    // Lays out until `lines` lines are known or the text is done.
    void layoutUpTo(qsizetype lines);
    void forgetLayout();
    void updateScrollBar();
    void layoutWhileIdle();

    QString m_text;
    std::vector<qsizetype> m_starts; // starts of the complete lines found so far
    qsizetype m_laidTo = 0;          // where the first line not yet found starts
    bool m_complete = true;
    qreal m_laidOutWidth = -1;
    QTextOption m_option;
    qreal m_margin = 4;
    QTimer m_idle;
};
