// An output over the length at which the long-text view takes over must answer the user and
// assistive technology exactly as a shorter one does: one table of user actions runs on outputs
// just under and just over that length and on one of several megabytes, and must give the same
// results on all three.

#include "ConverterTestSupport.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "converter_window/layout/TextArea.h"
#include "converter_window/layout/TextAreaAccessible.h"
#include "platform/MenuItems.h"
#include "platform/Seams.h"

#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>
#include <functional>

namespace {

QString verses(qsizetype length) {
    QString text;
    for (int verse = 1; text.size() < length; ++verse)
        text += QStringLiteral("%1 In the beginning God created the heaven and the earth. And "
                               "the earth was without form, and void; and darkness was upon "
                               "the face of the deep.%2")
                    .arg(verse)
                    .arg(verse % 7 == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
    return text;
}

// What ends every output.
const QString& outputTail() {
    static const QString tail =
        QStringLiteral("\n") + verses(3000).trimmed() + QStringLiteral("\n");
    return tail;
}

// The same lines at the start and over the last pages of every text, whatever its length:
// only the middle grows.
QString outputOfLength(qsizetype length) {
    static const QString filler = verses(30'000).repeated(100);
    return filler.left(length - outputTail().size()) + outputTail();
}

// An offset near either end, as the same for texts of any length.
QString place(qsizetype offset, qsizetype length) {
    if (offset < 0)
        return QStringLiteral("none");
    return offset <= length / 2 ? QString::number(offset)
                                : QStringLiteral("end-%1").arg(length - offset);
}

void focus(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(control->hasFocus());
}

// The options as the window's boxes set them.
ConversionOptions optionsOf(LectoriaWindow* w) {
    static const QStringList boxes = {
        "VNCheckBox",       "LeadingCheckBox",    "TrailingCheckBox",
        "ERParensCheckBox", "ERBracketCheckBox",  "BLCheckBox",
        "MSCheckBox",       "TitleLinesCheckBox", "TitleLinesBlankCheckBox",
        "JLCheckBox",       "CapsCheckbox"};
    static const QStringList keys = {
        "leadingVerseNumbers", "leadingBookVerse", "trailingBookVerse", "parensReferences",
        "bracketReferences",   "blankLines",       "multipleSpaces",    "titleLines",
        "titleLinesWithBlank", "joinLines",        "changecaps"};
    ConversionOptions options;
    for (int i = 0; i < boxes.size(); ++i)
        options.set(keys[i], w->findChild<QCheckBox*>(boxes[i])->isChecked());
    return options;
}

struct Session {
    LectoriaWindow* w = nullptr;
    TextArea* output = nullptr;
    int menus = 0;
    QStringList captions;
    QString text;
    QStringList notes; // what an action found out, observed with the rest
};

using Action = std::function<void(Session&)>;

QPoint inOutput(const Session& s) {
    return s.output->viewport()->mapToGlobal(s.output->viewport()->rect().center());
}

// A mouse event goes where a real one at that point goes: to the widget on top there.
QWidget* underMouse(const QPoint& global) {
    QWidget* target = QApplication::widgetAt(global);
    if (!target)
        qWarning("nothing under the mouse");
    return target;
}

void rightClick(Session& s) {
    const QPoint global = inOutput(s);
    QWidget* target = underMouse(global);
    QVERIFY(target);
    const QPoint local = target->mapFromGlobal(global);
    QTest::mousePress(target, Qt::RightButton, {}, local);
    // The desktop follows the right press with a contextual-menu request to the same widget.
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, global);
    QApplication::sendEvent(target, &request);
    QTest::mouseRelease(target, Qt::RightButton, {}, local);
}

void leftClick(Session& s) {
    const QPoint global = inOutput(s);
    QWidget* target = underMouse(global);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
}

void wheel(Session& s, Qt::KeyboardModifiers modifiers) {
    const QPoint global = inOutput(s);
    QWidget* target = underMouse(global);
    QVERIFY(target);
    QWheelEvent turn(target->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                     modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &turn);
}

// Keys go to the window, so that shortcuts and focus moves act as on the desktop.
Action keys(QList<QPair<Qt::Key, Qt::KeyboardModifiers>> presses) {
    return [presses](Session& s) {
        for (const auto& [key, modifiers] : presses)
            QTest::keyClick(s.w->windowHandle(), key, modifiers);
    };
}

QPair<Qt::Key, Qt::KeyboardModifiers> key(Qt::Key k, Qt::KeyboardModifiers m = {}) {
    return {k, m};
}

QAccessibleTextInterface* readerOf(TextArea* area) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    return iface ? iface->textInterface() : nullptr;
}

// The queries a screen reader makes about the text around the caret: where the item at it, the
// one before and the one after start and end.
QString around(QAccessibleTextInterface* reader, qsizetype length,
               QAccessible::TextBoundaryType type) {
    int start = 0;
    int end = 0;
    const int caret = reader->cursorPosition();
    reader->textAtOffset(caret, type, &start, &end);
    QString found = place(start, length) + u'-' + place(end, length);
    reader->textBeforeOffset(caret, type, &start, &end);
    found += u'/' + place(start, length) + u'-' + place(end, length);
    reader->textAfterOffset(caret, type, &start, &end);
    return found + u'/' + place(start, length) + u'-' + place(end, length);
}

// What the user and assistive technology find after an action: where the shown text starts,
// the characters past the right end of the lines shown, the caret and selection, the word and
// sentence at the caret, the focus, the menus shown, the text size and the clipboard.
QString observe(Session& s, const QString& text) {
    QAccessibleTextInterface* reader = readerOf(s.output);
    if (!reader)
        return QStringLiteral("no text interface");
    const qsizetype length = text.size();
    QWidget* viewport = s.output->viewport();
    const int top = reader->offsetAtPoint(viewport->mapToGlobal(QPoint(8, 8)));
    QStringList ends;
    const int rowHeight = QFontMetrics(s.output->font()).lineSpacing();
    for (int y = rowHeight / 2 + 4; y < viewport->height(); y += rowHeight)
        ends << place(
            reader->offsetAtPoint(viewport->mapToGlobal(QPoint(viewport->width() - 2, y))), length);
    int start = 0;
    int end = 0;
    reader->selection(0, &start, &end);
    QWidget* focus = QApplication::focusWidget();
    const QString clipboard = ConverterTestSupport::clipboardText();
    return QStringLiteral("top %1, line ends %2, caret %3, selection %4-%5 (%6), word %7, "
                          "sentence %8, focus %9")
               .arg(place(top, length), ends.join(u' '), place(reader->cursorPosition(), length),
                    place(start, length), place(end, length),
                    QString::number(reader->selectionCount()),
                    around(reader, length, QAccessible::WordBoundary),
                    around(reader, length, QAccessible::SentenceBoundary),
                    focus ? focus->objectName() : QStringLiteral("none")) +
           QStringLiteral(", menus %1 %2, size %3, clipboard %4, notes %5")
               .arg(QString::number(s.menus), s.captions.join(u'|'),
                    QString::number(s.output->font().pointSizeF()),
                    clipboard == text ? QStringLiteral("the output") : clipboard.left(20),
                    s.notes.join(u' '));
}

// Assistive technology sets the caret, or a selection, at places counted from either end.
Action caretByAssistiveTechnology(qsizetype fromEnd) {
    return [fromEnd](Session& s) {
        QAccessibleTextInterface* reader = readerOf(s.output);
        QVERIFY(reader);
        reader->setCursorPosition(int(reader->characterCount() - fromEnd));
    };
}

Action selectionByAssistiveTechnology(int start, qsizetype endFromEnd) {
    return [start, endFromEnd](Session& s) {
        QAccessibleTextInterface* reader = readerOf(s.output);
        QVERIFY(reader);
        reader->setSelection(0, start, int(reader->characterCount() - endFromEnd));
    };
}

// Where assistive technology says characters are shown, in the window: every 20th of the
// first 4000 characters, which every output starts with (some ninety rows down), or, scrolled
// to the end, of the characters that it ends with (some sixty rows up). Farther down the text
// area itself places every paragraph where it placed the last one it reached. Then the picture
// of the text shown, which must be drawn alike too.
Action boxesAfter(Action scroll, bool fromEnd = false) {
    return [scroll, fromEnd](Session& s) {
        scroll(s);
        QApplication::processEvents();
        QAccessibleTextInterface* reader = readerOf(s.output);
        QVERIFY(reader);
        const qsizetype length = reader->characterCount();
        const qsizetype shared = fromEnd ? outputTail().size() : 4000;
        QVERIFY(TextArea::longText - 1 - outputTail().size() > shared);
        for (qsizetype at = 0; at < shared; at += 20) {
            const qsizetype offset = fromEnd ? length - 1 - at : at;
            const QRect box = reader->characterRect(int(offset));
            const QPoint topLeft = s.w->mapFromGlobal(box.topLeft());
            s.notes << QStringLiteral("%1:%2,%3,%4x%5")
                           .arg(place(offset, length))
                           .arg(topLeft.x())
                           .arg(topLeft.y())
                           .arg(box.width())
                           .arg(box.height());
        }
        // The view that shows the text covers the area's viewport, not its scroll bar.
        const QImage shown = s.output->grab(s.output->viewport()->geometry()).toImage();
        const QByteArray bits(reinterpret_cast<const char*>(shown.constBits()),
                              shown.sizeInBytes());
        s.notes << QStringLiteral("picture %1").arg(qHash(bits));
    };
}

// Scrolls down a line at a time until the first line shown starts a paragraph.
void downToAParagraph(Session& s) {
    QAccessibleTextInterface* reader = readerOf(s.output);
    QVERIFY(reader);
    const QPoint firstRow = s.output->viewport()->mapToGlobal(QPoint(8, 2));
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(s.w->windowHandle(), Qt::Key_Down);
        const int top = reader->offsetAtPoint(firstRow);
        if (top > 0 && s.text.at(top - 1) == u'\n')
            return;
    }
    QFAIL("no paragraph starts at the top");
}

} // namespace

class TestLongOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { support.setUp(); }
    void cleanup() { support.tearDown(); }

    void userActionsAnswerAlikeAtAnyLength_data();
    void userActionsAnswerAlikeAtAnyLength();
    void assistiveTechnologyReadsTheWholeOutput_data();
    void assistiveTechnologyReadsTheWholeOutput();
    void assistiveTechnologyHearsOfChanges();

private:
    ConverterTestSupport support;
};

void TestLongOutput::userActionsAnswerAlikeAtAnyLength_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("changes"); // the action changes what is observed
    const auto onOutput = [](Action then) {
        return Action([then](Session& s) {
            s.output->setFocus(Qt::TabFocusReason);
            then(s);
        });
    };
    QTest::newRow("right-click") << Action(rightClick) << true;
    QTest::newRow("right-click while focused") << onOutput(rightClick) << true;
    // The desktop answers the Menu key with a contextual-menu request for the window.
    QTest::newRow("Menu key") << onOutput([](Session& s) {
        keys({key(Qt::Key_Menu)})(s);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(s.w->windowHandle(), &request);
    }) << true;
    QTest::newRow("left click") << Action(leftClick) << false;
    QTest::newRow("wheel") << Action([](Session& s) { wheel(s, {}); }) << true;
    QTest::newRow("wheel twice and back") << Action([](Session& s) {
        wheel(s, {});
        wheel(s, {});
        QWidget* target = underMouse(inOutput(s));
        QWheelEvent back(target->mapFromGlobal(inOutput(s)), inOutput(s), QPoint(), QPoint(0, 120),
                         Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &back);
    }) << true;
    QTest::newRow("Ctrl+wheel zooms")
        << Action([](Session& s) { wheel(s, Qt::ControlModifier); }) << true;
    QTest::newRow("Down") << onOutput(keys({key(Qt::Key_Down), key(Qt::Key_Down)})) << true;
    QTest::newRow("Shift+Down") << onOutput(keys({key(Qt::Key_Down, Qt::ShiftModifier)})) << true;
    QTest::newRow("Down Up") << onOutput(
                                    keys({key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Up)}))
                             << true;
    QTest::newRow("Page Down") << onOutput(keys({key(Qt::Key_PageDown)})) << true;
    QTest::newRow("Page Down twice, Page Up")
        << onOutput(keys({key(Qt::Key_PageDown), key(Qt::Key_PageDown), key(Qt::Key_PageUp)}))
        << true;
    QTest::newRow("Space") << onOutput(keys({key(Qt::Key_Space)})) << true;
    QTest::newRow("Space, Shift+Space") << onOutput(keys({key(Qt::Key_Space), key(Qt::Key_Space),
                                                          key(Qt::Key_Space, Qt::ShiftModifier)}))
                                        << true;
    QTest::newRow("End") << onOutput(keys({key(Qt::Key_End)})) << true;
    QTest::newRow("End, Home") << onOutput(keys({key(Qt::Key_End), key(Qt::Key_Home)})) << true;
    QTest::newRow("Ctrl+End") << onOutput(keys({key(Qt::Key_End, Qt::ControlModifier)})) << true;
    QTest::newRow("Shift+Page Down")
        << onOutput(keys({key(Qt::Key_PageDown, Qt::ShiftModifier)})) << true;
    QTest::newRow("Left, Right") << onOutput(keys({key(Qt::Key_Right), key(Qt::Key_Left)})) << true;
    QTest::newRow("Select All") << onOutput(keys({key(Qt::Key_A, Qt::ControlModifier)})) << true;
    QTest::newRow("Select All, Copy")
        << onOutput(
               keys({key(Qt::Key_A, Qt::ControlModifier), key(Qt::Key_C, Qt::ControlModifier)}))
        << true;
    QTest::newRow("Select All item")
        << onOutput([this](Session&) { QVERIFY(support.choose(MenuItems::EditSelectAll)); })
        << true;
    QTest::newRow("Tab into the output") << Action([](Session& s) {
        s.w->InputField()->setFocus(Qt::OtherFocusReason);
        keys({key(Qt::Key_Tab)})(s);
    }) << true;
    QTest::newRow("Tab out of the output") << onOutput(keys({key(Qt::Key_Tab)})) << true;
    QTest::newRow("Shift+Tab out of the output")
        << onOutput(keys({key(Qt::Key_Backtab, Qt::ShiftModifier)})) << true;
    // The caret and the selection set by assistive technology scroll into view.
    QTest::newRow("caret set near the end") << caretByAssistiveTechnology(700) << true;
    QTest::newRow("caret set at the end") << caretByAssistiveTechnology(0) << true;
    QTest::newRow("caret set near the end, then back near the start") << Action([](Session& s) {
        caretByAssistiveTechnology(700)(s);
        readerOf(s.output)->setCursorPosition(1500);
    }) << true;
    QTest::newRow("selection set to near the end")
        << selectionByAssistiveTechnology(150, 2000) << true;
    const Action none = [](Session&) {};
    QTest::newRow("character boxes") << boxesAfter(none) << true;
    QTest::newRow("character boxes, scrolled into a paragraph")
        << onOutput(boxesAfter(keys({key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down)})))
        << true;
    QTest::newRow("character boxes, scrolled to a paragraph's start")
        << onOutput(boxesAfter(downToAParagraph)) << true;
    QTest::newRow("character boxes at the end")
        << onOutput(boxesAfter(keys({key(Qt::Key_End)}), true)) << true;
    QTest::newRow("character boxes, zoomed and scrolled") << onOutput(boxesAfter([](Session& s) {
        wheel(s, Qt::ControlModifier);
        keys({key(Qt::Key_Down), key(Qt::Key_Down)})(s);
    })) << true;
    QTest::newRow("End, then caret set on the last line") << onOutput([](Session& s) {
        keys({key(Qt::Key_End)})(s);
        caretByAssistiveTechnology(3)(s);
    }) << true;
}

void TestLongOutput::userActionsAnswerAlikeAtAnyLength() {
    QFETCH(Action, action);
    QFETCH(bool, changes);
    QStringList results;
    for (const qsizetype length :
         {TextArea::longText - 1, TextArea::longText + 1, qsizetype(3'000'000)}) {
        Session s;
        s.w = support.newWindow();
        s.output = s.w->Outputfield();
        Seams::setMenuChooser([&s](QMenu* menu) -> QAction* {
            ++s.menus;
            for (QAction* a : menu->actions())
                s.captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return nullptr;
        });
        const QString text = outputOfLength(length);
        s.text = text;
        s.output->setText(text);
        QCOMPARE(s.output->showsLongText(), length > TextArea::longText);
        s.w->CitationField()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(s.w->CitationField()->hasFocus());
        const QString before = observe(s, text);
        action(s);
        QApplication::processEvents();
        const QString after = observe(s, text);
        QCOMPARE(after != before, changes);
        results << after;
        Seams::setMenuChooser({});
        delete s.w;
        QGuiApplication::clipboard()->setText(ConverterTestSupport::untouched);
    }
    QCOMPARE(results.at(1), results.at(0));
    QCOMPARE(results.at(2), results.at(0));
}

void TestLongOutput::assistiveTechnologyReadsTheWholeOutput_data() {
    QTest::addColumn<int>("chapters");
    QTest::newRow("short") << 1;
    QTest::newRow("long") << 40;
}

// What the window converted is what assistive technology reads, at any length.
void TestLongOutput::assistiveTechnologyReadsTheWholeOutput() {
    QFETCH(int, chapters);
    LectoriaWindow* w = support.newWindow();
    QString input;
    for (int chapter = 1; chapter <= chapters; ++chapter)
        input += QStringLiteral("CHAPTER %1\n\n").arg(chapter) + verses(1200) + u'\n';
    w->InputField()->setText(input);
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    const QString converted = w->Outputfield()->text();
    QCOMPARE(converted, ConversionPipeline::convertText(input, optionsOf(w)));
    QVERIFY(!converted.isEmpty());
    QCOMPARE(w->Outputfield()->showsLongText(), converted.size() > TextArea::longText);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w->Outputfield());
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Output"));
    QAccessibleTextInterface* reader = iface->textInterface();
    QVERIFY(reader);
    QCOMPARE(reader->characterCount(), int(converted.size()));
    QCOMPARE(reader->text(0, reader->characterCount()), converted);
    QCOMPARE(iface->text(QAccessible::Value), converted);
    QCOMPARE(reader->text(5, 25), converted.mid(5, 20));
    // Read a line at a time from the top, as a screen reader does: the lines make the text.
    QString byLines;
    int start = 0;
    int end = 0;
    for (int at = 0; at < reader->characterCount() && byLines.size() < 4000; at = end) {
        byLines += reader->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, at);
        QVERIFY(end > at);
    }
    QVERIFY(converted.startsWith(byLines));
    // A word, and the caret at the start.
    const QString word = reader->textAtOffset(1, QAccessible::WordBoundary, &start, &end);
    QCOMPARE(word, converted.mid(start, end - start));
    QCOMPARE(word, QStringLiteral("In"));
    QCOMPARE(reader->cursorPosition(), 0);
    // The first character is shown where assistive technology says it is.
    const QRect first = reader->characterRect(0);
    QVERIFY(first.isValid());
    QCOMPARE(reader->offsetAtPoint(first.center()), 0);
}

// A long output tells assistive technology of every change, so that what it was told is what
// it reads. (The document tells of a short one's changes itself.)
void TestLongOutput::assistiveTechnologyHearsOfChanges() {
    LectoriaWindow* w = support.newWindow();
    TextArea* output = w->Outputfield();
    QString heard;
    int selectionEnd = -1;
    Seams::setAccessibleListener([&](QAccessibleEvent& event) {
        if (event.object() != output)
            return;
        if (event.type() == QAccessible::TextInserted) {
            auto& e = static_cast<QAccessibleTextInsertEvent&>(event);
            heard.insert(e.changePosition(), e.textInserted());
        } else if (event.type() == QAccessible::TextRemoved) {
            auto& e = static_cast<QAccessibleTextRemoveEvent&>(event);
            heard.remove(e.changePosition(), e.textRemoved().size());
        } else if (event.type() == QAccessible::TextUpdated) {
            auto& e = static_cast<QAccessibleTextUpdateEvent&>(event);
            heard.replace(e.changePosition(), e.textRemoved().size(), e.textInserted());
        } else if (event.type() == QAccessible::TextSelectionChanged) {
            selectionEnd = static_cast<QAccessibleTextSelectionEvent&>(event).selectionEnd();
        }
    });
    QAccessibleTextInterface* reader =
        QAccessible::queryAccessibleInterface(output)->textInterface();
    const QString longer = outputOfLength(20000);
    for (const QString& next :
         {outputOfLength(TextArea::longText + 1), longer, longer + QStringLiteral(" Amen."),
          longer.left(15000) + QStringLiteral("X"), QStringLiteral("Short again."), longer,
          QString()}) {
        output->setText(next);
        QCOMPARE(reader->text(0, reader->characterCount()), next);
        // Left for the document to tell once the text is short.
        const QString expected = output->showsLongText() ? next : QString();
        QCOMPARE(heard.size(), expected.size());
        QVERIFY(heard == expected);
    }
    output->setText(longer);
    focus(output);
    QVERIFY(support.choose(MenuItems::EditSelectAll));
    QCOMPARE(selectionEnd, int(longer.size()));
    Seams::setAccessibleListener({});
}

QTEST_MAIN(TestLongOutput)
#include "tst_longoutput.moc"
