// A long paragraph in the converter window's input is shown and edited through the long view.
// There it must act as the text control acts: the same keys, clicks, commands, assistive
// technology edits and drops give the same text, caret and selection, and no text is lost or
// garbled on the way into the mode or out of it. Most cases run the same steps first in the text
// control on a short text, then in the long view on a long one that holds that short text, and
// compare.

#include "ConverterTestSupport.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "converter_window/layout/LongTextView.h"
#include "converter_window/layout/TextArea.h"
#include "platform/MenuItems.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>

namespace {

// ---- Texts

const QStringList kVocabulary = {"and",       "the",
                                 "LORD",      "said",
                                 "unto",      "Moses,",
                                 "In",        "the",
                                 "beginning", "God",
                                 "created",   "heaven",
                                 "earth.",    "well-known",
                                 "a",         "light",
                                 "(A)",       "\u201Cquoted\u201D",
                                 "verily,",   "Mahershalalhashbaz"};

// Words with single spaces between them, at least `atLeast` characters long.
QString words(qsizetype atLeast, int variant) {
    QString text;
    for (int i = 0; text.size() < atLeast; ++i) {
        if (i > 0)
            text += u' ';
        text += kVocabulary[(i * 7 + variant * 3 + i / 5) % kVocabulary.size()];
    }
    return text;
}

// What stands in the middle of the long line: a letter with a combining accent, a character
// outside the basic plane and a hyphenated word, among plain ones.
const QString kMiddle = QStringLiteral(" Elijah cafe\u0301 \U0001F600 well-known unto ");

// A one-line text past the long paragraph, with kMiddle in its middle.
QString longLine() {
    const QString half = words(20000, 1);
    return half + kMiddle + words(20000, 2);
}

// Where the middle rows start: after the accented letter, before the space that follows.
qsizetype middleOf(const QString& line) {
    return line.indexOf(QStringLiteral("cafe\u0301")) + 5;
}

const QString kLongWord = QStringLiteral("Abcdefghij").repeated(16);

// A short text that wraps in the input: a wrapped paragraph with a word longer than a line, a
// short line, an empty line and another wrapped paragraph.
QString shortText() {
    return words(600, 3) + u' ' + kLongWord + u' ' + words(300, 4) +
           QStringLiteral("\nshort line\n\n") + words(3000, 5);
}

// A short text whose first lines show a wrapped paragraph, a short line and an empty one.
QString mouseText() {
    return words(250, 3) + QStringLiteral("\nshort line\n\n") + words(1300, 5);
}

// Whether the document holds a paragraph longer than the long view's limit. A line separator
// (Shift+Return) reads back as a line end but stays inside its paragraph.
bool hasLongParagraph(const QTextDocument* doc) {
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (block.length() - 1 > TextArea::longParagraph)
            return true;
    return false;
}

// ---- The window

const QStringList kOptionBoxes = {
    "VNCheckBox",       "LeadingCheckBox",    "TrailingCheckBox",
    "ERParensCheckBox", "ERBracketCheckBox",  "BLCheckBox",
    "MSCheckBox",       "TitleLinesCheckBox", "TitleLinesBlankCheckBox",
    "JLCheckBox",       "CapsCheckbox"};
const QStringList kOptionKeys = {"leadingVerseNumbers", "leadingBookVerse",  "trailingBookVerse",
                                 "parensReferences",    "bracketReferences", "blankLines",
                                 "multipleSpaces",      "titleLines",        "titleLinesWithBlank",
                                 "joinLines",           "changecaps"};

// What the window should show for an input under its boxes as they are now.
QString expectedOutput(LectoriaWindow* w, const QString& input) {
    ConversionOptions options;
    for (int i = 0; i < kOptionBoxes.size(); ++i)
        options.set(kOptionKeys[i], w->findChild<QCheckBox*>(kOptionBoxes[i])->isChecked());
    return ConversionPipeline::convertText(input, options);
}

void focus(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(control->hasFocus());
}

// The text, the caret and the selection as the area gives them.
struct Caret {
    QString text;
    int anchor = 0;
    int position = 0;
};

Caret caretOf(TextArea* area) {
    const QTextCursor cursor = area->textCursor();
    return {area->text(), cursor.anchor(), cursor.position()};
}

void place(TextArea* area, qsizetype anchor, qsizetype caret) {
    QTextCursor cursor(area->document());
    cursor.setPosition(int(anchor));
    cursor.setPosition(int(caret), QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
}

// The view and the document agree on the text, the text control keeps only its empty stand-in
// while the view edits, and the mode is the one the paragraphs ask for.
void checkConsistent(TextArea* area) {
    const QString text = area->text();
    QCOMPARE(area->document()->toPlainText(), text);
    QCOMPARE(area->editsInLongView(), hasLongParagraph(area->document()));
    if (area->editsInLongView()) {
        QVERIFY(static_cast<QPlainTextEdit*>(area)->document()->isEmpty());
        QVERIFY(area->longTextView()->isVisible());
        QCOMPARE(area->longTextView()->text().size(), text.size());
    }
}

// Presses keys on the widget with the keys, given as a list separated by blanks: a key
// sequence in its portable text ("Shift+End"), 'text types the text, and im:text commits it
// through an input method.
void press(QWidget* w, const QString& keys) {
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (key.startsWith(u'\'')) {
            QTest::keyClicks(w, key.mid(1));
        } else if (key.startsWith(QLatin1String("im:"))) {
            QInputMethodEvent commit;
            commit.setCommitString(key.mid(3));
            QCoreApplication::sendEvent(w, &commit);
        } else {
            const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
            QVERIFY2(sequence.count() == 1, qPrintable(key));
            QTest::keyClick(w, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }
}

// A place in the text control's layout of its document: "P<paragraph>.<line><+-column>" (the
// column from the line's start, a negative line from the paragraph's last), "W<+column>" in the
// word longer than a line, or a number.
int resolve(TextArea* area, const QString& place) {
    static const QRegularExpression inLine(QStringLiteral("^P(\\d+)\\.(-?\\d+)([+-]\\d+)$"));
    if (place.startsWith(u'W'))
        return int(area->text().indexOf(kLongWord)) + place.mid(1).toInt();
    const QRegularExpressionMatch match = inLine.match(place);
    if (!match.hasMatch())
        return place.toInt();
    const QTextBlock block = area->document()->findBlockByNumber(match.captured(1).toInt());
    if (!block.isValid())
        return -1;
    // The text control lays out what it shows; asking for the paragraph's box lays it out.
    area->document()->documentLayout()->blockBoundingRect(block);
    if (block.layout()->lineCount() == 0)
        return -1;
    // A negative line counts from the paragraph's last.
    int number = match.captured(2).toInt();
    if (number < 0)
        number += block.layout()->lineCount();
    const QTextLine line = block.layout()->lineAt(number);
    if (!line.isValid())
        return -1;
    return block.position() + line.textStart() + match.captured(3).toInt();
}

// Shows a short text in the text control, scrolled to its top; false when the long view took it.
bool showShort(TextArea* area, const QString& text) {
    area->setText(text);
    QCoreApplication::processEvents();
    place(area, 0, 0);
    area->verticalScrollBar()->setValue(0);
    return !area->editsInLongView();
}

} // namespace

class TestLongInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        support.setUp();
        w = support.newWindow();
        input = w->InputField();
        focus(input);
        // The clipboard holds what the commands put there, not every conversion.
        w->AutoPasteCheckBox()->setChecked(false);
    }
    void cleanup() {
        support.tearDown();
        w = nullptr;
        input = nullptr;
    }

    void pasteEntersAndDeletionLeaves();
    void theLimitIsAParagraphsLength();
    void questionsAtTheEndAnswer_data();
    void questionsAtTheEndAnswer();
    void theCaretAndSelectionGoAcross();
    void editingKeys_data();
    void editingKeys();
    void pastedTextsGoInAsInTheControl_data();
    void pastedTextsGoInAsInTheControl();
    void movingAndSelecting_data();
    void movingAndSelecting();
    void mouse_data();
    void mouse();
    void theWindowsMouseHandlerComesFirst();
    void middleClickPastesTheSelection();
    void assistiveEdits_data();
    void assistiveEdits();
    void assistiveEditsEnterAndLeave();
    void editCommands_data();
    void editCommands();
    void longPasteReplacesASelection_data();
    void longPasteReplacesASelection();
    void dropReplacesTheText_data();
    void dropReplacesTheText();

private:
    ConverterTestSupport support;
    LectoriaWindow* w = nullptr;
    TextArea* input = nullptr;

    // Runs the keys at a place of the long line in the long view, and on the part of the line
    // around that place in the text control, and compares.
    void sameAsTheControl(const QString& where, int offset, const QString& keys);
    void expectConverted(const QString& text) {
        QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
        QCOMPARE(w->Outputfield()->text(), expectedOutput(w, text));
    }
};

// ---- Entering and leaving

// Edit > Paste of a long line turns the mode on with the text exactly as pasted, which the window
// converts; deleting it all turns it off; Undo and Redo go back and forth whole.
void TestLongInput::pasteEntersAndDeletionLeaves() {
    const QString line = longLine();
    QGuiApplication::clipboard()->setText(line);
    QVERIFY(support.choose(MenuItems::EditPaste));
    QTRY_VERIFY(!input->pasting());
    QVERIFY(input->editsInLongView());
    QCOMPARE(input->text(), line);
    QCOMPARE(input->textCursor().position(), int(line.size()));
    QVERIFY(!input->textCursor().hasSelection());
    checkConsistent(input);
    expectConverted(line);

    press(input, QStringLiteral("Ctrl+A Del"));
    QCOMPARE(input->text(), QString());
    QVERIFY(!input->editsInLongView());
    checkConsistent(input);
    expectConverted(QString());

    // Typed over all of it, the short text is what the window converts.
    press(input, QStringLiteral("Ctrl+Z"));
    QVERIFY(input->editsInLongView());
    press(input, QStringLiteral("Ctrl+A 'Short"));
    QCOMPARE(input->text(), QStringLiteral("Short"));
    QVERIFY(!input->editsInLongView());
    expectConverted(QStringLiteral("Short"));
    press(input, QStringLiteral("Ctrl+Z"));
    QCOMPARE(input->text(), line);
    press(input, QStringLiteral("Ctrl+A Del"));
    QCOMPARE(input->text(), QString());

    press(input, QStringLiteral("Ctrl+Z"));
    QCOMPARE(input->text(), line);
    QVERIFY(input->editsInLongView());
    checkConsistent(input);
    expectConverted(line);

    press(input, QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(input->text(), QString());
    QVERIFY(!input->editsInLongView());
    checkConsistent(input);

    // The menu's Undo too, which must be offered, and then the paste itself.
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(input->text(), line);
    QVERIFY(input->editsInLongView());
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(input->text(), QString());
    QVERIFY(!input->editsInLongView());
    checkConsistent(input);
    expectConverted(QString());
    QCOMPARE(support.alertMessages(), QStringList());
}

// What a screen reader asks at the caret once a word is typed at the end answers, in the text
// control and in the long view, also while a long line is still going in a slice at a time (a
// slice may end inside a word).
void TestLongInput::questionsAtTheEndAnswer_data() {
    QTest::addColumn<bool>("longLine");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("expected");
    for (const bool isLong : {false, true}) {
        const char* view = isLong ? "long view" : "text control";
        QTest::addRow("%s, word after a word", view)
            << isLong << QStringLiteral(" said Hello") << int(QAccessible::WordBoundary)
            << QStringLiteral("Hello");
        QTest::addRow("%s, word after a stop", view)
            << isLong << QStringLiteral(" said Hello.") << int(QAccessible::WordBoundary)
            << QStringLiteral(".");
        QTest::addRow("%s, sentence", view)
            << isLong << QStringLiteral(". Said Hello") << int(QAccessible::SentenceBoundary)
            << QStringLiteral("Said Hello");
        QTest::addRow("%s, character", view) << isLong << QStringLiteral(" said Hello")
                                             << int(QAccessible::CharBoundary) << QString();
    }
}

void TestLongInput::questionsAtTheEndAnswer() {
    QFETCH(bool, longLine);
    QFETCH(QString, ending);
    QFETCH(int, boundary);
    QFETCH(QString, expected);
    const QString text = (longLine ? ::longLine() : QStringLiteral("In the beginning")) + ending;
    input->setText(text);
    QCOMPARE(input->editsInLongView(), longLine);
    input->moveCursor(QTextCursor::End);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(input);
    QAccessibleTextInterface* reader = iface ? iface->textInterface() : nullptr;
    QVERIFY(reader);
    QCOMPARE(reader->cursorPosition(), int(text.size()));
    int start = -1;
    int end = -1;
    const auto type = QAccessible::TextBoundaryType(boundary);
    QCOMPARE(reader->textAtOffset(int(text.size()), type, &start, &end), expected);
    if (!expected.isEmpty()) {
        QCOMPARE(end, int(text.size()));
        QCOMPARE(start, int(text.size() - expected.size()));
    }
    // A long line asked about at its end while it goes in, slice by slice.
    if (longLine) {
        input->setText(QString());
        QGuiApplication::clipboard()->setText(::longLine() + ::longLine());
        QVERIFY(support.choose(MenuItems::EditPaste));
        QVERIFY(input->pasting());
        while (input->pasting()) {
            const int caret = reader->cursorPosition();
            reader->textAtOffset(caret, type, &start, &end);
            QVERIFY(start <= caret);
            QTest::qWait(1);
        }
    }
}

// A paragraph longer than the limit is edited in the long view; one of just the limit's length
// stays in the text control.
void TestLongInput::theLimitIsAParagraphsLength() {
    const QString atLimit = words(TextArea::longParagraph + 10, 6).left(TextArea::longParagraph);
    input->setText(atLimit + u'x');
    QVERIFY(input->editsInLongView());
    input->setText(atLimit);
    QVERIFY(!input->editsInLongView());
}

// The mode follows the paragraph's length as it is edited, and the caret and the selection go
// across with the text either way.
void TestLongInput::theCaretAndSelectionGoAcross() {
    const QString below = words(TextArea::longParagraph + 10, 6).left(TextArea::longParagraph - 1);
    const QString text = QStringLiteral("Genesis 1\n") + below + QStringLiteral("\nend");
    const int paragraphEnd = int(10 + below.size());
    input->setText(text);
    QVERIFY(!input->editsInLongView());
    const int where = 10 + 100;
    place(input, where, where);
    press(input, QStringLiteral("'xy"));
    // The text control hands over once its own edit is over.
    QTRY_VERIFY(input->editsInLongView());
    QCOMPARE(input->text(), QString(text).insert(where, QStringLiteral("xy")));
    QCOMPARE(input->textCursor().position(), where + 2);
    checkConsistent(input);

    press(input, QStringLiteral("Shift+Left Shift+Left Shift+Left Backspace"));
    QVERIFY(!input->editsInLongView());
    QString now = QString(text).remove(where - 1, 1);
    QCOMPARE(input->text(), now);
    QCOMPARE(input->textCursor().position(), where - 1);
    QVERIFY(!input->textCursor().hasSelection());
    checkConsistent(input);

    // Cut by its key takes the long view's selection; Undo and Redo cross the limit again.
    press(input, QStringLiteral("'yzwv"));
    QTRY_VERIFY(input->editsInLongView());
    const QString typed = input->text();
    press(input, QStringLiteral("Shift+Left Shift+Left Shift+Left Shift+Left Shift+Left Ctrl+X"));
    QVERIFY(!input->editsInLongView());
    QCOMPARE(support.clipboardText(), now.mid(where - 2, 1) + QStringLiteral("yzwv"));
    now.remove(where - 2, 1);
    QCOMPARE(input->text(), now);
    QCOMPARE(input->textCursor().position(), where - 2);
    press(input, QStringLiteral("Ctrl+Z"));
    QVERIFY(input->editsInLongView());
    QCOMPARE(input->text(), typed);
    press(input, QStringLiteral("Ctrl+Shift+Z"));
    QVERIFY(!input->editsInLongView());
    QCOMPARE(input->text(), now);
    checkConsistent(input);

    // A selection made backwards, while an edit elsewhere takes the paragraph past the limit
    // and back.
    place(input, 105, 100);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(input)->editableTextInterface();
    const int end = paragraphEnd - 3;
    editable->insertText(end, QStringLiteral("abcde"));
    QVERIFY(input->editsInLongView());
    QCOMPARE(input->textCursor().anchor(), 105);
    QCOMPARE(input->textCursor().position(), 100);
    editable->deleteText(end, end + 5);
    QVERIFY(!input->editsInLongView());
    QCOMPARE(input->text(), now);
    QCOMPARE(input->textCursor().anchor(), 105);
    QCOMPARE(input->textCursor().position(), 100);
    checkConsistent(input);
}

// ---- The keys

// The keys that type, delete and move within the line, at its start, in its middle and at its
// end. The text control gets the same keys on the part of the line around that place.
void TestLongInput::editingKeys_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("keys");
    const QStringList places = {"start", "middle", "end"};
    for (const QString& at : places) {
        const QByteArray p = at.toLatin1();
        QTest::addRow("%s: typing", p.constData()) << at << 0 << "'abc Space 'd";
        QTest::addRow("%s: Backspace", p.constData()) << at << 0 << "Backspace Backspace";
        QTest::addRow("%s: Delete", p.constData()) << at << 0 << "Del Del";
        QTest::addRow("%s: Ctrl+Backspace", p.constData()) << at << 0 << "Ctrl+Backspace";
        QTest::addRow("%s: Ctrl+Delete", p.constData()) << at << 0 << "Ctrl+Del";
        QTest::addRow("%s: Return", p.constData()) << at << 0 << "Return";
        QTest::addRow("%s: Shift+Return", p.constData()) << at << 0 << "Shift+Return";
        QTest::addRow("%s: typing undone", p.constData()) << at << 0 << "'abc Ctrl+Z";
        QTest::addRow("%s: typing undone and redone", p.constData())
            << at << 0 << "'abc Ctrl+Z Ctrl+Shift+Z";
        QTest::addRow("%s: input method", p.constData()) << at << 0 << "im:\u00E9t\u00E9 'x";
    }
    // Characters made of more than one code, and words, around the middle.
    QTest::newRow("Backspace after a combining accent") << "middle" << 0 << "Backspace";
    QTest::newRow("Delete before an accented letter") << "middle" << -2 << "Del";
    QTest::newRow("Left over a combining accent") << "middle" << 0 << "Left 'x";
    QTest::newRow("Right over a combining accent") << "middle" << -2 << "Right 'x";
    QTest::newRow("Backspace after a surrogate pair") << "middle" << 3 << "Backspace";
    QTest::newRow("Delete before a surrogate pair") << "middle" << 1 << "Del";
    QTest::newRow("Right over a surrogate pair") << "middle" << 1 << "Right 'x";
    QTest::newRow("Ctrl+Backspace inside a word") << "middle" << -3 << "Ctrl+Backspace";
    QTest::newRow("Ctrl+Delete inside a word") << "middle" << -3 << "Ctrl+Del";
    QTest::newRow("Ctrl+Backspace after blanks") << "middle" << 1 << "Ctrl+Backspace";
    QTest::newRow("Ctrl+Delete in a hyphenated word") << "middle" << 9 << "Ctrl+Del";
    QTest::newRow("Ctrl+Left, Ctrl+Right") << "middle" << 0 << "Ctrl+Left Ctrl+Left Ctrl+Right 'x";
    QTest::newRow("Ctrl+Right over a hyphen")
        << "middle" << 4 << "Ctrl+Right Ctrl+Right Ctrl+Right 'x";
    QTest::newRow("Shift+Left, typed over") << "middle" << 0 << "Shift+Left Shift+Left 'x";
    QTest::newRow("Shift+Right, deleted") << "middle" << 0 << "Shift+Right Shift+Right Backspace";
    QTest::newRow("Shift+Ctrl+Left, Delete") << "middle" << 0 << "Shift+Ctrl+Left Del";
    QTest::newRow("Shift+Ctrl+Right, typed over") << "middle" << 0 << "Shift+Ctrl+Right 'x";
    QTest::newRow("Left ends a selection at its start")
        << "middle" << 0 << "Shift+Right Shift+Right Left 'x";
    QTest::newRow("Right ends a selection at its end")
        << "middle" << 0 << "Shift+Left Shift+Left Right 'x";
    QTest::newRow("selection typed over, undone") << "middle" << 0 << "Shift+Ctrl+Left 'x Ctrl+Z";
    QTest::newRow("Return undone") << "middle" << 0 << "Return Ctrl+Z";
    QTest::newRow("Ctrl+Left at the start") << "start" << 0 << "Ctrl+Left Left 'x";
    QTest::newRow("Ctrl+Right at the end") << "end" << 0 << "Ctrl+Right Right 'x";
    QTest::newRow("Ctrl+Left from the end") << "end" << 0 << "Ctrl+Left 'x";
}

void TestLongInput::editingKeys() {
    QFETCH(QString, where);
    QFETCH(int, offset);
    QFETCH(QString, keys);
    sameAsTheControl(where, offset, keys);
}

// A paste by its key puts the text in as the text control puts it in, line ends and blanks of
// every kind included.
void TestLongInput::pastedTextsGoInAsInTheControl_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("words") << "middle"
                           << "put in";
    QTest::newRow("lines") << "middle"
                           << "one\ntwo\n";
    QTest::newRow("CR LF") << "middle"
                           << "one\r\ntwo\r\n";
    QTest::newRow("CR alone") << "middle"
                              << "one\rtwo";
    QTest::newRow("line separator") << "middle"
                                    << "one\u2028two";
    QTest::newRow("paragraph separator") << "middle"
                                         << "one\u2029two";
    QTest::newRow("no-break space and tab") << "middle"
                                            << "one\u00A0two\tthree";
    QTest::newRow("outside the basic plane") << "middle"
                                             << "\U0001F600\U0001D400";
    QTest::newRow("lines at the start") << "start"
                                        << "Genesis 1\n\n";
    QTest::newRow("lines at the end") << "end"
                                      << "\n\nExodus 1";
}

void TestLongInput::pastedTextsGoInAsInTheControl() {
    QFETCH(QString, where);
    QFETCH(QString, pasted);
    QGuiApplication::clipboard()->setText(pasted);
    sameAsTheControl(where, 0, QStringLiteral("Ctrl+V"));
    QCOMPARE(support.alertMessages(), QStringList());
}

void TestLongInput::sameAsTheControl(const QString& where, int offset, const QString& keys) {
    const QString line = longLine();
    const qsizetype at = offset + (where == QLatin1String("start") ? 0
                                   : where == QLatin1String("end") ? line.size()
                                                                   : middleOf(line));
    // Keys within the line reach no farther than a few words: the text control gets the part
    // around the place.
    const qsizetype from = std::max<qsizetype>(0, at - 300);
    const qsizetype to = std::min(line.size(), at + 300);
    QVERIFY(showShort(input, line.mid(from, to - from)));
    place(input, at - from, at - from);
    press(input, keys);
    const Caret control = caretOf(input);

    input->setText(line);
    QVERIFY(input->editsInLongView());
    place(input, at, at);
    press(input, keys);
    const QString expected = line.left(from) + control.text + line.mid(to);
    QCOMPARE(input->text().size(), expected.size());
    QCOMPARE(input->text(), expected);
    QCOMPARE(input->textCursor().anchor(), int(from) + control.anchor);
    QCOMPARE(input->textCursor().position(), int(from) + control.position);
    checkConsistent(input);
    expectConverted(expected);
}

// Moves by characters, words, wrapped lines, pages and to the ends, with Shift selecting, and
// then a typed character in place of the selection. The short text is a paragraph of its own
// in the long text, first or last, so its lines wrap as in the text control.
void TestLongInput::movingAndSelecting_data() {
    QTest::addColumn<bool>("shortFirst");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("keys");
    QTest::newRow("Right, Left") << true << "P0.0+5"
                                 << "Right Right Left";
    QTest::newRow("Shift+Right") << true << "P0.0+5"
                                 << "Shift+Right Shift+Right Shift+Right";
    QTest::newRow("Ctrl+Right, Ctrl+Left") << true << "P0.0+5"
                                           << "Ctrl+Right Ctrl+Right Ctrl+Left";
    QTest::newRow("Shift+Ctrl+Right across a line's wrap") << true << "P0.1-3"
                                                           << "Shift+Ctrl+Right Shift+Ctrl+Right";
    QTest::newRow("Right across a paragraph end") << true << "P1.0+10"
                                                  << "Right Right";
    QTest::newRow("Left at the start") << true << "0"
                                       << "Left Ctrl+Left";
    QTest::newRow("Home on a wrapped line") << true << "P0.1+7"
                                            << "Home";
    QTest::newRow("End on a wrapped line") << true << "P0.1+7"
                                           << "End";
    QTest::newRow("End, End") << true << "P0.1+7"
                              << "End End";
    QTest::newRow("End then Right") << true << "P0.1+7"
                                    << "End Right Right";
    QTest::newRow("Shift+End, Shift+Home") << true << "P0.2+4"
                                           << "Shift+End Shift+Home";
    QTest::newRow("Shift+Home on a wrapped line") << true << "P0.2+4"
                                                  << "Shift+Home";
    QTest::newRow("End in the word longer than a line") << true << "W+3"
                                                        << "End";
    QTest::newRow("End on a line that breaks a word") << true << "W+3"
                                                      << "End Down End";
    QTest::newRow("Home, End on the short paragraph") << true << "P1.0+3"
                                                      << "End Home Shift+End";
    QTest::newRow("End on a paragraph's last line") << false << "P0.-1+3"
                                                    << "End";
    QTest::newRow("Down, Down, Up keep across") << true << "P0.0+23"
                                                << "Down Down Up";
    QTest::newRow("Down through short and empty lines") << true << "P0.-2+23"
                                                        << "Down Down Down Down";
    QTest::newRow("Up through short and empty lines") << false << "P3.1+30"
                                                      << "Up Up Up Up Up";
    QTest::newRow("Shift+Down, Shift+Up") << true << "P0.1+12"
                                          << "Shift+Down Shift+Down Shift+Up";
    QTest::newRow("Down after Right forgets across") << true << "P0.0+23"
                                                     << "Down Right Down Up";
    QTest::newRow("Up on the first line") << true << "P0.0+23"
                                          << "Up";
    QTest::newRow("Down on the last line") << false << "P3.-2+3"
                                           << "Down Down Down";
    QTest::newRow("Down from the end of a wrapped line") << true << "P0.0+0"
                                                         << "End Down Down";
    QTest::newRow("PageDown") << true << "P0.0+11"
                              << "PgDown";
    // Two pages down would reach the short text's end, where the control stops scrolling.
    QTest::newRow("PageDown, PageUp") << true << "P0.0+11"
                                      << "PgDown PgUp";
    QTest::newRow("Shift+PageDown") << true << "P0.1+3"
                                    << "Shift+PgDown";
    QTest::newRow("Ctrl+Home") << true << "P0.2+4"
                               << "Ctrl+Home";
    QTest::newRow("Shift+Ctrl+Home") << true << "P0.2+4"
                                     << "Shift+Ctrl+Home";
    QTest::newRow("Ctrl+End") << false << "P0.2+4"
                              << "Ctrl+End";
    QTest::newRow("Shift+Ctrl+End") << false << "P0.2+4"
                                    << "Shift+Ctrl+End";
}

void TestLongInput::movingAndSelecting() {
    QFETCH(bool, shortFirst);
    QFETCH(QString, from);
    QFETCH(QString, keys);
    const QString text = shortText();
    QVERIFY(showShort(input, text));
    // The lines wrap as wide in both: the text control shows its scroll bar for this text.
    QVERIFY(input->verticalScrollBar()->isVisible());
    const int controlWidth = input->viewport()->width();
    const int start = resolve(input, from);
    QVERIFY2(start >= 0, "the short text wraps into fewer lines than the row needs");
    place(input, start, start);
    press(input, keys);
    const Caret moved = caretOf(input);
    QCOMPARE(moved.text, text);
    press(input, QStringLiteral("'Z"));
    const Caret typed = caretOf(input);

    const QString line = longLine();
    const QString whole = shortFirst ? text + u'\n' + line : line + u'\n' + text;
    const int shift = shortFirst ? 0 : int(line.size()) + 1;
    input->setText(whole);
    QVERIFY(input->editsInLongView());
    QCOMPARE(input->longTextView()->viewport()->width(), controlWidth);
    place(input, start + shift, start + shift);
    press(input, keys);
    QCOMPARE(input->text(), whole);
    QCOMPARE(input->textCursor().anchor(), moved.anchor + shift);
    QCOMPARE(input->textCursor().position(), moved.position + shift);
    press(input, QStringLiteral("'Z"));
    const QString expected = shortFirst ? typed.text + u'\n' + line : line + u'\n' + typed.text;
    QCOMPARE(input->text(), expected);
    QCOMPARE(input->textCursor().position(), typed.position + shift);
    checkConsistent(input);
}

// ---- The mouse

// Clicks, Shift+clicks, drags and double clicks at points of the input, sent to the widget a
// real click there reaches: the long view places the caret and selects as the text control
// does at the same points. The points are given by places in the short text, which stands
// first in the long one, so that both show the same lines there.
void TestLongInput::mouse_data() {
    QTest::addColumn<QString>("steps");
    QTest::newRow("click") << "click:P0.0+3";
    QTest::newRow("click on a later line") << "click:P0.2+9";
    QTest::newRow("click right of a wrapped line") << "click:P0.1>";
    QTest::newRow("click right of a short line") << "click:P1.0>";
    QTest::newRow("click on an empty line") << "click:P2.0+0";
    QTest::newRow("Shift+click forward") << "click:P0.0+3 shift:P0.2+9";
    QTest::newRow("Shift+click back") << "click:P0.2+9 shift:P0.0+3";
    QTest::newRow("drag") << "press:P0.0+3 move:P0.1+5 move:P0.2+9 release:P0.2+9";
    QTest::newRow("drag back") << "press:P0.2+9 move:P0.1+5 release:P0.1+5";
    QTest::newRow("double click") << "double:P0.1+5";
    QTest::newRow("double click on a blank after a word") << "double:P0.0+12";
    QTest::newRow("click on a character's right half") << "click:P0.1+5<";
    QTest::newRow("drag to a character's right half")
        << "press:P0.0+3 move:P0.1+5< release:P0.1+5<";
    QTest::newRow("double click, drag by words")
        << "double:P0.0+12 move:P0.1+5 move:P0.2+9 release:P0.2+9";
    QTest::newRow("click, then typed") << "click:P0.1+5 type:x";
    QTest::newRow("drag, then typed") << "press:P0.0+3 move:P0.1+5 release:P0.1+5 type:x";
}

void TestLongInput::mouse() {
    QFETCH(QString, steps);
    const QString text = mouseText();
    QVERIFY(showShort(input, text));
    QVERIFY(input->verticalScrollBar()->isVisible());
    // The points, in the screen, of the places in the text control's layout.
    QList<QPoint> points;
    const QStringList list = steps.split(u' ');
    for (const QString& step : list) {
        const QString place = step.section(u':', 1);
        if (step.startsWith(QLatin1String("type:")))
            continue;
        QPoint point;
        if (place.endsWith(u'>')) {
            // Far right of the line, past its end.
            const int at = resolve(input, place.chopped(1) + QStringLiteral("+0"));
            QVERIFY(at >= 0);
            QTextCursor cursor(input->document());
            cursor.setPosition(at);
            point = QPoint(input->viewport()->width() - 3, input->cursorRect(cursor).center().y());
        } else {
            // A place, or with "<" the right half of the character before it.
            const bool before = place.endsWith(u'<');
            const int at = resolve(input, before ? place.chopped(1) : place);
            QVERIFY(at >= 0);
            QTextCursor cursor(input->document());
            cursor.setPosition(at);
            const QRect rect = input->cursorRect(cursor);
            point = QPoint(before ? rect.left() - 2 : rect.left() + 1, rect.center().y());
        }
        QVERIFY(input->viewport()->rect().contains(point));
        points << input->viewport()->mapToGlobal(point);
    }

    const auto run = [&](QWidget* expectedTarget) {
        qsizetype next = 0;
        for (const QString& step : list) {
            if (step.startsWith(QLatin1String("type:"))) {
                press(input, u'\'' + step.mid(5));
                continue;
            }
            const QPoint global = points.at(next++);
            QWidget* target = QApplication::widgetAt(global);
            QCOMPARE(target, expectedTarget);
            const QPoint pos = target->mapFromGlobal(global);
            const QString kind = step.section(u':', 0, 0);
            if (kind == QLatin1String("click"))
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
            else if (kind == QLatin1String("shift"))
                QTest::mouseClick(target, Qt::LeftButton, Qt::ShiftModifier, pos);
            else if (kind == QLatin1String("press"))
                QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, pos);
            else if (kind == QLatin1String("move"))
                QTest::mouseMove(target, pos);
            else if (kind == QLatin1String("release"))
                QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, pos);
            else if (kind == QLatin1String("double"))
                QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, pos);
        }
    };
    run(input->viewport());
    const Caret control = caretOf(input);

    const QString whole = text + u'\n' + longLine();
    input->setText(whole);
    QVERIFY(input->editsInLongView());
    place(input, 0, 0);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    run(input->longTextView()->viewport());
    QCOMPARE(input->textCursor().anchor(), control.anchor);
    QCOMPARE(input->textCursor().position(), control.position);
    QCOMPARE(input->text(), control.text + whole.mid(text.size()));
    QVERIFY(input->hasFocus());
    checkConsistent(input);
}

// A mouse handler set on the area has the first say over a press in the long view: it gets the
// point in the area's viewport, and what it takes moves no caret.
void TestLongInput::theWindowsMouseHandlerComesFirst() {
    const QString whole = shortText() + u'\n' + longLine();
    input->setText(whole);
    QVERIFY(input->editsInLongView());
    place(input, 4, 4);
    QList<QPoint> presses;
    bool take = true;
    input->onMouseDown = [&](int x, int y) {
        presses << QPoint(x, y);
        return take;
    };
    const QPoint global = input->viewport()->mapToGlobal(QPoint(60, 12));
    QWidget* target = QApplication::widgetAt(global);
    QCOMPARE(target, input->longTextView()->viewport());
    const QPoint pos = target->mapFromGlobal(global);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(presses, QList<QPoint>{QPoint(60, 12)});
    QCOMPARE(input->textCursor().position(), 4);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    QVERIFY(presses.size() >= 2);
    QCOMPARE(input->textCursor().position(), 4);
    QVERIFY(!input->textCursor().hasSelection());
    // A handler that lets the press go leaves it to the view.
    take = false;
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(input->textCursor().position(), int(input->longTextView()->offsetAt(pos)));
    QVERIFY(input->textCursor().position() != 4);
    input->onMouseDown = nullptr;
    QCOMPARE(input->text(), whole);
}

// A middle click puts what is selected elsewhere where it clicks, as in the text control.
void TestLongInput::middleClickPastesTheSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("no primary selection here");
    const QString text = shortText();
    QVERIFY(showShort(input, text));
    QTextCursor at(input->document());
    at.setPosition(resolve(input, QStringLiteral("P0.1+5")));
    const QRect rect = input->cursorRect(at);
    const QPoint global =
        input->viewport()->mapToGlobal(QPoint(rect.left() + 1, rect.center().y()));
    clipboard->setText(QStringLiteral("middle"), QClipboard::Selection);
    QTest::mouseClick(QApplication::widgetAt(global), Qt::MiddleButton, Qt::NoModifier,
                      QApplication::widgetAt(global)->mapFromGlobal(global));
    const Caret control = caretOf(input);
    QVERIFY(control.text.contains(QStringLiteral("middle")));

    const QString whole = text + u'\n' + longLine();
    input->setText(whole);
    QVERIFY(input->editsInLongView());
    clipboard->setText(QStringLiteral("middle"), QClipboard::Selection);
    QWidget* target = QApplication::widgetAt(global);
    QCOMPARE(target, input->longTextView()->viewport());
    QTest::mouseClick(target, Qt::MiddleButton, Qt::NoModifier, target->mapFromGlobal(global));
    QCOMPARE(input->text(), control.text + whole.mid(text.size()));
    QCOMPARE(input->textCursor().position(), control.position);
    checkConsistent(input);
}

// ---- Assistive technology

// Insertions, deletions and replacements through the editable-text interface, and what the
// text interface reads back then, in the long view as in the text control.
void TestLongInput::assistiveEdits_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::newRow("insert at the start") << 10 << "insert" << 0 << 0 << "Genesis 1 ";
    QTest::newRow("insert at the caret") << 10 << "insert" << 10 << 10 << "new ";
    QTest::newRow("insert before the caret") << 10 << "insert" << 3 << 3 << "new ";
    QTest::newRow("insert after the caret") << 10 << "insert" << 30 << 30 << "new ";
    QTest::newRow("insert lines") << 10 << "insert" << 20 << 20 << "one\ntwo\n";
    QTest::newRow("delete before the caret") << 40 << "delete" << 5 << 15 << "";
    QTest::newRow("delete around the caret") << 40 << "delete" << 30 << 50 << "";
    QTest::newRow("delete a paragraph end") << 10 << "delete" << -1 << 0 << "";
    QTest::newRow("replace") << 40 << "replace" << 30 << 50 << "put";
    QTest::newRow("offsets out of the text") << 10 << "delete" << -5 << 2 << "";
}

void TestLongInput::assistiveEdits() {
    QFETCH(int, caret);
    QFETCH(QString, operation);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    const QString shortOne = shortText();
    // Negative offsets of the paragraph-end row count from the short text's end.
    const int paragraphEnd = int(shortOne.indexOf(u'\n'));
    if (start == -1 && end == 0) {
        start = paragraphEnd;
        end = paragraphEnd + 1;
    }
    const auto edit = [&] {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
        QVERIFY(accessible);
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable);
        if (operation == QLatin1String("insert"))
            editable->insertText(start, text);
        else if (operation == QLatin1String("delete"))
            editable->deleteText(start, end);
        else
            editable->replaceText(start, end, text);
    };
    const auto read = [&](int size) {
        QAccessibleTextInterface* reader =
            QAccessible::queryAccessibleInterface(input)->textInterface();
        QCOMPARE(reader->characterCount(), size);
        QCOMPARE(reader->text(0, size), input->text());
    };
    QVERIFY(showShort(input, shortOne));
    place(input, caret, caret);
    edit();
    const Caret control = caretOf(input);
    const int controlCaret =
        QAccessible::queryAccessibleInterface(input)->textInterface()->cursorPosition();
    QCOMPARE(controlCaret, control.position);

    const QString line = longLine();
    input->setText(shortOne + u'\n' + line);
    QVERIFY(input->editsInLongView());
    place(input, caret, caret);
    edit();
    const QString expected = control.text + u'\n' + line;
    QCOMPARE(input->text(), expected);
    QCOMPARE(input->textCursor().position(), control.position);
    QCOMPARE(input->textCursor().anchor(), control.anchor);
    QCOMPARE(QAccessible::queryAccessibleInterface(input)->textInterface()->cursorPosition(),
             control.position);
    read(int(expected.size()));
    checkConsistent(input);
    expectConverted(expected);
}

// Assistive technology that puts in a long paragraph, or takes it away, turns the mode on or
// off with the text exact.
void TestLongInput::assistiveEditsEnterAndLeave() {
    const QString shortOne = shortText();
    const QString line = longLine();
    QVERIFY(showShort(input, shortOne));
    place(input, 5, 5);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
    QVERIFY(accessible && accessible->editableTextInterface() && accessible->textInterface());
    accessible->editableTextInterface()->insertText(int(shortOne.size()), u'\n' + line);
    QVERIFY(input->editsInLongView());
    QCOMPARE(input->text(), shortOne + u'\n' + line);
    QCOMPARE(input->textCursor().position(), 5);
    QCOMPARE(accessible->textInterface()->cursorPosition(), 5);
    QCOMPARE(accessible->textInterface()->characterCount(), int(shortOne.size() + 1 + line.size()));
    QCOMPARE(accessible->textInterface()->text(int(shortOne.size()) + 1, int(shortOne.size()) + 11),
             line.left(10));
    checkConsistent(input);

    // The caret in the long paragraph stays where its text was once the paragraph goes.
    place(input, 20, 20);
    accessible->editableTextInterface()->deleteText(int(shortOne.size()),
                                                    int(shortOne.size() + 1 + line.size()));
    QVERIFY(!input->editsInLongView());
    QCOMPARE(input->text(), shortOne);
    QCOMPARE(input->textCursor().position(), 20);
    checkConsistent(input);

    // The whole text replaced by a long one, then all of it deleted.
    accessible->editableTextInterface()->replaceText(0, int(shortOne.size()), line);
    QVERIFY(input->editsInLongView());
    QCOMPARE(input->text(), line);
    accessible->editableTextInterface()->deleteText(0, int(line.size()));
    QVERIFY(!input->editsInLongView());
    QCOMPARE(input->text(), QString());
    checkConsistent(input);
    press(input, QStringLiteral("Ctrl+Z"));
    QCOMPARE(input->text(), line);
    QVERIFY(input->editsInLongView());
    checkConsistent(input);
}

// ---- The Edit menu

// Copy, Cut, Paste and Undo from the Edit menu act on the long view's selection: the clipboard
// gets it exactly, Cut takes exactly it away, and the caret stands as in the text control.
void TestLongInput::editCommands_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    // Offsets from the middle; below -100000 from the end, above 100000 from the start.
    QTest::newRow("in the middle") << -5 << 7;
    QTest::newRow("in the middle, made backwards") << 7 << -5;
    QTest::newRow("with the combining accent") << -3 << 4;
    QTest::newRow("at the start") << 100000 << 100012;
    QTest::newRow("at the end") << -100012 << -100000;
    QTest::newRow("all") << 100000 << -100000;
    QTest::newRow("nothing selected") << 2 << 2;
}

void TestLongInput::editCommands() {
    QFETCH(int, anchor);
    QFETCH(int, caret);
    const QString line = longLine();
    const auto at = [&](int place) {
        if (place <= -100000)
            return int(line.size()) + place + 100000;
        if (place >= 100000)
            return place - 100000;
        return int(middleOf(line)) + place;
    };
    anchor = at(anchor);
    caret = at(caret);
    const int from = std::min(anchor, caret);
    const int to = std::max(anchor, caret);
    const QString selected = line.mid(from, to - from);
    QGuiApplication::clipboard()->setText(line);
    QVERIFY(support.choose(MenuItems::EditPaste));
    QVERIFY(input->editsInLongView());
    QTRY_VERIFY(!input->pasting());
    place(input, anchor, caret);
    QGuiApplication::clipboard()->setText(ConverterTestSupport::untouched);

    // With nothing selected the commands may be offered or not; they change nothing.
    const bool copied = support.choose(MenuItems::EditCopy);
    QVERIFY(copied || selected.isEmpty());
    QCOMPARE(support.clipboardText(),
             selected.isEmpty() ? ConverterTestSupport::untouched : selected);
    QCOMPARE(input->text(), line);
    QCOMPARE(input->textCursor().anchor(), anchor);
    QCOMPARE(input->textCursor().position(), caret);

    QGuiApplication::clipboard()->setText(ConverterTestSupport::untouched);
    const bool cutOffered = support.choose(MenuItems::EditCut);
    QVERIFY(cutOffered || selected.isEmpty());
    const QString cut = QString(line).remove(from, to - from);
    QCOMPARE(support.clipboardText(),
             selected.isEmpty() ? ConverterTestSupport::untouched : selected);
    QCOMPARE(input->text(), cut);
    QCOMPARE(input->textCursor().position(), selected.isEmpty() ? caret : from);
    QVERIFY(!input->textCursor().hasSelection());
    checkConsistent(input);

    QGuiApplication::clipboard()->setText(QStringLiteral("put in"));
    QVERIFY(support.choose(MenuItems::EditPaste));
    const int caretAfterCut = selected.isEmpty() ? caret : from;
    const QString pasted = QString(cut).insert(caretAfterCut, QStringLiteral("put in"));
    QCOMPARE(input->text(), pasted);
    QCOMPARE(input->textCursor().position(), caretAfterCut + 6);
    checkConsistent(input);
    expectConverted(pasted);

    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(input->text(), cut);
    if (!selected.isEmpty()) {
        QVERIFY(support.choose(MenuItems::EditUndo));
        QCOMPARE(input->text(), line);
        QVERIFY(input->editsInLongView());
    }
    checkConsistent(input);
    QCOMPARE(support.alertMessages(), QStringList());
}

// A paste longer than a slice, into the long view over a selection short or long, goes in
// whole in place of it; Undo brings back the selection's text exactly.
void TestLongInput::longPasteReplacesASelection_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Offsets from the middle; -100000 is the start, 100000 the end.
    QTest::newRow("a few words") << -5 << 7;
    QTest::newRow("the second half") << 0 << 100000;
    QTest::newRow("the first half") << -100000 << 0;
    QTest::newRow("all of it") << -100000 << 100000;
}

void TestLongInput::longPasteReplacesASelection() {
    QFETCH(int, from);
    QFETCH(int, to);
    const QString line = longLine();
    const auto at = [&](int place) {
        return place == -100000  ? 0
               : place == 100000 ? int(line.size())
                                 : int(middleOf(line)) + place;
    };
    from = at(from);
    to = at(to);
    input->setText(line);
    QVERIFY(input->editsInLongView());
    place(input, from, to);
    const QString other = words(TextArea::pasteSlice + 500, 7);
    QGuiApplication::clipboard()->setText(other);
    QVERIFY(support.choose(MenuItems::EditPaste));
    QTRY_VERIFY(!input->pasting());
    const QString expected = QString(line).replace(from, to - from, other);
    QCOMPARE(input->text(), expected);
    QCOMPARE(input->textCursor().position(), from + int(other.size()));
    QVERIFY(!input->textCursor().hasSelection());
    checkConsistent(input);
    expectConverted(expected);
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(input->text(), line);
    checkConsistent(input);
    press(input, QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(input->text(), expected);
    checkConsistent(input);
}

// ---- Drops

// A drop of text on the long view is the area's drop: the text replaces the whole input as one
// edit, with the caret at the start, and Undo brings the long line back.
void TestLongInput::dropReplacesTheText_data() {
    QTest::addColumn<QString>("dropped");
    QTest::newRow("a short text") << QStringLiteral("1 In the beginning God created.\n2 And.");
    QTest::newRow("a long line") << words(40000, 8);
}

void TestLongInput::dropReplacesTheText() {
    QFETCH(QString, dropped);
    const QString line = longLine();
    QGuiApplication::clipboard()->setText(line);
    QVERIFY(support.choose(MenuItems::EditPaste));
    QVERIFY(input->editsInLongView());
    QMimeData data;
    data.setText(dropped);
    QVERIFY(dropOnInput(w, &data, input->longTextView()->viewport()));
    QTRY_VERIFY_WITH_TIMEOUT(!input->pasting(), 10000);
    QCOMPARE(input->text(), dropped);
    QCOMPARE(input->textCursor().position(), 0);
    QVERIFY(input->hasFocus());
    checkConsistent(input);
    expectConverted(dropped);
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(input->text(), line);
    QVERIFY(input->editsInLongView());
    checkConsistent(input);
    expectConverted(line);
}

QTEST_MAIN(TestLongInput)
#include "tst_longinput.moc"
