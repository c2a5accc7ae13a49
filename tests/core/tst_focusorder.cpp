// The keyboard reaches every control of every window that can take the focus, in the order of
// the window's tab indexes (which is not the order on the screen): Tab walks them round to the
// first again, Shift+Tab walks the same round backwards, and no control keeps the focus for
// itself. Focus and activation are the desktop's, so this runs on a real X server.

#include "OpenedWindow.h"

#include "converter_window/layout/BevelButton.h"
#include "converter_window/layout/TextArea.h"
#include "help_about/GuidepostToolbar.h"
#include "help_about/GuidepostWindow.h"
#include "help_about/HelpBrowser.h"
#include "scrapboard/PreviewArea.h"
#include "scrapboard/ScriptureListbox.h"
#include <QPushButton>

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// A control as the table names it: a toolbar button by its command's caption, any other control
// by its name.
QString nameOf(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("<none>");
    if (auto* button = qobject_cast<const QToolButton*>(widget))
        if (button->defaultAction())
            return button->defaultAction()->text();
    return widget->objectName();
}

QWidget* controlNamed(QWidget* window, const QString& name) {
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible() && nameOf(widget) == name)
            return widget;
    return nullptr;
}

// Presses the key on whatever has the focus (the window when nothing has) and names where the
// focus went. A press that leaves the focus on the control named stays counts as no step: the
// help page walks its links with Tab before it lets the focus go.
QStringList walk(QWidget* window, int steps, Qt::Key key, Qt::KeyboardModifiers modifiers,
                 const QString& stays) {
    QStringList visited;
    for (int press = 0; press < 200 && visited.size() < steps; ++press) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before ? before : window, key, modifiers);
        QWidget* after = QApplication::focusWidget();
        if (after == before && nameOf(after) == stays)
            continue;
        visited.append(nameOf(after));
    }
    return visited;
}

// The controls that Tab could stop at, by name: shown, enabled, taking the focus from Tab
// themselves, and in this window.
QStringList tabStopsOf(QWidget* window) {
    QStringList names;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            names.append(nameOf(widget));
    names.sort();
    return names;
}

} // namespace

class TestFocusOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void tabWalksTheControlsByTabIndex_data();
    void tabWalksTheControlsByTabIndex();
    void everyTabKeyLeavesTheScrapList_data();
    void everyTabKeyLeavesTheScrapList();
    void helpToolbarAnswersTheKeyboard();

private:
    AppFixture f;
};

void TestFocusOrder::tabWalksTheControlsByTabIndex_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("stays");
    // With a result, so that the drag button takes part.
    QTest::newRow("converter")
        << QString(MenuItems::FileNewLectoriaWindow) << true
        << QStringList{"InputField",         "Outputfield",         "FieldSplitter",
                       "VNCheckBox",         "ERParensCheckBox",    "ConvertButton",
                       "AutoPasteCheckBox",  "BLCheckBox",          "JLCheckBox",
                       "ERBracketCheckBox",  "AutoConvertCheckBox", "MSCheckBox",
                       "TitleLinesCheckBox", "ClearButton",         "TitleLinesBlankCheckBox",
                       "LeadingCheckBox",    "TrailingCheckBox",    "CitationField",
                       "CapsCheckbox",       "DragButton"}
        << QString();
    // The divider is dragged with the mouse only.
    const QStringList board = {"Scriptures", "PreviewField", "StylePopup", "LocationPopup"};
    QTest::newRow("empty scrapboard")
        << QString(MenuItems::FileNewScrapWindow) << false << board << QString();
    // With rows, the list has cells that Tab could walk instead of leaving.
    QTest::newRow("scrapboard with scraps")
        << QString(MenuItems::FileNewScrapWindow) << true << board << QString();
    QTest::newRow("preferences") << QString(MenuItems::FilePreferences) << false
                                 << QStringList{"CloseItButton",
                                                "AutoPasteCheckBox",
                                                "AutoConvertCheckbox",
                                                "CapsCheckbox",
                                                "JLCheckBox",
                                                "ERBracketCheckBox",
                                                "ERParensCheckBox",
                                                "TrailingCheckBox",
                                                "LeadingCheckBox",
                                                "VNCheckBox",
                                                "TitleLinesBlankCheckBox",
                                                "TitleLinesCheckBox",
                                                "MSCheckBox",
                                                "BLCheckBox"}
                                 << QString();
    // The toolbar stands above the page; Tab walks the page's links before it leaves it.
    QTest::newRow("help") << QString(MenuItems::HelpLectoriaHelp) << false
                          << QStringList{"Home", "Back", "Forward", "Down", "Up", "HelpViewer"}
                          << QStringLiteral("HelpViewer");
    // Nothing in it takes the focus: it closes by itself, or by the menu keys.
    QTest::newRow("about") << QString(MenuItems::HelpAboutLectoria) << false << QStringList{}
                           << QString();
}

void TestFocusOrder::tabWalksTheControlsByTabIndex() {
    QFETCH(QString, command);
    QFETCH(bool, filled);
    QFETCH(QStringList, order);
    QFETCH(QString, stays);
    inWindowOpenedBy(f, command, [&](QWidget* window) {
        AppFixture::activate(window);
        if (auto* board = qobject_cast<ScrapboardWindow*>(window); board && filled) {
            for (int verse : {16, 17, 18})
                board->addScrap(QStringLiteral("John 3:%1").arg(verse), QStringLiteral("Verse"));
            board->Scriptures()->setCurrentCell(1, 0);
        }
        if (auto* converter = qobject_cast<LectoriaWindow*>(window); converter && filled) {
            converter->InputField()->setText(
                QStringLiteral("16 For God so loved the world, that he gave his only Son."));
            QTest::mouseClick(converter->ConvertButton(), Qt::LeftButton);
            QVERIFY(converter->DragButton()->isEnabled());
        }
        QList<QWidget*> controls;
        for (const QString& name : order) {
            QWidget* control = controlNamed(window, name);
            QVERIFY2(control, qPrintable(name));
            controls.append(control);
        }
        // Every control that can take the focus is in the round: none is left out of reach.
        QStringList reachable = order;
        reachable.sort();
        QCOMPARE(tabStopsOf(window), reachable);
        if (controls.isEmpty()) {
            // Tab finds nothing to move to, and the window stays in front.
            QCOMPARE(walk(window, 3, Qt::Key_Tab, {}, QString()),
                     (QStringList{"<none>", "<none>", "<none>"}));
            QCOMPARE(QApplication::activeWindow(), window);
            return;
        }
        controls.first()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), controls.first());
        // Round the window and back to the first control, then the same round backwards.
        const QStringList forward = order.mid(1) + order.mid(0, 1);
        QCOMPARE(walk(window, order.size(), Qt::Key_Tab, {}, stays), forward);
        QStringList backward;
        for (qsizetype i = order.size() - 1; i >= 0; --i)
            backward.append(order[i]);
        QCOMPARE(walk(window, order.size(), Qt::Key_Backtab, Qt::ShiftModifier, stays), backward);
    });
}

// From the list, from a row, and from a citation being edited, every Tab key leaves the list
// (forward to the preview, backward round to the last pop-up) without changing the selection; a
// citation being edited is kept. The arrow keys stay in the list.
void TestFocusOrder::everyTabKeyLeavesTheScrapList_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("currentRow");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Tab") << false << int(Qt::Key_Tab) << none << "PreviewField" << 1;
    QTest::newRow("Shift+Tab") << false << int(Qt::Key_Backtab) << shift << "LocationPopup" << 1;
    QTest::newRow("Ctrl+Tab") << false << int(Qt::Key_Tab) << ctrl << "PreviewField" << 1;
    QTest::newRow("Ctrl+Shift+Tab")
        << false << int(Qt::Key_Backtab) << (ctrl | shift) << "LocationPopup" << 1;
    QTest::newRow("Tab while editing") << true << int(Qt::Key_Tab) << none << "PreviewField" << 1;
    QTest::newRow("Shift+Tab while editing")
        << true << int(Qt::Key_Backtab) << shift << "LocationPopup" << 1;
    QTest::newRow("Ctrl+Tab while editing")
        << true << int(Qt::Key_Tab) << ctrl << "PreviewField" << 1;
    QTest::newRow("Down") << false << int(Qt::Key_Down) << none << "Scriptures" << 2;
    QTest::newRow("Up") << false << int(Qt::Key_Up) << none << "Scriptures" << 0;
}

void TestFocusOrder::everyTabKeyLeavesTheScrapList() {
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focused);
    QFETCH(int, currentRow);
    QVERIFY(f.choose(MenuItems::FileNewScrapWindow));
    ScrapboardWindow* board = f.windowsOf<ScrapboardWindow>().value(0);
    QVERIFY(board);
    for (const char* citation : {"John 3:16", "John 3:17", "John 3:18"})
        board->addScrap(QString::fromLatin1(citation), QStringLiteral("Verse"));
    AppFixture::activate(board);
    ScriptureListbox* list = board->Scriptures();
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(list->currentIndex().row(), 1);
    const QString preview = board->PreviewField()->toPlainText();
    QWidget* target = list;
    if (editing) {
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Romans 8:28"));
        target = editor;
    }
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(nameOf(QApplication::focusWidget()), focused);
    QCOMPARE(list->currentIndex().row(), currentRow);
    QVERIFY(!list->isEditing());
    if (editing) {
        QCOMPARE(list->cell(1, 0), QStringLiteral("Romans 8:28"));
        QVERIFY(board->isWindowModified());
    } else if (focused != QLatin1String("Scriptures")) {
        QCOMPARE(list->cell(1, 0), QStringLiteral("John 3:17"));
        QCOMPARE(board->PreviewField()->toPlainText(), preview);
    }
}

// Every command of the help toolbar can be reached with Tab from the page and pressed with the
// space bar; Back and Forward also answer Alt+Left and Alt+Right in the page.
void TestFocusOrder::helpToolbarAnswersTheKeyboard() {
    QVERIFY(f.choose(MenuItems::HelpLectoriaHelp));
    GuidepostWindow* help = Guidepost::helpWindow();
    QVERIFY(help);
    AppFixture::activate(help);
    HelpBrowser* page = help->HelpViewer();
    const QUrl start = page->source();
    page->setSource(QUrl(QStringLiteral("options.html")));
    const QUrl options = page->source();
    QVERIFY(options != start);
    page->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page));

    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(page->source(), start);
    QTest::keyClick(page, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(page->source(), options);

    // Out of the page (past its links) to the first command, then each in turn.
    QCOMPARE(walk(help, 1, Qt::Key_Tab, {}, QStringLiteral("HelpViewer")),
             QStringList{QStringLiteral("Home")});
    auto press = [&](const QString& command) {
        QWidget* button = QApplication::focusWidget();
        QCOMPARE(nameOf(button), command);
        QTest::keyClick(button, Qt::Key_Space);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    press(QStringLiteral("Back"));
    QCOMPARE(page->source(), start);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    press(QStringLiteral("Forward"));
    QCOMPARE(page->source(), options);
    const int scale = page->textScale();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    press(QStringLiteral("Down"));
    QVERIFY(page->textScale() < scale);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    press(QStringLiteral("Up"));
    QCOMPARE(page->textScale(), scale);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    press(QStringLiteral("Home"));
    QCOMPARE(page->source(), start);
    QVERIFY(f.alerts.isEmpty());
}

QTEST_MAIN(TestFocusOrder)
#include "tst_focusorder.moc"
