#include "ScrapboardFixture.h"

#include <QClipboard>
#include <QHeaderView>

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
    void addScrapAfterSortKeepsTheDocumentOrder();
    void editingACitation_data();
    void editingACitation();
    void headings_data();
    void headings();
    void draggedRowsReorderOnlyTheRows();
    void deleteSelected_data();
    void deleteSelected();
    void deleteAll_data();
    void deleteAll();
    void deleteWithNothingToDeleteAsksNothing();
    void copyLeavesTheClipboardAlone();

private:
    ScrapboardFixture f;
    ScrapboardWindow* fiveRows();
    static Pairs pairs(const QStringList& citations);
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
    QTest::mouseClick(board->Scriptures()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(20, 5));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"C", "A", "B"}));
    ScrapboardFixture::drop(board->Scriptures(),
                            ScrapboardFixture::scrapPayload(QByteArray("D\0text of D", 11)));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"A", "B", "C", "D"}));
}

void TestScrapboardList::addScrapAfterSortKeepsTheDocumentOrder() {
    ScrapboardWindow* board = f.boardWith(pairs({"C", "A", "B"}));
    QTest::mouseClick(board->Scriptures()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(20, 5));
    board->addScrap(QStringLiteral("0"), QStringLiteral("text of 0"));
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"A", "B", "C", "0"}));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"C", "A", "B", "0"}));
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
    // The rows' order differs from the document's until an edit rebuilds it.
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    const Pairs documentBefore = ScrapboardFixture::documentOf(board);
    board->makeDirty(false);
    const int row = list->cell(0, 0) == QLatin1String("Z") ? 1 : 0;
    ScrapboardFixture::editCell(list, row, typed, cancel);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(list->cell(row, 0), after);
    QCOMPARE(board->isDirty(), changed);
    QCOMPARE(ScrapboardFixture::documentOf(board),
             changed ? ScrapboardFixture::rows(board) : documentBefore);
}

void TestScrapboardList::headings_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Citation sorts") << 0 << QStringList{"A", "B", "C"};
    QTest::newRow("Scripture never sorts") << 1 << QStringList{"C", "A", "B"};
}

void TestScrapboardList::headings() {
    QFETCH(int, column);
    QFETCH(QStringList, order);
    ScrapboardWindow* board = f.boardWith(pairs({"C", "A", "B"}));
    board->makeDirty(false);
    QHeaderView* header = board->Scriptures()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, 5));
    QCOMPARE(ScrapboardFixture::rows(board), pairs(order));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"C", "A", "B"}));
    QVERIFY(!board->isDirty());
}

void TestScrapboardList::draggedRowsReorderOnlyTheRows() {
    ScrapboardWindow* board = f.boardWith(pairs({"A", "B", "C"}));
    board->makeDirty(false);
    ScriptureListbox* list = board->Scriptures();
    ScrapboardFixture::select(list, {0});
    const QRect last = list->visualRect(list->model()->index(2, 0));
    QVERIFY(ScrapboardFixture::drop(list, list->rowsMimeData(), last.bottomLeft() + QPoint(5, -2)));
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"B", "C", "A"}));
    QCOMPARE(ScrapboardFixture::documentOf(board), pairs({"A", "B", "C"}));
    QVERIFY(!board->isDirty());
    // The preview follows the rows as they now stand.
    list->clearSelection();
    QVERIFY(ScrapboardFixture::previewOf(board).startsWith(QStringLiteral("text of B (B)")));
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
    f.app->dispatch(QStringLiteral("EditClear"));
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
    f.app->dispatch(QStringLiteral("EditClearAll"));
    QCOMPARE(f.alertMessages(),
             QStringList{QStringLiteral("Are you sure you want to delete all the scriptures?")});
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Delete"));
    QCOMPARE(board->Scriptures()->rowCount(), confirm ? 0 : 5);
    QCOMPARE(board->scrapCount(), confirm ? 0 : 5);
    QCOMPARE(board->isDirty(), confirm);
    QCOMPARE(ScrapboardFixture::previewOf(board), confirm ? QString() : preview);
}

void TestScrapboardList::deleteWithNothingToDeleteAsksNothing() {
    ScrapboardWindow* board = f.newBoard();
    f.app->dispatch(QStringLiteral("EditClearAll"));
    board->addScrap(QStringLiteral("A"), QStringLiteral("a"));
    board->makeDirty(false);
    f.app->dispatch(QStringLiteral("EditClear")); // nothing selected
    QVERIFY(f.alerts.isEmpty());
    QVERIFY(!board->isDirty());
}

void TestScrapboardList::copyLeavesTheClipboardAlone() {
    ScrapboardWindow* board = fiveRows();
    board->makeDirty(false);
    ScrapboardFixture::select(board->Scriptures(), {2});
    board->activateWindow();
    QApplication::setActiveWindow(board);
    board->Scriptures()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), board->Scriptures());
    f.app->runMenuEnabling();
    QVERIFY(f.item("EditCopy")->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    const QString preview = ScrapboardFixture::previewOf(board);
    // The window and the application must not see the command either.
    int passedOn = 0;
    board->menuHandlers().addHandler(QStringLiteral("EditCopy"), [&] { return ++passedOn, false; });
    f.app->menuHandlers().addHandler(QStringLiteral("EditCopy"), [&] { return ++passedOn, false; });
    f.app->dispatch(QStringLiteral("EditCopy"));
    QCOMPARE(passedOn, 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    QCOMPARE(ScrapboardFixture::previewOf(board), preview);
    QCOMPARE(ScrapboardFixture::rows(board), pairs({"A 1", "B 2", "C 3", "D 4", "E 5"}));
    QVERIFY(!board->isDirty());
}

QTEST_MAIN(TestScrapboardList)
#include "tst_scrapboardlist.moc"
