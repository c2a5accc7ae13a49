// The long-text view finds its lines a piece at a time; they must be the lines that laying out
// each paragraph whole gives, also after the text changed at its end.

#include "ConverterTestSupport.h"
#include "converter_window/layout/LongTextView.h"
#include "converter_window/layout/TextArea.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// A paragraph of words of varied length, some of them long.
QString paragraph(int words, int variant) {
    static const QStringList vocabulary = {"and",
                                           "the",
                                           "LORD",
                                           "said",
                                           "unto",
                                           "Moses,",
                                           "In",
                                           "beginning",
                                           "God",
                                           "created",
                                           "the",
                                           "heaven",
                                           "earth.",
                                           "well-known",
                                           "a",
                                           "light",
                                           "Mahershalalhashbaz",
                                           "(A)",
                                           "“quoted”",
                                           "verily,"};
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += (i * 7 + variant) % 31 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        text += vocabulary[(i * 13 + variant * 5 + i / 7) % vocabulary.size()];
    }
    return text;
}

// The lines of the text as whole-paragraph layouts give them, without their line ends.
QStringList wholeLayoutLines(const QString& text, const QFont& font, const QTextOption& option,
                             qreal width) {
    QStringList lines;
    for (const QString& para : text.split(u'\n')) {
        if (para.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(para, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

QStringList viewLines(LongTextView& view) {
    // Every line, once the view found them all from the start.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(view.isLaidOut(), 20000); }();
    QStringList lines;
    for (qsizetype i = 0; i < view.laidOutLines(); ++i)
        lines << view.lineText(i);
    return lines;
}

// Wrapping as the output area wraps: at word boundaries, or anywhere in a word too long.
QTextOption wrappingOption() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Puts the view on screen at the given size; false when it never showed.
bool showAt(LongTextView& view, int width, int height) {
    view.resize(width, height);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

} // namespace

class TestLongTextView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesAreThoseOfWholeParagraphs_data();
    void linesAreThoseOfWholeParagraphs();
    void changedEndKeepsTheLinesRight();
    void keysScrollTheOutput();
    void findsTheLineOfAnyCharacter();
    void rowsAreWhereATextAreaPutsThem();

private:
    ConverterTestSupport support;
};

void TestLongTextView::linesAreThoseOfWholeParagraphs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("one long paragraph") << paragraph(6000, 1) << 300;
    QTest::newRow("narrow") << paragraph(3000, 2) << 60;
    QTest::newRow("paragraphs and empty lines")
        << paragraph(900, 3) + "\n\n" + paragraph(2, 4) + "\n" + paragraph(1500, 5) + "\n"
        << 250;
    QTest::newRow("a word longer than a piece")
        << paragraph(10, 6) + " " + QString(9000, u'x') + " " + paragraph(700, 7) << 200;
}

void TestLongTextView::linesAreThoseOfWholeParagraphs() {
    QFETCH(QString, text);
    QFETCH(int, width);
    LongTextView view;
    view.setDocumentMargin(4);
    const QTextOption option = wrappingOption();
    view.setTextOption(option);
    QVERIFY(showAt(view, width + 8 + view.verticalScrollBar()->sizeHint().width(), 200));
    view.setText(text);
    const qreal wrap = view.viewport()->width() - 8;
    const QStringList expected = wholeLayoutLines(text, view.font(), option, wrap);
    const QStringList found = viewLines(view);
    QCOMPARE(found.size(), expected.size());
    QCOMPARE(found, expected);
}

void TestLongTextView::changedEndKeepsTheLinesRight() {
    LongTextView view;
    const QTextOption option = wrappingOption();
    view.setTextOption(option);
    QVERIFY(showAt(view, 320, 200));
    QString text = paragraph(5000, 8);
    view.setText(text);
    viewLines(view);
    // Typing at the end, and a change in the middle.
    for (const QString& next :
         {text + QStringLiteral(" amen"), text + QStringLiteral("x amen"),
          text.left(9000) + QStringLiteral("Z") + text.mid(9001), text.left(100)}) {
        view.setText(next);
        const qreal wrap = view.viewport()->width() - 8;
        QCOMPARE(viewLines(view), wholeLayoutLines(next, view.font(), option, wrap));
    }
}

// The starts of the lines that whole-paragraph layouts give.
QList<qsizetype> lineStarts(const QString& text, const QStringList& lines) {
    QList<qsizetype> starts;
    qsizetype at = 0;
    for (const QString& line : lines) {
        starts << at;
        at += line.size();
        if (at < text.size() && text.at(at) == u'\n')
            ++at;
    }
    return starts;
}

// The keys a user presses in a long output scroll it by lines and pages; the end shows at once,
// before the view found every line, and with the lines of whole paragraphs, and the view stays
// there once it found them all.
void TestLongTextView::keysScrollTheOutput() {
    support.setUp();
    const auto stop = qScopeGuard([this] { support.tearDown(); });
    LectoriaWindow* w = support.newWindow();
    TextArea* output = w->Outputfield();
    const QString text = paragraph(30000, 9) + "\n" + paragraph(30, 3);
    output->setText(text);
    QVERIFY(output->showsLongText());
    LongTextView* view = output->longTextView();
    output->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), output);
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const qreal margin = output->document()->documentMargin();
    const QList<qsizetype> starts = lineStarts(
        text, wholeLayoutLines(text, view->font(), output->document()->defaultTextOption(),
                               view->viewport()->width() - 2 * margin));
    const qsizetype page = view->verticalScrollBar()->pageStep();
    QCOMPARE(view->topLine(), 0);
    press(Qt::Key_Down);
    QCOMPARE(view->topLine(), 1);
    QCOMPARE(view->topOffset(), starts.at(1));
    press(Qt::Key_PageDown);
    QCOMPARE(view->topOffset(), starts.at(1 + page));
    press(Qt::Key_End);
    QVERIFY(!view->isLaidOut());
    QCOMPARE(view->topLine(), view->verticalScrollBar()->maximum());
    QVERIFY(view->topLine() > 100);
    const qsizetype last = starts.size() - page;
    QCOMPARE(view->topOffset(), starts.at(last));
    // Back a page and a line, into the paragraph before, which is laid out from a word.
    press(Qt::Key_PageUp);
    press(Qt::Key_Up);
    QCOMPARE(view->topOffset(), starts.at(last - page - 1));
    QTRY_VERIFY_WITH_TIMEOUT(view->isLaidOut(), 20000);
    QCOMPARE(view->topOffset(), starts.at(last - page - 1));
    QCOMPARE(view->topLine(), last - page - 1);
    press(Qt::Key_Home);
    QCOMPARE(view->topLine(), 0);
    QCOMPARE(QApplication::focusWidget(), output);
}

// Assistive technology asks for the line of a character far down a text not laid out yet, and
// for the character at a point: the view lays out as far as it needs, and gives the lines of
// whole paragraphs.
void TestLongTextView::findsTheLineOfAnyCharacter() {
    LongTextView view;
    const QTextOption option = wrappingOption();
    view.setTextOption(option);
    QVERIFY(showAt(view, 320, 200));
    const QString text = paragraph(4000, 10) + "\n\n" + paragraph(3000, 11);
    view.setText(text);
    const QStringList expected =
        wholeLayoutLines(text, view.font(), option, view.viewport()->width() - 8);
    const QList<qsizetype> starts = lineStarts(text, expected);
    for (const qsizetype offset : {qsizetype(text.size() - 1), qsizetype(text.size() / 2),
                                   qsizetype(5), qsizetype(0), text.indexOf(u'\n') + 1}) {
        const auto [start, end] = view.lineAround(offset);
        const qsizetype line =
            std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1;
        QCOMPARE(start, starts.at(line));
        QCOMPARE(text.mid(start, end - start), expected.at(line));
    }
    // The character at the left of the first line shown, and the caret before it.
    const QPoint first(6, 6);
    QCOMPARE(view.offsetAt(first), qsizetype(0));
    QCOMPARE(view.cursorRect(0).topLeft(), QPoint(4, 4));
    QCOMPARE(view.offsetAt(QPoint(-1, 5)), qsizetype(-1));
    // Shown where asked.
    view.ensureVisible(text.size() / 2);
    const qsizetype top = view.offsetAt(first);
    QVERIFY(top > 0 && top <= text.size() / 2);
    QVERIFY(view.cursorRect(text.size() / 2).bottom() <= view.viewport()->height());
}

QString box(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// In every font installed, whatever its leading, the view draws its rows and puts its carets
// where a text area with the same text does, at the top, scrolled into a paragraph and
// scrolled to a paragraph's start.
void TestLongTextView::rowsAreWhereATextAreaPutsThem() {
    QString text;
    for (int i = 0; i < 12; ++i)
        text += paragraph(10 + 17 * (i % 4), i) + (i == 5 ? "\n\n" : "\n");
    QPlainTextEdit area;
    area.setReadOnly(true);
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setPlainText(text);
    LongTextView view;
    view.setTextOption(area.document()->defaultTextOption());
    view.setDocumentMargin(area.document()->documentMargin());
    view.setText(text);
    area.resize(300, 200);
    area.show();
    QVERIFY(showAt(view, 300, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    const auto firstShown = [&] { return area.cursorForPosition(QPoint(6, 1)).position(); };
    QStringList fonts;
    int tried = 0;
    for (const QString& family : QFontDatabase::families()) {
        for (const qreal size : {9.0, 13.5}) {
            QFont font(family);
            font.setPointSizeF(size);
            // A line with characters from another font is as high as that font makes it.
            const QRawFont glyphs = QRawFont::fromFont(font);
            if (!std::all_of(text.begin(), text.end(),
                             [&](QChar c) { return c == u'\n' || glyphs.supportsCharacter(c); }))
                continue;
            ++tried;
            area.setFont(font);
            view.setFont(font);
            QScrollBar* areaBar = area.verticalScrollBar();
            // The top, a few lines into the first paragraph, and the second paragraph's start.
            const int firstParagraph = area.document()->firstBlock().layout()->lineCount();
            for (const int steps : {0, 3, firstParagraph}) {
                areaBar->setValue(0);
                view.scroll(QAbstractSlider::SliderToMinimum);
                for (int i = 0; i < steps; ++i) {
                    areaBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                    view.scroll(QAbstractSlider::SliderSingleStepAdd);
                }
                QApplication::processEvents();
                QCOMPARE(view.topOffset(), qsizetype(firstShown()));
                const QString where =
                    QStringLiteral("%1 %2pt, %3 lines down").arg(family).arg(size).arg(steps);
                for (qsizetype offset = 0; offset < text.size(); offset += 7) {
                    QTextCursor cursor(area.document());
                    cursor.setPosition(int(offset));
                    const QRect expected = area.cursorRect(cursor);
                    if (expected.bottom() < 0 || expected.top() > area.viewport()->height())
                        continue;
                    const QRect found = view.cursorRect(offset);
                    if (found != expected)
                        QFAIL(qPrintable(QStringLiteral("%1: caret at %2 is %3, not %4")
                                             .arg(where)
                                             .arg(offset)
                                             .arg(box(found), box(expected))));
                }
                const QImage drawn = view.viewport()->grab().toImage();
                const QImage shown = area.viewport()->grab().toImage();
                if (drawn != shown)
                    fonts << where;
            }
        }
    }
    QVERIFY(tried > 0);
    QVERIFY2(fonts.isEmpty(),
             qPrintable(QStringLiteral("drawn apart: ") + fonts.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestLongTextView)
#include "tst_longtextview.moc"
