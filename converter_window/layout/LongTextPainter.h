#pragma once

#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextLine>
#include <QTextOption>

class QPainter;
class QPointF;

// Draws the lines of the long-text view and measures across them, and says how far apart its
// rows are: all as the text area it stands in for does, so that a long text shows, and is
// described to assistive technology, exactly where a short one would be.
class LongTextPainter {
public:
    // How the text area stacks its rows: the distance from one line to the next in a
    // paragraph, the height of a line (which a paragraph's last line takes, and the caret has),
    // and the height of its text, by which the text area places a paragraph shown from a later
    // line.
    struct Rows {
        qreal pitch = 0;
        qreal height = 0;
        qreal natural = 0;
    };

    void setFont(const QFont& font);
    void setTextOption(const QTextOption& option);
    // The width lines wrap at.
    void setWidth(qreal width);

    const Rows& rows() const;
    // The distance across a shown line to the place before a column of it, and the column of
    // the character at a distance across it (or of the place between characters nearest it).
    qreal xOf(const QString& shown, qsizetype column) const;
    int columnAt(const QString& shown, qreal x,
                 QTextLine::CursorPosition mode = QTextLine::CursorOnCharacter) const;
    // Draws a shown line at a place, its characters from `from` to `to` in the selected format.
    void draw(QPainter* painter, const QString& shown, const QPointF& at, qsizetype from,
              qsizetype to, const QTextCharFormat& selected) const;

private:
    QFont m_font;
    QTextOption m_option;
    qreal m_width = 0;
    mutable Rows m_rows; // measured when first asked for after a change of font
};
