// A paste that brings nothing changes nothing, wherever it lands: the clipboard or the primary
// selection held by nobody, holding no formats, or held by a program whose transfer fails (it
// lists nothing, or lists text and then refuses it, never sends it, or stops halfway).
// Pasting by key, by Edit > Paste and by a middle click, into every place that takes a paste.
// The rows with another X client run on the X server only; the others run anywhere.

#include "../scrapboard/ScrapboardFixture.h"
#include "ConverterTestSupport.h"
#include "XSelectionHolder.h"
#include "converter_window/layout/TextArea.h"
#include "platform/MenuItems.h"
#include "scrapboard/PreviewArea.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <memory>

namespace {

bool onX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The text a place shows, whatever kind of control it is.
QString textOf(QWidget* w) {
    if (auto* area = qobject_cast<TextArea*>(w))
        return area->text();
    if (auto* field = qobject_cast<QLineEdit*>(w))
        return field->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* list = qobject_cast<ScriptureListbox*>(w))
        return list->cell(0, 0) + u'|' + list->cell(0, 1);
    return QString();
}

// Selects all of a field's or an area's text, so that a paste of an empty text would show by
// taking the selection away.
void selectAllOf(QWidget* w) {
    if (auto* field = qobject_cast<QLineEdit*>(w))
        field->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
}

// The holders that list text among their formats and then do not send it.
const QStringList listsText = {"text refused", "text never sent", "text stops halfway"};

} // namespace

class TestPaste : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { support.setUp(); }
    void cleanup() { support.tearDown(); }

    void pasteOfNothingChangesNothing_data();
    void pasteOfNothingChangesNothing();
    void pasteEnabledWhileTheClipboardOffersText();
    void aFieldsPasteIsAnEditOfItsOwn_data();
    void aFieldsPasteIsAnEditOfItsOwn();

private:
    ConverterTestSupport support;
};

void TestPaste::pasteOfNothingChangesNothing_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("alerted");
    const QStringList editable = {"converter input", "converter citation", "board citation",
                                  "dialog field"};
    const QStringList readOnly = {"converter output", "board list", "board preview"};
    // Every kind of nothing, every way of pasting, every place: a failed transfer is reported
    // where a paste would have gone in (not through the menu, whose Paste a holder that lists
    // nothing disables).
    for (const QString& clipboard :
         QStringList{"no formats", "held by nobody", "transfer fails"} + listsText) {
        // A holder that lists text only matters where a paste goes in.
        const bool offersText = listsText.contains(clipboard);
        for (const QString& target : offersText ? editable : editable + readOnly) {
            // Every way once; a holder that keeps the window waiting, for each kind of paste
            // (the clipboard, the primary selection). A modal dialog's field is not reached by
            // the menus.
            QStringList ways = {"key", "Shift+Insert", "menu", "middle click"};
            if (clipboard == QLatin1String("text never sent") ||
                clipboard == QLatin1String("text stops halfway"))
                ways = QStringList{"key", "middle click"};
            if (target == QLatin1String("dialog field"))
                ways.removeOne(QStringLiteral("menu"));
            for (const QString& way : ways) {
                const bool alerted =
                    offersText || (clipboard == QLatin1String("transfer fails") &&
                                   editable.contains(target) && way != QLatin1String("menu"));
                QTest::addRow("%s, %s, %s", qPrintable(clipboard), qPrintable(target),
                              qPrintable(way))
                    << target << clipboard << way << alerted;
            }
        }
        // A stale enabled Paste reaches the input area's own paste: the guard there holds too.
        QTest::addRow("%s, converter input, its own paste", qPrintable(clipboard))
            << "converter input" << clipboard << "own paste"
            << (clipboard == QLatin1String("transfer fails") || offersText);
    }
}

void TestPaste::pasteOfNothingChangesNothing() {
    QFETCH(QString, target);
    QFETCH(QString, clipboard);
    QFETCH(QString, way);
    QFETCH(bool, alerted);
    if (clipboard != QLatin1String("no formats") && !onX())
        QSKIP("another program's clipboard is met on the X server only");
    if (way == QLatin1String("middle click") && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("no primary selection here");

    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    w->CitationField()->setText(QStringLiteral("Genesis 1:1"));
    QTRY_COMPARE(w->Outputfield()->text(), QStringLiteral("In the beginning."));
    QWidget* place = nullptr;
    std::unique_ptr<QDialog> dialog;
    ScrapboardWindow* board = nullptr;
    // The board goes before the converter window, its editing ended first, also after a failure.
    const auto boardGoes = qScopeGuard([&board] {
        if (!board)
            return;
        board->Scriptures()->setFocus();
        delete board;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    if (target.startsWith(QLatin1String("board"))) {
        board = new ScrapboardWindow(1);
        board->addScrap(QStringLiteral("Gen 1"), QStringLiteral("kept scrap"));
        AppFixture::activate(board);
        ScriptureListbox* list = board->Scriptures();
        list->setCurrentCell(0, 0);
        if (target == QLatin1String("board list")) {
            place = list;
        } else if (target == QLatin1String("board preview")) {
            place = board->PreviewField();
        } else {
            list->edit(list->model()->index(0, 0));
            place = ScrapboardFixture::openEditor(list);
        }
    } else if (target == QLatin1String("converter input")) {
        place = w->InputField();
    } else if (target == QLatin1String("converter output")) {
        place = w->Outputfield();
    } else if (target == QLatin1String("dialog field")) {
        // A modal dialog's field, as a file dialog's name field is.
        dialog = std::make_unique<QDialog>(w);
        place = new QLineEdit(QStringLiteral("Genesis.lscr"), dialog.get());
        dialog->setModal(true);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    } else {
        place = w->CitationField();
    }
    QVERIFY(place);
    selectAllOf(place);
    place->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(place->hasFocus());
    const QString before = textOf(place);
    const QString inputBefore = w->InputField()->text();
    const QString citationBefore = w->CitationField()->text();

    // The clipboard and the selection both hold the kind of nothing of this row.
    XSelectionHolder other;
    QClipboard* cb = QGuiApplication::clipboard();
    if (clipboard == QLatin1String("no formats")) {
        cb->setMimeData(new QMimeData);
        if (cb->supportsSelection())
            cb->setMimeData(new QMimeData, QClipboard::Selection);
    } else {
        using Answer = XSelectionHolder::Answer;
        const Answer answer =
            clipboard == QLatin1String("text refused")         ? Answer::ListThenRefuse
            : clipboard == QLatin1String("text never sent")    ? Answer::ListThenStall
            : clipboard == QLatin1String("text stops halfway") ? Answer::ListThenStopIncr
                                                               : Answer::RefuseAll;
        QVERIFY(other.connected());
        QVERIFY(other.hold("CLIPBOARD", answer));
        QVERIFY(other.hold("PRIMARY", answer));
        QTRY_VERIFY(!cb->ownsClipboard() && !cb->ownsSelection());
        if (clipboard == QLatin1String("held by nobody"))
            QVERIFY(other.dropAll());
    }

    if (way == QLatin1String("key")) {
        QTest::keyClick(place, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("Shift+Insert")) {
        QTest::keyClick(place, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu")) {
        // Enabled where text is offered to a place that takes it; it does not arrive.
        QCOMPARE(support.choose(MenuItems::EditPaste), alerted);
    } else if (way == QLatin1String("middle click")) {
        QWidget* clicked = qobject_cast<QAbstractScrollArea*>(place)
                               ? qobject_cast<QAbstractScrollArea*>(place)->viewport()
                               : place;
        QTest::mouseClick(clicked, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    } else {
        QVERIFY(QMetaObject::invokeMethod(place, "paste"));
    }
    QCoreApplication::processEvents();

    QCOMPARE(textOf(place), before);
    QCOMPARE(w->InputField()->text(), inputBefore);
    QCOMPARE(w->CitationField()->text(), citationBefore);
    if (alerted) {
        QCOMPARE(support.alerts.size(), 1);
        QCOMPARE(support.alerts[0].message, QStringLiteral("Unable to paste."));
        QCOMPARE(support.alerts[0].explanation,
                 QStringLiteral("The copied text did not arrive from the program that holds it."));
    } else {
        QCOMPARE(support.alertMessages(), QStringList());
    }
    // The text was asked for once, so a holder that never answers held the window once.
    if (listsText.contains(clipboard))
        QCOMPARE(other.textRequests(), 1);
}

// Edit > Paste follows what the clipboard offers, whoever set it.
void TestPaste::pasteEnabledWhileTheClipboardOffersText() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w->InputField()->hasFocus());
    QClipboard* cb = QGuiApplication::clipboard();
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    cb->setMimeData(picture);
    support.app->runMenuEnabling();
    QVERIFY(!w->EditPaste()->isEnabled());
    cb->setText(QStringLiteral("1 In the beginning."));
    support.app->runMenuEnabling();
    QVERIFY(w->EditPaste()->isEnabled());
    QVERIFY(support.choose(MenuItems::EditPaste));
    QCOMPARE(w->InputField()->text(), QStringLiteral("1 In the beginning."));
    if (!onX())
        return;
    XSelectionHolder other;
    QVERIFY(other.holdRefusing("CLIPBOARD"));
    QTRY_VERIFY(!cb->ownsClipboard());
    QVERIFY(other.dropAll());
    support.app->runMenuEnabling();
    QVERIFY(!w->EditPaste()->isEnabled());
}

// What a field's paste puts in replaces its selection, and Undo takes it back apart from the
// typing before and after it, by whichever way it came.
void TestPaste::aFieldsPasteIsAnEditOfItsOwn_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("key") << "key";
    QTest::newRow("menu") << "menu";
}

void TestPaste::aFieldsPasteIsAnEditOfItsOwn() {
    QFETCH(QString, way);
    LectoriaWindow* w = support.newWindow();
    QLineEdit* field = w->CitationField();
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("John x"));
    field->setSelection(5, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("3:16"));
    if (way == QLatin1String("key"))
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    else
        QVERIFY(support.choose(MenuItems::EditPaste));
    QTest::keyClicks(field, QStringLiteral(" KJV"));
    QCOMPARE(field->text(), QStringLiteral("John 3:16 KJV"));
    field->undo();
    QCOMPARE(field->text(), QStringLiteral("John 3:16"));
    field->undo();
    QCOMPARE(field->text(), QStringLiteral("John x"));
    QCOMPARE(field->selectedText(), QStringLiteral("x"));
    QCOMPARE(support.alertMessages(), QStringList());
}

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
