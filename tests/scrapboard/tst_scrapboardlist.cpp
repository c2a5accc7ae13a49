#include "ScrapboardFixture.h"

#include "platform/MenuItems.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QTextCursor>

// The scrapboard's rows: scraps arriving by Add Scrap and by drops, citations edited in place,
// sorting and reordering, deleting, Copy, and how the document follows the rows.
class TestScrapboardList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void addScrapAppendsEverywhere_data();
    void addScrapAppendsEverywhere();
    void droppedPayloadBecomesTheLastScrap_data();
    void droppedPayloadBecomesTheLastScrap();
    void dropWithoutPayloadIsIgnored();
    void dropAfterSortTakesTheRowsOrder();
    void addScrapAfterSortGoesLastInTheShownOrder();
    void editingACitation_data();
    void editingACitation();
    void headings_data();
    void headings();
    void draggedRows_data();
    void draggedRows();
    void previewFollowsEditsAndSorts();
    void longTextsShowAPrefixAndKeepTheWhole();
    void deleteSelected_data();
    void deleteSelected();
    void deleteAll_data();
    void deleteAll();
    void deleteWithNothingToDeleteAsksNothing();
    void copyTakesTheSelectedScraps();
    void commandsTakeACitationBeingTyped_data();
    void commandsTakeACitationBeingTyped();
    void userActionsWorkOnTheOneList_data();
    void userActionsWorkOnTheOneList();

private:
    ScrapboardFixture f;
    ScrapboardWindow* fiveRows();
    static Pairs pairs(const QStringList& citations);
    void runStep(ScrapboardWindow* board, const QString& step);
};

Pairs TestScrapboardList::pairs(const QStringList& citations) {
    Pairs p;
    for (const QString& c : citations)
        p.append({c, QStringLiteral("text of ") + c});
    return p;
}

ScrapboardWindow* TestScrapboardList::fiveRows() {
    return f.boardWith(pairs({"A 1", "B 2", "C 3", "D 4", "E 5"}));
}

void TestScrapboardList::addScrapAppendsEverywhere_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::newRow("citation and text") << "John 3:16"
                                       << "For God so loved the world";
    QTest::newRow("both empty") << ""
                                << "";
    QTest::newRow("untrimmed, with a line end") << "  Ps 23 "
                                                << "a\nb ";
}

void TestScrapboardList::addScrapAppendsEverywhere() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    ScrapboardWindow* board = f.boardWith(pairs({"Gen 1:1"}));
    board->makeDirty(false);
    ScrapboardFixture::select(board->Scriptures(), {0});
    board->addScrap(citation, text);
    const Pairs expected = pairs({"Gen 1:1"}) << qMakePair(citation, text);
    QCOMPARE(ScrapboardFixture::rows(board), expected);
    QCOMPARE(ScrapboardFixture::documentOf(board), expected);
    QVERIFY(board->isDirty());
    QCOMPARE(ScrapboardFixture::selectedRows(board->Scriptures()), QList<int>{0}); // not selected
    board->Scriptures()->clearSelection();
    QVERIFY(ScrapboardFixture::previewOf(board).endsWith(
        board->Scriptures()->cell(1, 1) + (citation.isEmpty() ? "" : " (" + citation + ")") +
        "\n\n"));
}

// The converter window's payload: trimmed citation, NUL, trimmed text. Other shapes still give
// exactly one scrap.
void TestScrapboardList::droppedPayloadBecomesTheLastScrap_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::newRow("citation and text")
        << QByteArray("John 3:16\0For God so loved", 26) << "John 3:16"
        << "For God so loved";
    QTest::newRow("no NUL") << QByteArray("just some bytes") << "just some bytes"
                            << "";
    QTest::newRow("leading NUL") << QByteArray("\0the text", 9) << ""
                                 << "the text";
    QTest::newRow("two NULs") << QByteArray("c\0t\0lost", 8) << "c"
                              << "t";
    QTest::newRow("empty") << QByteArray() << ""
                           << "";
    QTest::newRow("UTF-8 and line ends")
        << QByteArray("Ps 23 \xE2\x80\x94 ESV") + '\0' + QByteArray("a\nb\r\nc")
        << QStringLiteral("Ps 23 \u2014 ESV") << QStringLiteral("a\nb\r\nc");
}

void TestScrapboardList::droppedPayloadBecomesTheLastScrap() {
    QFETCH(QByteArray, payload);
    QFETCH(QString, citation);
    QFETCH(QString, text);
    ScrapboardWindow* board = f.boardWith(pairs({"A 1", "B 2"}));
    board->makeDirty(false);
    ScriptureListbox* list = board->Scriptures();
    // Dropped onto the first row, it still goes to the end.
    const QPoint onFirstRow = list->visualRect(list->model()->index(0, 0)).center();
    QVERIFY(ScrapboardFixture::drop(list, ScrapboardFixture::scrapPayload(payload), onFirstRow));
    const Pairs expected = pairs({"A 1", "B 2"}) << qMakePair(citation, text);
    QCOMPARE(ScrapboardFixture::rows(board), expected);
    QCOMPARE(ScrapboardFixture::documentOf(board), expected);
    QVERIFY(board->isDirty());
}

void TestScrapboardList::dropWithoutPayloadIsIgnored() {
    ScrapboardWindow* board = f.boardWith(pairs({"A 1"}));
    board->makeDirty(false);
    auto* text = new QMimeData;
    text->setText(QStringLiteral("John 3:16"));
    std::unique_ptr<QMimeData> owner(text);
    QVERIFY(!ScrapboardFixture::drop(board->Scriptures(), text));
    // Even when delivered, a drop without the payload changes nothing.
    board->Scriptures_DropObject(board->Scriptures(), text, Qt::CopyAction);
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"A 1"}));
    QVERIFY(!board->isDirty());
}

void TestScrapboardList::dropAfterSortTakesTheRowsOrder() {
    ScrapboardWindow* board = f.boardWith(pairs({"C", "A", "B"}));
    ScrapboardFixture::clickHeading(board->Scriptures(), 0);
    ScrapboardFixture::drop(board->Scriptures(),
                            ScrapboardFixture::scrapPayload(QByteArray("D\0text of D", 11)));
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"A", "B", "C", "D"}));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"A", "B", "C", "D"}));
}

void TestScrapboardList::addScrapAfterSortGoesLastInTheShownOrder() {
    ScrapboardWindow* board = f.boardWith(pairs({"C", "A", "B"}));
    ScrapboardFixture::clickHeading(board->Scriptures(), 0);
    board->addScrap(QStringLiteral("0"), QStringLiteral("text of 0"));
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"A", "B", "C", "0"}));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"A", "B", "C", "0"}));
}

// Ending an edit: the cell is trimmed; only a text that differs from the one editing began with
// rebuilds the document (in the rows' order) and marks the board changed.
void TestScrapboardList::editingACitation_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("new citation") << "Jn 1:1"
                                  << "John 1:1" << false << "John 1:1" << true;
    QTest::newRow("typed blanks around it") << "Jn 1:1"
                                            << "  John 1:1 \t" << false << "John 1:1" << true;
    QTest::newRow("same text") << "Jn 1:1"
                               << "Jn 1:1" << false << "Jn 1:1" << false;
    QTest::newRow("letter case alone") << "jn 1:1"
                                       << "Jn 1:1" << false << "Jn 1:1" << true;
    QTest::newRow("cancelled") << "Jn 1:1"
                               << "" << true << "Jn 1:1" << false;
    QTest::newRow("left untouched, blanks trimmed") << " Jn 1:1 "
                                                    << "" << true << "Jn 1:1" << true;
    QTest::newRow("emptied") << "Jn 1:1"
                             << "   " << false << "" << true;
}

void TestScrapboardList::editingACitation() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, cancel);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    ScrapboardWindow* board = f.boardWith(
        {{QStringLiteral("Z"), QStringLiteral("z")}, {before, QStringLiteral("In the beginning")}});
    ScriptureListbox* list = board->Scriptures();
    // Sorted first, so the edited row is not where it was added.
    ScrapboardFixture::clickHeading(list, 0);
    const Pairs documentBefore = ScrapboardFixture::documentOf(board);
    board->makeDirty(false);
    const int row = list->cell(0, 0) == QLatin1String("Z") ? 1 : 0;
    // The citation's own characters: an edit that reaches the document makes new ones.
    const QChar* citationBefore = board->document().getScrap(row)->citation().constData();
    ScrapboardFixture::editCell(list, row, typed, cancel);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(list->cell(row, 0), after);
    QCOMPARE(board->isDirty(), changed);
    // A row left as it was keeps the very scrap it was read as.
    QCOMPARE(board->document().getScrap(row)->citation().constData() == citationBefore, !changed);
    QCOMPARE(ScrapboardFixture::documentOf(board),
             changed ? ScrapboardFixture::rows(board) : documentBefore);
}

// What the list shows is what is saved: a heading press that changes the order is a change of
// the board, one that changes nothing is not. The arrow stands on the heading the rows are sorted
// by, pointing their way: Citation's, or none, since Scripture never sorts.
void TestScrapboardList::headings_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("arrow"); // "", "up" or "down" on Citation
    QTest::newRow("Citation sorts") << QStringList{"C", "A", "B"} << QList<int>{0}
                                    << QStringList{"A", "B", "C"} << true << "up";
    QTest::newRow("pressed again, it sorts backwards")
        << QStringList{"C", "A", "B"} << QList<int>{0, 0} << QStringList{"C", "B", "A"} << true
        << "down";
    QTest::newRow("already in order") << QStringList{"A", "B", "C"} << QList<int>{0}
                                      << QStringList{"A", "B", "C"} << false << "up";
    QTest::newRow("Scripture never sorts")
        << QStringList{"C", "A", "B"} << QList<int>{1} << QStringList{"C", "A", "B"} << false << "";
    QTest::newRow("Scripture pressed after a sort leaves its arrow")
        << QStringList{"C", "A", "B"} << QList<int>{0, 1, 1, 1} << QStringList{"A", "B", "C"}
        << true << "up";
}

void TestScrapboardList::headings() {
    QFETCH(QStringList, before);
    QFETCH(QList<int>, presses);
    QFETCH(QStringList, order);
    QFETCH(bool, changed);
    QFETCH(QString, arrow);
    ScrapboardWindow* board = f.boardWith(pairs(before));
    board->makeDirty(false);
    for (int column : presses)
        ScrapboardFixture::clickHeading(board->Scriptures(), column);
    QCOMPARE(ScrapboardFixture::rows(board), pairs(order));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs(order));
    QCOMPARE(board->isDirty(), changed);
    const QHeaderView* header = board->Scriptures()->horizontalHeader();
    QCOMPARE(header->isSortIndicatorShown(), !arrow.isEmpty());
    if (!arrow.isEmpty()) {
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(),
                 arrow == "up" ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

// Rows dragged within the list: a move is a change; a drop back where they stood is not.
void TestScrapboardList::draggedRows_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("dropBefore"); // the row the drop lands above; 3 for the end
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("changed");
    QTest::newRow("first to the end") << QList<int>{0} << 3 << QStringList{"B", "C", "A"} << true;
    QTest::newRow("two up to the top")
        << QList<int>{1, 2} << 0 << QStringList{"B", "C", "A"} << true;
    QTest::newRow("back where it stood")
        << QList<int>{1} << 1 << QStringList{"A", "B", "C"} << false;
}

void TestScrapboardList::draggedRows() {
    QFETCH(QList<int>, selected);
    QFETCH(int, dropBefore);
    QFETCH(QStringList, order);
    QFETCH(bool, changed);
    ScrapboardWindow* board = f.boardWith(pairs({"A", "B", "C"}));
    board->makeDirty(false);
    ScriptureListbox* list = board->Scriptures();
    ScrapboardFixture::select(list, selected);
    const QRect row = list->visualRect(list->model()->index(qMin(dropBefore, 2), 0));
    const QPoint at =
        dropBefore < 3 ? row.topLeft() + QPoint(5, 2) : row.bottomLeft() + QPoint(5, -2);
    QVERIFY(ScrapboardFixture::dropRows(list, at));
    QCOMPARE(ScrapboardFixture::rows(board), pairs(order));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs(order));
    QCOMPARE(board->isDirty(), changed);
    // The preview follows the rows as they now stand.
    list->clearSelection();
    QVERIFY(ScrapboardFixture::previewOf(board).startsWith("text of " + order.first()));
}

// The preview never offers for copying a citation or an order the list no longer shows.
void TestScrapboardList::previewFollowsEditsAndSorts() {
    ScrapboardWindow* board = f.boardWith({{"Jn 1:1", "a"}, {"Gen 1:1", "b"}});
    ScriptureListbox* list = board->Scriptures();
    ScrapboardFixture::editCell(list, 0, QStringLiteral("John 1:1"));
    list->clearSelection();
    QCOMPARE(ScrapboardFixture::previewOf(board),
             QStringLiteral("a (John 1:1)\n\nb (Gen 1:1)\n\n"));
    ScrapboardFixture::select(list, {0});
    ScrapboardFixture::editCell(list, 0, QStringLiteral("John 1:2"));
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (John 1:2)\n\n"));
    list->clearSelection();
    ScrapboardFixture::clickHeading(list, 0);
    QCOMPARE(ScrapboardFixture::previewOf(board),
             QStringLiteral("b (Gen 1:1)\n\na (John 1:2)\n\n"));
}

// A scrap far longer than any screen shows a prefix in its cell and in the preview, while the
// row, the document, the saved file and what is copied keep every character.
void TestScrapboardList::longTextsShowAPrefixAndKeepTheWhole() {
    QString text;
    for (int i = 0; text.size() < 3 * PreviewArea::kPieceShown; ++i)
        text += QStringLiteral("verse %1 ").arg(i);
    text += QStringLiteral("\r\nend");
    ScrapboardWindow* board = f.boardWith({{"Long", text}, {"Short", "s"}});
    ScriptureListbox* list = board->Scriptures();
    QCOMPARE(list->cell(0, 1), text);
    const QString shownCell = list->model()->index(0, 1).data(Qt::DisplayRole).toString();
    QVERIFY(shownCell.size() < 2000);
    QVERIFY(text.startsWith(shownCell.chopped(1)));
    QCOMPARE(ScrapboardFixture::documentOf(board).first().second, text);

    const QString whole = text + " (Long)\n\ns (Short)\n\n";
    PreviewArea* preview = board->PreviewField();
    QVERIFY(preview->toPlainText().size() < whole.size());
    QVERIFY(preview->toPlainText().endsWith(QStringLiteral("\n\ns (Short)\n\n")));
    QCOMPARE(preview->wholeText(), whole);
    preview->selectAll();
    QGuiApplication::clipboard()->clear();
    preview->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);
    // A selection inside the shown start copies just that.
    QTextCursor cursor(preview->document());
    cursor.setPosition(6);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    preview->setTextCursor(cursor);
    preview->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(6, 2));
}

void TestScrapboardList::deleteSelected_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("confirmed") << true << QStringList{"A 1", "C 3", "E 5"};
    QTest::newRow("cancelled") << false << QStringList{"A 1", "B 2", "C 3", "D 4", "E 5"};
}

void TestScrapboardList::deleteSelected() {
    QFETCH(bool, confirm);
    QFETCH(QStringList, left);
    ScrapboardWindow* board = fiveRows();
    board->makeDirty(false);
    ScrapboardFixture::select(board->Scriptures(), {1, 3});
    const QString preview = ScrapboardFixture::previewOf(board);
    f.answers << confirm;
    QVERIFY(f.choose(MenuItems::EditClear));
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(f.alerts.first().message,
             QStringLiteral("Are you sure you want to delete the selected scriptures?"));
    QCOMPARE(f.alerts.first().explanation, QString());
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Delete"));
    QCOMPARE(ScrapboardFixture::rows(board), pairs(left));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs(left));
    QCOMPARE(board->isDirty(), confirm);
    if (confirm) // nothing is selected any more: every scrap shows
        QCOMPARE(ScrapboardFixture::previewOf(board),
                 QStringLiteral("text of A 1 (A 1)\n\ntext of C 3 (C 3)\n\ntext of E 5 (E 5)\n\n"));
    else
        QCOMPARE(ScrapboardFixture::previewOf(board), preview);
}

void TestScrapboardList::deleteAll_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestScrapboardList::deleteAll() {
    QFETCH(bool, confirm);
    ScrapboardWindow* board = fiveRows();
    board->makeDirty(false);
    const QString preview = ScrapboardFixture::previewOf(board);
    f.answers << confirm;
    QVERIFY(f.choose(MenuItems::EditClearAll));
    QCOMPARE(f.alertMessages(),
             QStringList{QStringLiteral("Are you sure you want to delete all the scriptures?")});
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Delete"));
    QCOMPARE(board->Scriptures()->rowCount(), confirm ? 0 : 5);
    QCOMPARE(board->scrapCount(), confirm ? 0 : 5);
    QCOMPARE(board->isDirty(), confirm);
    QCOMPARE(ScrapboardFixture::previewOf(board), confirm ? QString() : preview);
}

// A shortcut can beat the menu update and reach a command whose item is stale: the commands are
// dispatched directly here, past the disabled items, to check that they re-check.
void TestScrapboardList::deleteWithNothingToDeleteAsksNothing() {
    ScrapboardWindow* board = f.newBoard();
    f.dispatchBypassingEnabling(MenuItems::EditClearAll);
    board->addScrap(QStringLiteral("A"), QStringLiteral("a"));
    board->makeDirty(false);
    f.dispatchBypassingEnabling(MenuItems::EditClear); // nothing selected
    QVERIFY(f.alerts.isEmpty());
    QVERIFY(!board->isDirty());
}

// Copy with the list focused puts the selected scraps on the clipboard exactly as the preview's
// Copy gives them, and the command goes no further; with nothing selected Copy is disabled, and
// its key changes nothing.
void TestScrapboardList::copyTakesTheSelectedScraps() {
    ScrapboardWindow* board = fiveRows();
    board->makeDirty(false);
    ScriptureListbox* list = board->Scriptures();
    board->StylePopup()->setCurrentIndex(1);
    ScrapboardFixture::select(list, {3, 1});
    ScrapboardFixture::activate(board);
    // The preview's own Copy of all it shows.
    const QString previewCopied = f.copyFrom(board->PreviewField(), true);
    QCOMPARE(previewCopied, QStringLiteral("text of B 2 : B 2\n\ntext of D 4 : D 4\n\n"));

    // The window and the application must not see the command.
    int passedOn = 0;
    board->menuHandlers().addHandler(MenuItems::EditCopy, [&] { return ++passedOn, false; });
    f.app->menuHandlers().addHandler(MenuItems::EditCopy, [&] { return ++passedOn, false; });
    QCOMPARE(f.copyFrom(list, false), previewCopied);
    QCOMPARE(passedOn, 0);
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"A 1", "B 2", "C 3", "D 4", "E 5"}));
    QVERIFY(!board->isDirty());
    // Other programs are handed the same text in UTF-8, whatever its characters.
    board->addScrap(QStringLiteral("Ps 23 \u2014 ESV"), QStringLiteral("\u00C0 la fin"));
    ScrapboardFixture::select(list, {5});
    const QString accented = QStringLiteral("\u00C0 la fin : Ps 23 \u2014 ESV\n\n");
    QCOMPARE(f.copyFrom(list, false), accented);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")),
             accented.toUtf8());
    ScrapboardFixture::select(list, {3, 1});

    list->clearSelection();
    f.app->runMenuEnabling();
    QVERIFY(!f.item(MenuItems::EditCopy)->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QTest::keySequence(list, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    QCOMPARE(passedOn, 0);
}

// A citation still open for editing is part of the board when a command asks about or changes
// the rows: it is neither lost nor left behind.
void TestScrapboardList::commandsTakeACitationBeingTyped_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("Delete") << QString(MenuItems::EditClear)
                            << "Are you sure you want to delete the selected scriptures?";
    QTest::newRow("Clear All") << QString(MenuItems::EditClearAll)
                               << "Are you sure you want to delete all the scriptures?";
    QTest::newRow("Revert") << QString(MenuItems::FileRevert)
                            << "Are you sure you want to revert to the last saved version?";
}

void TestScrapboardList::commandsTakeACitationBeingTyped() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    ScrapboardWindow* board = f.boardWith(pairs({"Jn 1:1"}));
    board->makeDirty(false);
    ScriptureListbox* list = board->Scriptures();
    ScrapboardFixture::activate(board);
    QVERIFY(ScrapboardFixture::typeCitation(list, 0, QStringLiteral("John 1:1")));
    f.answers << false; // Cancel
    QVERIFY(f.choose(command.toLatin1().constData()));
    QCOMPARE(f.alertMessages(), QStringList{message});
    QVERIFY(!ScrapboardFixture::openEditor(list));
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"John 1:1", "text of Jn 1:1"}}));
    QCOMPARE(ScrapboardFixture::documentOf(board), ScrapboardFixture::rows(board));
    QVERIFY(board->isDirty());
}

// The user's actions on the list, by mouse, keys and menu items, each change the one list of
// scraps: what the list shows, what assistive technology reads, what the preview takes and what
// Save writes stay the same list in the same order. Steps: "click R", "ctrl R" and "shift R"
// click row R (with that key held); "heading C" presses a heading; "drag R" drags the selected
// rows by the mouse to land above row R (the row count: below the last); "edit R text"
// double-clicks row R's citation and types; "down" is Shift+Down; menu items by name.
void TestScrapboardList::userActionsWorkOnTheOneList_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    QTest::newRow("sort, then drag the first to the end")
        << QStringList{"heading 0", "click 0", "drag 5"}
        << QStringList{"B 2", "C 3", "D 4", "E 5", "A 1"} << QList<int>{4};
    QTest::newRow("sort backwards, then drag two scattered rows to the top")
        << QStringList{"heading 0", "heading 0", "click 1", "ctrl 3", "drag 0"}
        << QStringList{"D 4", "B 2", "E 5", "C 3", "A 1"} << QList<int>{0, 1};
    QTest::newRow("edit a citation, then sort by it")
        << QStringList{"edit 4 0 first", "heading 0"}
        << QStringList{"0 first", "A 1", "B 2", "C 3", "E 5"} << QList<int>{0};
    QTest::newRow("delete a run and a single row")
        << QStringList{"click 1", "down", "ctrl 4", MenuItems::EditClear}
        << QStringList{"C 3", "B 2"} << QList<int>{};
    QTest::newRow("drag a block in place, then delete it")
        << QStringList{"click 1", "shift 3", "drag 2", MenuItems::EditClear}
        << QStringList{"C 3", "D 4"} << QList<int>{};
    QTest::newRow("select all, drag, delete")
        << QStringList{"click 0", MenuItems::EditSelectAll, "drag 5", MenuItems::EditClear}
        << QStringList{} << QList<int>{};
}

void TestScrapboardList::runStep(ScrapboardWindow* board, const QString& step) {
    ScriptureListbox* list = board->Scriptures();
    const QStringList words = step.split(u' ');
    const QString& verb = words.first();
    const int number = words.value(1).toInt();
    QPoint at;
    if (verb == QLatin1String("click") || verb == QLatin1String("ctrl") ||
        verb == QLatin1String("shift")) {
        const Qt::KeyboardModifiers keys = verb == QLatin1String("ctrl")    ? Qt::ControlModifier
                                           : verb == QLatin1String("shift") ? Qt::ShiftModifier
                                                                            : Qt::NoModifier;
        QWidget* w = ScrapboardFixture::reach(list->viewport(),
                                              ScrapboardFixture::cellCenter(list, number, 1), &at);
        QCOMPARE(w, list->viewport());
        QTest::mouseClick(w, Qt::LeftButton, keys, at);
    } else if (verb == QLatin1String("heading")) {
        QHeaderView* header = list->horizontalHeader();
        QWidget* w = ScrapboardFixture::reach(
            header->viewport(), QPoint(header->sectionViewportPosition(number) + 10, 5), &at);
        QCOMPARE(w, header->viewport());
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    } else if (verb == QLatin1String("down")) {
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    } else if (verb == QLatin1String("edit")) {
        QWidget* w = ScrapboardFixture::reach(list->viewport(),
                                              ScrapboardFixture::cellCenter(list, number, 0), &at);
        QCOMPARE(w, list->viewport());
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        QLineEdit* editor = ScrapboardFixture::openEditor(list);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, words.mid(2).join(u' '));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!ScrapboardFixture::openEditor(list));
    } else if (verb == QLatin1String("drag")) {
        // The drag loop delivers the drop where the pointer lets go: the upper half of the row,
        // or below the last one.
        Seams::setDragRunner([&](const Seams::DragRequest& r) {
            const QRect last = list->visualRect(list->model()->index(list->rowCount() - 1, 0));
            const QPoint to =
                number < list->rowCount()
                    ? list->visualRect(list->model()->index(number, 0)).topLeft() + QPoint(5, 2)
                    : last.bottomLeft() + QPoint(5, 4);
            return ScrapboardFixture::drop(list, const_cast<QMimeData*>(r.data), to)
                       ? Qt::MoveAction
                       : Qt::IgnoreAction;
        });
        const int from = list->selectedRuns().first().first;
        QWidget* w = ScrapboardFixture::reach(list->viewport(),
                                              ScrapboardFixture::cellCenter(list, from, 1), &at);
        QCOMPARE(w, list->viewport());
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        for (const QPoint& to : {at + QPoint(0, 1), at + QPoint(0, 40)}) {
            QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(0, 40));
        Seams::setDragRunner({});
    } else {
        f.answers << true;
        QVERIFY2(f.choose(verb.toLatin1().constData()), qPrintable(verb));
    }
}

void TestScrapboardList::userActionsWorkOnTheOneList() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, selectedAfter);
    ScrapboardWindow* board = f.boardWith(pairs({"C 3", "A 1", "E 5", "B 2", "D 4"}));
    board->resize(600, 500);
    ScrapboardFixture::activate(board);
    ScriptureListbox* list = board->Scriptures();
    list->setFocus();
    for (const QString& step : steps) {
        runStep(board, step);
        if (QTest::currentTestFailed())
            return;
    }
    Pairs expected;
    for (const QString& c : order)
        expected.append({c, (c.startsWith(u'0') ? QStringLiteral("text of D 4")
                                                : QStringLiteral("text of ") + c)});
    QCOMPARE(ScrapboardFixture::rows(board), expected);
    QCOMPARE(ScrapboardFixture::documentOf(board), expected);
    QCOMPARE(ScrapboardFixture::selectedRows(list), selectedAfter);

    // Assistive technology reads the same rows, and which of them are selected.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->tableInterface()->rowCount(), int(order.size()));
    QCOMPARE(table->tableInterface()->columnCount(), 2);
    for (int row = 0; row < order.size(); ++row)
        QCOMPARE(table->tableInterface()->cellAt(row, 0)->text(QAccessible::Name), order[row]);
    QCOMPARE(table->tableInterface()->selectedRows(), selectedAfter);
    QCOMPARE(table->tableInterface()->columnDescription(0), QStringLiteral("Citation"));

    // The preview takes the selected rows, or all, in the order shown.
    QString preview;
    for (qsizetype k = 0; k < expected.size(); ++k)
        if (selectedAfter.isEmpty() || selectedAfter.contains(int(k)))
            preview += expected[k].second + " (" + expected[k].first + ")\n\n";
    QCOMPARE(board->PreviewField()->wholeText(), preview);

    // Save writes the rows in the order shown.
    const QString file = f.path(QStringLiteral("shown.lscr"));
    f.fileAnswers << file;
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(ScrapboardFixture::readScraps(file), expected);
    QVERIFY(!board->isDirty());
}

QTEST_MAIN(TestScrapboardList)
#include "tst_scrapboardlist.moc"
