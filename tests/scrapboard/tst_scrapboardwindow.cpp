/*
 * Qt Test cases that drive a ScrapboardWindow through a ScrapboardFixture. They check its layout,
 * focus order, accessible names, title marks, menu enabling and closing. The fixture is started
 * before each test and stopped after it, so every case starts clean. Boards come from the fixture,
 * and commands go through f.choose with MenuItems ids. Replies to questions are queued in
 * f.answers and file-dialog paths in f.fileAnswers, before the action that asks. Each shown alert
 * lands in f.alerts. Layout is measured in content-area coordinates by inContent, so the numbers
 * hold however the controls are nested.
 */
#include "ScrapboardFixture.h"

#include "platform/MenuItems.h"
#include "platform/WindowSplitter.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QWindow>

namespace {
// Where a control stands in the window's content area.
QRect inContent(ScrapboardWindow* board, QWidget* control) {
    // Maps the control's origin into the central widget's coordinates and keeps the control's own
    // size. A list whose top-left sits at (20, 14) in the content area therefore gives QRect(20,
    // 14, 493, 285), even if it lives inside an inner container.
    return QRect(control->mapTo(board->centralWidget(), QPoint(0, 0)), control->size());
}
} // namespace

// The scrapboard's frame: its controls and layout, its changed state, title and target, which
// commands it enables, and what happens when it is asked to close.
class TestScrapboardWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before every test function and before every row of a data-driven one, and
    // cleanup after it, so no board or queued answer carries over between rows.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    // Each private slot runs as a test. A slot ending in _data only declares columns and rows, and
    // QTest then runs the slot of the same name once per row.
    void opensWithItsControls();
    void opensAtItsSmallestSize();
    void growingMovesTheControlsByTheirLocks();
    void bottomRowKeepsItsMiddle_data();
    void bottomRowKeepsItsMiddle();
    void splitterKeepsBothAreas_data();
    void splitterKeepsBothAreas();
    void tabLeavesTheListForThePreviewAndPopups();
    void selectAllInTheListSelectsEveryRow();
    void previewSelectsButNeverChanges();
    void controlAccessorsCheckTheKind();
    void controlsAreNamedForAssistiveTechnology_data();
    void controlsAreNamedForAssistiveTechnology();
    void dirtyAndTargetMarks_data();
    void dirtyAndTargetMarks();
    void namesShowLiterally();
    void unchangedFlagsChangeNothing();
    void emptyTitle();
    void makeTargetMovesTheMark();
    void enablingFollowsState_data();
    void enablingFollowsState();
    void shortcutsFindTheItemsUpToDate();
    void closeQuestion_data();
    void closeQuestion();
    void closingTheTargetClearsItOnly();
    void closingCommitsACitationBeingEdited_data();
    void closingCommitsACitationBeingEdited();
    void deletingABoardWhileItsCitationIsEdited_data();
    void deletingABoardWhileItsCitationIsEdited();

private:
    // One fixture object serves all tests; init and cleanup restart it around each.
    ScrapboardFixture f;
};

void TestScrapboardWindow::opensWithItsControls() {
    ScrapboardWindow* board = f.newBoard(7);
    // The number passed to newBoard shows up in the untitled name.
    QCOMPARE(board->plainTitle(), QStringLiteral("Untitled 7"));
    QVERIFY(!board->isDirty());
    QVERIFY(!board->isTarget());
    QCOMPARE(board->StylePopup()->currentText(), QStringLiteral("(xxx)"));
    QCOMPARE(board->LocationPopup()->currentText(), QStringLiteral("After"));
    QStringList styles, places;
    // Only the first three entries of each pop-up are read, so this checks their order, not that
    // there are no more.
    for (int i = 0; i < 3; ++i) {
        styles << board->StylePopup()->itemText(i);
        places << board->LocationPopup()->itemText(i);
    }
    QCOMPARE(styles, (QStringList{"(xxx)", "xxx:", "None"}));
    QCOMPARE(places, (QStringList{"After", "Before", "None"}));
    QCOMPARE(board->StyleLabel()->text(), QStringLiteral("Style:"));
    QCOMPARE(board->LocationLabel()->text(), QStringLiteral("Location:"));
    QVERIFY(board->PreviewField()->isReadOnly());
    QCOMPARE(board->PreviewField()->toPlainText(), QString());
    // Column 0 of the list can be edited in place, column 1 cannot.
    QVERIFY(board->Scriptures()->isColumnEditable(0));
    QVERIFY(!board->Scriptures()->isColumnEditable(1));
    QCOMPARE(board->Scriptures()->rowCount(), 0);

    // The frame offers close, minimize and maximize buttons but not the fullscreen one.
    const Qt::WindowFlags flags = board->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
}

void TestScrapboardWindow::opensAtItsSmallestSize() {
    ScrapboardWindow* board = f.newBoard();
    // QTRY_COMPARE polls until the layout settles after the window is shown, rather than checking
    // straight after creation.
    QTRY_COMPARE(board->centralWidget()->size(), ScrapboardWindow::designSize());
    QCOMPARE(board->centralWidget()->minimumSize(), ScrapboardWindow::designSize());
    QCOMPARE(board->maximumSize(), QSize(32000, 32000));
    const QSize opened = board->size();
    // A resize below the minimum is refused, so the size stays at what it opened with.
    board->resize(300, 200);
    QCOMPARE(board->size(), opened);
    // The three areas stack with no gap: the list covers 14..298, the bar 299..317 and the preview
    // 318..480, all 493 wide from x = 20.
    QCOMPARE(inContent(board, board->Scriptures()), QRect(20, 14, 493, 285));
    QCOMPARE(inContent(board, board->PaneSplitter()), QRect(20, 299, 493, 19));
    QCOMPARE(inContent(board, board->PreviewField()), QRect(20, 318, 493, 163));
    // These use geometry() in the parent's coordinates, unlike the inContent checks above.
    QCOMPARE(board->LocationLabel()->geometry().left(), 20);
    QCOMPARE(board->LocationPopup()->geometry().left(), 83);
    QCOMPARE(board->StyleLabel()->geometry().left(), 209);
    QCOMPARE(board->StylePopup()->geometry().left(), 252);
    QCOMPARE(board->StylePopup()->width(), 114);
}

void TestScrapboardWindow::growingMovesTheControlsByTheirLocks() {
    ScrapboardWindow* board = f.newBoard();
    QTRY_COMPARE(board->centralWidget()->size(), ScrapboardWindow::designSize());
    const QRect popup = board->StylePopup()->geometry();
    const QRect label = board->LocationLabel()->geometry();
    // The content grows to 633 by 590, so the design size is 533 by 530. Only the list absorbs the
    // extra 60 in height.
    board->resize(board->size() + QSize(100, 60));
    QTRY_COMPARE(board->centralWidget()->size(), QSize(633, 590));
    // The list takes the extra height; the bar and the preview keep theirs.
    QCOMPARE(inContent(board, board->Scriptures()), QRect(20, 14, 593, 345));
    QCOMPARE(inContent(board, board->PaneSplitter()), QRect(20, 359, 593, 19));
    QCOMPARE(inContent(board, board->PreviewField()), QRect(20, 378, 593, 163));
    // The bottom row moves straight down by the 60 added. Its lefts and widths stay put, so it
    // stays pinned to the left edge.
    QCOMPARE(board->StylePopup()->geometry(), popup.translated(0, 60));
    QCOMPARE(board->LocationLabel()->geometry(), label.translated(0, 60));
    // Made small again, everything is back where it was designed.
    board->resize(board->size() - QSize(100, 60));
    QTRY_COMPARE(board->centralWidget()->size(), ScrapboardWindow::designSize());
    QCOMPARE(inContent(board, board->Scriptures()), QRect(20, 14, 493, 285));
    QCOMPARE(inContent(board, board->PreviewField()), QRect(20, 318, 493, 163));
    // Shrinking back restores the exact designed geometry rather than an approximation.
    QCOMPARE(board->StylePopup()->geometry(), popup);
}

// However tall the style draws a pop-up, the row's controls keep their left edges and widths
// and stay lined up on the middle they were designed with, in a grown window too; none is cut
// short of the height it asks for.
void TestScrapboardWindow::bottomRowKeepsItsMiddle_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("middle"); // twice the designed middle, so it stays whole
    // The middle is stored as top + bottom + 1. For example, a label 20 high with top 494 has
    // bottom 513, giving 1008, a centre of 504. The pop-ups are centred at 503.
    QTest::newRow("location label") << "LocationLabel" << 20 << 57 << 2 * 494 + 20;
    QTest::newRow("location pop-up") << "LocationPopup" << 83 << 114 << 2 * 493 + 20;
    QTest::newRow("style label") << "StyleLabel" << 209 << 38 << 2 * 494 + 20;
    QTest::newRow("style pop-up") << "StylePopup" << 252 << 114 << 2 * 493 + 20;
}

void TestScrapboardWindow::bottomRowKeepsItsMiddle() {
    QFETCH(QString, control);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, middle);
    ScrapboardWindow* board = f.newBoard();
    QTRY_COMPARE(board->centralWidget()->size(), ScrapboardWindow::designSize());
    auto* w = board->findChild<QWidget*>(control);
    QVERIFY(w);
    // The resize adds to the current size; the first pass adds 0, so the second pass is 60 above
    // the design size.
    for (int grownBy : {0, 60}) {
        board->resize(board->size() + QSize(0, grownBy));
        QTRY_COMPARE(board->centralWidget()->height(),
                     ScrapboardWindow::designSize().height() + grownBy);
        const QRect r = inContent(board, w);
        QCOMPARE(r.left(), left);
        QCOMPARE(r.width(), width);
        // The measured doubled middle may differ by at most 1 (half a point). Growing by 60 moves
        // the expected doubled middle by 120.
        QVERIFY2(qAbs(r.top() + r.bottom() + 1 - (middle + 2 * grownBy)) <= 1,
                 qPrintable(QStringLiteral("%1 stands at %2 high %3")
                                .arg(control)
                                .arg(r.top())
                                .arg(r.height())));
        // The control must be at least 20 high and no shorter than its own size hint, so no style
        // can cut it short.
        QVERIFY(r.height() >= qMax(20, w->sizeHint().height()));
    }
}

// The bar is dragged by its grip to a top in content-area coordinates; list and preview keep
// meeting it, and neither gets less than 150 points, in a grown window too.
void TestScrapboardWindow::splitterKeepsBothAreas_data() {
    QTest::addColumn<int>("grownBy");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<bool>("thenShrink"); // back to the design size after the drag
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("previewHeight");
    // A drag to 214 puts the list from 14 to 213 (200 high). The 19-high bar then covers 214..232,
    // leaving 233..480 for the preview, which is 248 high.
    QTest::newRow("within the limits") << 0 << 214 << false << 200 << 248;
    // The list and preview share 448 points at design size. A drag to 54 would leave the list 40
    // high, so it stops at 150 and the preview gets 298.
    QTest::newRow("up against the list's least area") << 0 << 54 << false << 150 << 298;
    QTest::newRow("down against the preview's least area") << 0 << 454 << false << 298 << 150;
    // Grown by 60 they share 508, so the preview held at 150 leaves 358 for the list.
    QTest::newRow("grown, down against the preview's least area")
        << 60 << 600 << false << 358 << 150;
    QTest::newRow("grown, up against the list's least area") << 60 << 0 << false << 150 << 358;
    // Shrinking takes from the list while it can, then from the preview.
    QTest::newRow("grown, dragged up, shrunk") << 200 << 0 << true << 150 << 298;
    QTest::newRow("grown, dragged down, shrunk") << 200 << 800 << true << 298 << 150;
    // At +200 they share 648. A drag to 300 gives the list 286 and the preview 362. Shrinking by
    // 200 takes 136 from the list, down to 150, and the remaining 64 from the preview, leaving
    // 298.
    QTest::newRow("grown, dragged midway, shrunk") << 200 << 300 << true << 150 << 298;
}

void TestScrapboardWindow::splitterKeepsBothAreas() {
    QFETCH(int, grownBy);
    QFETCH(int, moveTo);
    QFETCH(bool, thenShrink);
    QFETCH(int, listHeight);
    QFETCH(int, previewHeight);
    ScrapboardWindow* board = f.newBoard();
    QTRY_COMPARE(board->centralWidget()->size(), ScrapboardWindow::designSize());
    if (grownBy) {
        board->resize(board->size() + QSize(0, grownBy));
        QTRY_COMPARE(board->centralWidget()->height(),
                     ScrapboardWindow::designSize().height() + grownBy);
    }
    WindowSplitter* bar = board->PaneSplitter();
    // The grip is the bar's centre in its own coordinates.
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    // The target keeps the bar's x and puts its top at moveTo in the parent's coordinates. It is
    // then mapped back into the bar's coordinates, because the mouse events below are sent to the
    // bar.
    const QPoint to = bar->mapFromParent(QPoint(bar->x() + grip.x(), moveTo + grip.y()));
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    // The shrink happens after the drag, so the result shows how the space lost is split once the
    // bar has been moved.
    if (thenShrink) {
        board->resize(board->size() - QSize(0, grownBy));
        QTRY_COMPARE(board->centralWidget()->size(), ScrapboardWindow::designSize());
    }
    const QRect list = inContent(board, board->Scriptures());
    const QRect divider = inContent(board, bar);
    const QRect preview = inContent(board, board->PreviewField());
    QCOMPARE(list.height(), listHeight);
    QCOMPARE(preview.height(), previewHeight);
    // Whatever the drag, the stack stays contiguous: the list at 14, the bar right under it, and
    // the preview right under that, ending 50 above the content's bottom.
    QCOMPARE(list.top(), 14);
    QCOMPARE(divider.top(), list.bottom() + 1);
    QCOMPARE(preview.top(), divider.bottom() + 1);
    QCOMPARE(preview.bottom(), board->centralWidget()->height() - 50);
}

// Real Tab presses: from the list (cell by cell it would wrap and change the selection) to the
// preview, then the two pop-ups; the selection, and so the preview, stays as it was.
void TestScrapboardWindow::tabLeavesTheListForThePreviewAndPopups() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}, {"B", "b"}});
    ScriptureListbox* list = board->Scriptures();
    // The board is activated first because keyboard focus only moves within the active window.
    ScrapboardFixture::activate(board);
    list->setCurrentCell(0, 0);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // The preview text is recorded now, so that any change in the selection during tabbing would
    // show up as a different preview.
    const QString preview = ScrapboardFixture::previewOf(board);
    const QList<QWidget*> expected = {board->PreviewField(), board->StylePopup(),
                                      board->LocationPopup(), list};
    // Each Tab goes to whatever has focus at that moment, so four presses walk the whole chain and
    // end back on the list.
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(ScrapboardFixture::selectedRows(list), QList<int>{0});
    QCOMPARE(ScrapboardFixture::previewOf(board), preview);
    // Shift+Tab goes back the same way.
    QTest::keyClick(list, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), board->LocationPopup());
}

void TestScrapboardWindow::selectAllInTheListSelectsEveryRow() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    ScriptureListbox* list = board->Scriptures();
    ScrapboardFixture::activate(board);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // Row 1 is selected first, so the command has to extend the selection rather than leave it as
    // it was.
    ScrapboardFixture::select(list, {1});
    QVERIFY(f.choose(MenuItems::EditSelectAll));
    QCOMPARE(ScrapboardFixture::selectedRows(list), (QList<int>{0, 1, 2}));
    // The preview lists every selected row as its text, then its citation in parentheses, then a
    // blank line.
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (A)\n\nb (B)\n\nc (C)\n\n"));
    // The keys do the same.
    list->clearSelection();
    QTest::keySequence(list, QKeySequence::SelectAll);
    QCOMPARE(ScrapboardFixture::selectedRows(list), (QList<int>{0, 1, 2}));
}

// The preview is read-only, but what it shows can be selected, by mouse or keyboard, and copied.
void TestScrapboardWindow::previewSelectsButNeverChanges() {
    ScrapboardWindow* board =
        f.boardWith({{QStringLiteral("Ps 23:1"), QStringLiteral("The LORD is my shepherd")}});
    PreviewArea* preview = board->PreviewField();
    ScrapboardFixture::activate(board);
    const QString before = preview->toPlainText();
    // The double-click lands inside the text, 12 across and 8 down in the viewport, and selects a
    // word there.
    QTest::mouseDClick(preview->viewport(), Qt::LeftButton, {}, QPoint(12, 8));
    QVERIFY(preview->textCursor().hasSelection());
    // Typing and Backspace would replace the selection in an editable field; here the text must
    // stay exactly as recorded.
    QTest::keyClicks(preview, QStringLiteral("typed"));
    QTest::keyClick(preview, Qt::Key_Backspace);
    QCOMPARE(preview->toPlainText(), before);
    // The copy must come out as the preview's whole text.
    QCOMPARE(f.copyFrom(preview, true), before);
}

void TestScrapboardWindow::controlAccessorsCheckTheKind() {
    ScrapboardWindow* board = f.newBoard();
    // A control of another kind under the name is no list.
    board->Scriptures()->setObjectName(QStringLiteral("Elsewhere"));
    board->StyleLabel()->setObjectName(QStringLiteral("Scriptures"));
    // The accessor throws an exception derived from std::exception rather than handing back a
    // control of the wrong kind.
    QVERIFY_THROWS_EXCEPTION(std::exception, board->Scriptures());
}

// What each control is named for assistive technology, and the tip it shows; the labels are
// named by their captions and name their pop-ups.
void TestScrapboardWindow::controlsAreNamedForAssistiveTechnology_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::newRow("list") << "Scriptures"
                          << "Scriptures"
                          << "Scriptures";
    QTest::newRow("preview") << "PreviewField"
                             << "Preview"
                             << "Preview";
    QTest::newRow("divider") << "PaneSplitter"
                             << "Divider" << QString();
    QTest::newRow("style pop-up") << "StylePopup"
                                  << "Style" << QString();
    QTest::newRow("location pop-up") << "LocationPopup"
                                     << "Location" << QString();
}

void TestScrapboardWindow::controlsAreNamedForAssistiveTechnology() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, tip);
    ScrapboardWindow* board = f.newBoard();
    // Controls are looked up by object name, the same names the accessors use.
    auto* w = board->findChild<QWidget*>(control);
    QVERIFY(w);
    // Set on the widget: on Linux Qt reports a pop-up by its choice and its label instead.
    QCOMPARE(w->accessibleName(), name);
    QCOMPARE(w->toolTip(), tip);
    // The buddy links are checked in every row, whichever control the row is about.
    QCOMPARE(board->StyleLabel()->buddy(), board->StylePopup());
    QCOMPARE(board->LocationLabel()->buddy(), board->LocationPopup());
}

// What the title shows and what the changed-state marker says, for each pair of states. The
// marker is Qt's own; the Window menu lists the plain title.
void TestScrapboardWindow::dirtyAndTargetMarks_data() {
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("target");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("titleBar");
    QTest::newRow("clean") << false << false << "Untitled 1"
                           << "Untitled 1";
    QTest::newRow("changed") << true << false << "Untitled 1"
                             << "Untitled 1*";
    QTest::newRow("target") << false << true << "Untitled 1 (Target)"
                            << "Untitled 1 (Target)";
    QTest::newRow("changed target") << true << true << "Untitled 1 (Target)"
                                    << "Untitled 1* (Target)";
}

void TestScrapboardWindow::dirtyAndTargetMarks() {
    QFETCH(bool, dirty);
    QFETCH(bool, target);
    QFETCH(QString, title);
    QFETCH(QString, titleBar);
    ScrapboardWindow* board = f.newBoard();
    // Adding a scrap is what makes the board dirty here.
    if (dirty)
        board->addScrap(QStringLiteral("Gen 1:1"), QStringLiteral("In the beginning"));
    // Make Target acts on the board just created, as the only one open.
    if (target)
        QVERIFY(f.choose(MenuItems::ScrapMakeTarget));
    QCOMPARE(board->plainTitle(), title);
    // The stored title keeps Qt's [*] placeholder. Qt shows a "*" there while the window is
    // modified and nothing otherwise, which is what the title-bar column expects.
    QVERIFY(board->windowTitle().contains(QStringLiteral("[*]")));
    QCOMPARE(board->isWindowModified(), dirty);
    QCOMPARE(board->isDirty(), dirty);
    QCOMPARE(board->isTarget(), target);
    QCOMPARE(board->windowHandle()->title(), titleBar);
    // The Window menu is rebuilt only when enabling runs, so it is run before the menu is read.
    f.app->runMenuEnabling();
    QStringList listed;
    for (QAction* entry : f.item(MenuItems::WindowMenu)->menu()->actions())
        listed << entry->text();
    // The menu has exactly one entry, the plain title with the target suffix but never the "*".
    QCOMPARE(listed, QStringList{title});
    // Clearing the changed flag leaves the plain title as it was and drops the "*" from the title
    // bar.
    board->makeDirty(false);
    QCOMPARE(board->plainTitle(), title);
    QVERIFY(!board->isWindowModified());
    QCOMPARE(board->windowHandle()->title(), title);
}

// A name with the placeholder in it is shown as it is, marker or not.
void TestScrapboardWindow::namesShowLiterally() {
    // The file name contains the very placeholder Qt substitutes, to show that the name is
    // escaped.
    const QString file = f.path(QStringLiteral("odd [*] name.lscr"));
    f.writeScraps(file, {{"A", "a"}});
    ScrapboardWindow* board = f.open(file);
    QVERIFY(board);
    // The title is the file name without its .lscr extension.
    QCOMPARE(board->plainTitle(), QStringLiteral("odd [*] name"));
    QCOMPARE(board->windowHandle()->title(), QStringLiteral("odd [*] name"));
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    // Only the changed-state "*" at the end is added; the [*] inside the name stays literal.
    QCOMPARE(board->windowHandle()->title(), QStringLiteral("odd [*] name*"));
    f.app->runMenuEnabling();
    QCOMPARE(f.item(MenuItems::WindowMenu)->menu()->actions().first()->text(),
             QStringLiteral("odd [*] name"));
}

void TestScrapboardWindow::unchangedFlagsChangeNothing() {
    ScrapboardWindow* board = f.newBoard();
    // Both flags are set before the title is overwritten by hand.
    board->makeDirty(true);
    f.app->setTargetScrapWindow(board);
    board->setWindowTitle(QStringLiteral("set by hand[*]"));
    // Setting a flag to the value it already has must not rewrite the title; the hand-set text
    // survives both calls.
    board->makeDirty(true);
    board->makeTarget(true);
    QCOMPARE(board->windowTitle(), QStringLiteral("set by hand[*]"));
    // A real change of the target flag rebuilds the title from the board's name, discarding the
    // hand-set text while the board stays modified.
    board->makeTarget(false);
    QCOMPARE(board->plainTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(board->isWindowModified());
}

void TestScrapboardWindow::emptyTitle() {
    // A file called only ".lscr" leaves an empty name once the extension is dropped.
    const QString file = f.path(QStringLiteral(".lscr"));
    f.writeScraps(file, {});
    ScriptureListDocument doc;
    QVERIFY(ScrapboardWindow::readFile(file, doc));
    // The board is built directly from the read document, outside the fixture's newBoard.
    auto* board = new ScrapboardWindow(doc);
    board->show();
    QCOMPARE(board->plainTitle(), QString());
    f.app->setTargetScrapWindow(board);
    // The target suffix is added even to an empty name, leading space included.
    QCOMPARE(board->plainTitle(), QStringLiteral(" (Target)"));
}

// Scrap > Make Target in whichever board is in front, as the user brings each forward.
void TestScrapboardWindow::makeTargetMovesTheMark() {
    ScrapboardWindow* a = f.newBoard(1);
    ScrapboardWindow* b = f.newBoard(2);
    // Which board the command acts on follows activation, so each board is brought forward before
    // choosing.
    ScrapboardFixture::activate(a);
    QVERIFY(f.choose(MenuItems::ScrapMakeTarget));
    QCOMPARE(f.app->getTargetScrapWindow(), a);
    ScrapboardFixture::activate(b);
    QVERIFY(f.choose(MenuItems::ScrapMakeTarget));
    QCOMPARE(f.app->getTargetScrapWindow(), b);
    // Moving the target to b takes the mark off a's title.
    QCOMPARE(a->plainTitle(), QStringLiteral("Untitled 1"));
    QCOMPARE(b->plainTitle(), QStringLiteral("Untitled 2 (Target)"));
    // Choosing Make Target on the board that already is the target keeps the mark; it does not
    // toggle it off.
    QVERIFY(f.choose(MenuItems::ScrapMakeTarget)); // already the target
    QCOMPARE(b->plainTitle(), QStringLiteral("Untitled 2 (Target)"));
}

void TestScrapboardWindow::enablingFollowsState_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("clearAll");
    // Save needs unsaved rows, Clear needs a selected row, and Clear All needs any row.
    QTest::newRow("new board") << 0 << QList<int>{} << false << false << false << false;
    QTest::newRow("rows, none selected") << 2 << QList<int>{} << false << true << false << true;
    QTest::newRow("a row selected") << 2 << QList<int>{1} << false << true << true << true;
    // Once saved, Save turns off even though rows and a selection remain.
    QTest::newRow("saved, a row selected") << 2 << QList<int>{0} << true << false << true << true;
}

void TestScrapboardWindow::enablingFollowsState() {
    QFETCH(int, rows);
    QFETCH(QList<int>, selected);
    QFETCH(bool, saved);
    QFETCH(bool, save);
    QFETCH(bool, clear);
    QFETCH(bool, clearAll);
    ScrapboardWindow* board = f.newBoard();
    for (int i = 0; i < rows; ++i)
        board->addScrap(QStringLiteral("c%1").arg(i), QStringLiteral("t%1").arg(i));
    ScrapboardFixture::select(board->Scriptures(), selected);
    if (saved) {
        // The queued path answers the save dialog, so saving needs no user.
        f.fileAnswers << f.path(QStringLiteral("saved.lscr"));
        QVERIFY(f.choose(MenuItems::FileSave));
    }
    // Enabling is run explicitly so that the checks see the current state.
    f.app->runMenuEnabling();
    QCOMPARE(f.item(MenuItems::FileSave)->isEnabled(), save);
    QCOMPARE(f.item(MenuItems::EditClear)->isEnabled(), clear);
    QCOMPARE(f.item(MenuItems::EditClearAll)->isEnabled(), clearAll);
    // The automatic items answer whenever a scrapboard is in front.
    QVERIFY(f.item(MenuItems::FileSaveAs)->isEnabled());
    QVERIFY(f.item(MenuItems::FileRevert)->isEnabled());
    QVERIFY(f.item(MenuItems::ScrapMakeTarget)->isEnabled());
}

// No menu is opened between a change and its shortcut: the items follow on their own.
void TestScrapboardWindow::shortcutsFindTheItemsUpToDate() {
    ScrapboardWindow* board = f.newBoard();
    // Pending events are processed once, so the board's first enabling pass has run before the
    // check.
    QCoreApplication::processEvents();
    QVERIFY(!f.item(MenuItems::FileSave)->isEnabled());
    board->addScrap(QStringLiteral("A"), QStringLiteral("a"));
    // QTRY polls, so the item only has to turn on within the timeout after the change, with no
    // menu opened.
    QTRY_VERIFY(f.item(MenuItems::FileSave)->isEnabled());
    QVERIFY(f.item(MenuItems::EditClearAll)->isEnabled());
    QVERIFY(!f.item(MenuItems::EditClear)->isEnabled());
    board->Scriptures()->setRowSelected(0, true);
    QTRY_VERIFY(f.item(MenuItems::EditClear)->isEnabled());
    // The queued true confirms the question that Clear All asks.
    f.answers << true;
    QVERIFY(f.choose(MenuItems::EditClearAll));
    QTRY_VERIFY(!f.item(MenuItems::EditClearAll)->isEnabled());
    QVERIFY(!f.item(MenuItems::EditClear)->isEnabled());
}

void TestScrapboardWindow::closeQuestion_data() {
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closes");
    // A clean board closes without asking; a changed one asks once, and Cancel keeps it open.
    QTest::newRow("clean board closes") << false << false << QList<bool>{} << 0 << true;
    QTest::newRow("changed board, Cancel") << true << false << QList<bool>{false} << 1 << false;
    QTest::newRow("changed board, Close") << true << false << QList<bool>{true} << 1 << true;
    // When quitting, the single question is the application's, in Quit wording, with no second one
    // from the board.
    QTest::newRow("quitting asks only the application")
        << true << true << QList<bool>{true} << 1 << true;
}

void TestScrapboardWindow::closeQuestion() {
    QFETCH(bool, dirty);
    QFETCH(bool, quitting);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, closes);
    ScrapboardWindow* board = f.newBoard();
    if (dirty)
        board->addScrap(QStringLiteral("Gen 1:1"), QStringLiteral("In the beginning"));
    // The answers are replaced per row, so each row's queue starts exactly as listed.
    f.answers = answers;
    if (quitting)
        QVERIFY(f.choose(MenuItems::FileQuit));
    else
        board->close();
    // The count of alerts shown must match the number of questions expected, none for a clean
    // board.
    QCOMPARE(f.alerts.size(), questions);
    if (questions) {
        const Seams::Alert& a = f.alerts.first();
        QCOMPARE(a.message, QStringLiteral("There are unsaved changes."));
        // The explanation and the button verb depend on whether the close came from quitting or
        // from the window alone.
        QCOMPARE(a.explanation, quitting ? QStringLiteral("Are you sure you want to quit?")
                                         : QStringLiteral("Are you sure you want to close the "
                                                          "window?"));
        QCOMPARE(a.verb, quitting ? QStringLiteral("Quit") : QStringLiteral("Close"));
    }
    QCOMPARE(board->isVisible(), !closes);
    // After Cancel the board is still open and keeps its changes.
    if (!closes)
        QVERIFY(board->isDirty());
}

void TestScrapboardWindow::closingTheTargetClearsItOnly() {
    ScrapboardWindow* target = f.newBoard(1);
    ScrapboardWindow* other = f.newBoard(2);
    f.app->setTargetScrapWindow(target);
    // Closing a board that is not the target leaves the target where it was.
    other->close();
    QCOMPARE(f.app->getTargetScrapWindow(), target);
    // A QPointer turns null once the board is deleted, which shows that the close really frees it.
    QPointer<ScrapboardWindow> watch(target);
    target->close();
    QVERIFY(!f.app->getTargetScrapWindow());
    // Deferred deletions are flushed before the check, so the board may be deleted later rather
    // than during close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch); // closed boards go away
}

// A citation still open for editing counts as a change when its window closes, however the user
// asks: it is in the board before the question, so Cancel keeps it and Save then writes it.
void TestScrapboardWindow::closingCommitsACitationBeingEdited_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("close");
    // Three ways of closing times two answers gives six rows, named like "File > Close, Cancel".
    for (const char* how : {"File > Close", "window manager", "File > Close All"}) {
        QTest::addRow("%s, Cancel", how) << QString::fromLatin1(how) << false;
        QTest::addRow("%s, Close", how) << QString::fromLatin1(how) << true;
    }
}

void TestScrapboardWindow::closingCommitsACitationBeingEdited() {
    QFETCH(QString, how);
    QFETCH(bool, close);
    ScrapboardWindow* board = f.boardWith({{QStringLiteral("Jn 1:1"), QStringLiteral("In the")}});
    const QString file = f.path(QStringLiteral("edit.lscr"));
    f.fileAnswers << file;
    // Save As with the queued path gives the board a file and leaves it clean before the edit
    // starts.
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    QVERIFY(!board->isDirty());
    ScrapboardFixture::activate(board);
    ScriptureListbox* list = board->Scriptures();
    // The new citation is typed while the editor is still open; nothing has committed it yet.
    QVERIFY(ScrapboardFixture::typeCitation(list, 0, QStringLiteral("John 1:1")));
    // The answer is queued before the close request, because the question is asked during it.
    f.answers << close;
    if (how == QLatin1String("File > Close"))
        QVERIFY(f.choose(MenuItems::FileClose));
    else if (how == QLatin1String("File > Close All"))
        QVERIFY(f.choose(MenuItems::FileCloseAll));
    else // the close button's request, which reaches the window from outside
        board->windowHandle()->close();
    // Exactly one question is asked, which shows that the open edit counted as a change.
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("There are unsaved changes.")});
    QCOMPARE(board->isVisible(), !close);
    // Closing without saving leaves the file with the citation as last saved.
    if (close) {
        QCOMPARE(ScrapboardFixture::readScraps(file).first().first, QStringLiteral("Jn 1:1"));
        return;
    }
    // After Cancel, the editor has been closed and its text committed to the document, and Save
    // then writes that text.
    QVERIFY(!ScrapboardFixture::openEditor(list));
    QCOMPARE(ScrapboardFixture::documentOf(board).first().first, QStringLiteral("John 1:1"));
    QVERIFY(board->isDirty());
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(ScrapboardFixture::readScraps(file).first().first, QStringLiteral("John 1:1"));
}

// A board taken down while the user types a citation in it (never through a close, which asks
// first) goes quietly: its editor must not end into a document already gone, nor call back into
// a board half taken down.
void TestScrapboardWindow::deletingABoardWhileItsCitationIsEdited_data() {
    // The board is deleted either directly or through deleteLater.
    QTest::addColumn<bool>("later");
    QTest::newRow("deleted") << false;
    QTest::newRow("deleted from the event loop") << true;
}

void TestScrapboardWindow::deletingABoardWhileItsCitationIsEdited() {
    QFETCH(bool, later);
    ScrapboardWindow* board = f.boardWith({{QStringLiteral("Jn 1:1"), QStringLiteral("In the")},
                                           {QStringLiteral("Gen 1:1"), QStringLiteral("In")}});
    ScrapboardFixture::activate(board);
    QVERIFY(ScrapboardFixture::typeCitation(board->Scriptures(), 0, QStringLiteral("John 1:1")));
    QLineEdit* editor = ScrapboardFixture::openEditor(board->Scriptures());
    // Focus is put in the editor, so taking the board down also takes focus from a live editor.
    editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    const QPointer<ScrapboardWindow> watch = board;
    if (later)
        board->deleteLater();
    else
        delete board;
    // This flush is what runs deleteLater in that row; after a direct delete there is nothing left
    // for the board.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch);
    // No alert may appear: taking a board down never asks the unsaved-changes question.
    QVERIFY(f.alerts.isEmpty());
}

// QTEST_MAIN supplies main, creates the application and runs every test slot in order.
QTEST_MAIN(TestScrapboardWindow)
#include "tst_scrapboardwindow.moc"
