/*
 * Tests ScriptureListbox as a bare widget: init makes a fresh 400 by 300 list with Qt's model
 * tester attached, and cleanup deletes it, so every test starts with no rows. Rows come in through
 * addRow, via fill, or straight into the list's document followed by resetDocument, and citations
 * reads column 0 back to check the order. Keys, mouse, drags and drops go through QTest and the
 * ScrapboardFixture helpers, and signals are caught with QSignalSpy or lambdas. The accessibility
 * test shares s_heard with a handler that cannot capture, and clears it on every way out.
 */
#include "ScrapboardFixture.h"

#include <QClipboard>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {
// What assistive technology heard, while a test listens.
QList<std::pair<QAccessible::Event, int>>* s_heard = nullptr;
} // namespace

// The list control on its own, with no window around it.
class TestScriptureListbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void openingMakesOnlyTheCitationsEditable();
    void openRunsOnceAndWorksWithoutHandlers();
    void copyIsTakenByTheList();
    void copyKeyLeavesTheClipboardAlone();
    void editingReportsBeginAndEnd_data();
    void editingReportsBeginAndEnd();
    void headingSortsUnlessConsumed();
    void moveSelectedRows_data();
    void moveSelectedRows();
    void droppedRowsMoveToWhereTheyFall_data();
    void droppedRowsMoveToWhereTheyFall();
    void dropsAreAcceptedOnlyAsRegistered_data();
    void dropsAreAcceptedOnlyAsRegistered();
    void draggingRowsOffersOnlyAMove();
    void removingSelectedRuns_data();
    void removingSelectedRuns();
    void selectionIsToldToAssistiveTechnology();

private:
    // Made in init and deleted in cleanup, together with the model tester parented to it, so
    // nothing carries over between tests.
    ScriptureListbox* list = nullptr;
    void fill(int rows);
    QStringList citations() const;
};

void TestScriptureListbox::init() {
    list = new ScriptureListbox;
    list->resize(400, 300);
    // Qt's checks of a model's contract follow every change of the rows.
    new QAbstractItemModelTester(list->model(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest, list);
}

void TestScriptureListbox::cleanup() {
    delete list;
    list = nullptr;
}

// Row i gets citation "ci" and text "ti", so column 0 shows the order and each text can be matched
// to its citation.
void TestScriptureListbox::fill(int rows) {
    for (int i = 0; i < rows; ++i)
        list->addRow(QStringLiteral("c%1").arg(i), QStringLiteral("t%1").arg(i));
}

QStringList TestScriptureListbox::citations() const {
    QStringList c;
    for (int row = 0; row < list->rowCount(); ++row)
        c << list->cell(row, 0);
    return c;
}

void TestScriptureListbox::openingMakesOnlyTheCitationsEditable() {
    fill(1);
    auto flags = [&](int row, int column) { return list->model()->index(row, column).flags(); };
    QVERIFY(!(flags(0, 0) & Qt::ItemIsEditable));
    // Before Event_Open no cell edits, and opening makes the citation column editable.
    list->Event_Open();
    fill(1); // rows added after opening follow the column's setting too
    for (int row = 0; row < 2; ++row) {
        QVERIFY(flags(row, 0) & Qt::ItemIsEditable);
        QVERIFY(!(flags(row, 1) & Qt::ItemIsEditable));
    }
    auto heading = [&](int column) {
        return list->model()->headerData(column, Qt::Horizontal).toString();
    };
    QCOMPARE(heading(0), QStringLiteral("Citation"));
    QCOMPARE(heading(1), QStringLiteral("Scripture"));
    QCOMPARE(list->columnWidth(0), 100);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // The headings still sort on a press, as headingSortsUnlessConsumed shows, but no indicator is
    // drawn.
    QVERIFY(!list->horizontalHeader()->isSortIndicatorShown());
}

void TestScriptureListbox::openRunsOnceAndWorksWithoutHandlers() {
    QSignalSpy opened(list, &ScriptureListbox::Open);
    list->Event_Open();
    list->Event_Open();
    // A second Event_Open emits Open no more.
    QCOMPARE(opened.size(), 1);
}

void TestScriptureListbox::copyIsTakenByTheList() {
    QSignalSpy copies(list, &ScriptureListbox::CopyEvent);
    // A true return with exactly one CopyEvent shows the list took the copy itself.
    QVERIFY(list->_EditCopy_Action());
    QCOMPARE(copies.size(), 1);
}

void TestScriptureListbox::copyKeyLeavesTheClipboardAlone() {
    fill(2);
    list->show();
    list->setCurrentCell(0, 0);
    // A known clipboard text lets the test prove that the copy key only emits CopyEvent and writes
    // nothing to the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QSignalSpy copies(list, &ScriptureListbox::CopyEvent);
    QTest::keySequence(list, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    QCOMPARE(copies.size(), 1);
}

// The events around editing one citation: begun once, ended once with the cell final.
void TestScriptureListbox::editingReportsBeginAndEnd_data() {
    // Keys are stored in the table as int and cast back to Qt::Key when pressed; escape leaves the
    // cell at its old "c0".
    QTest::addColumn<int>("endKey");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finalCell");
    QTest::newRow("return commits") << int(Qt::Key_Return) << "John 1:1"
                                    << "John 1:1";
    QTest::newRow("escape keeps the text") << int(Qt::Key_Escape) << "John 1:1"
                                           << "c0";
}

void TestScriptureListbox::editingReportsBeginAndEnd() {
    QFETCH(int, endKey);
    QFETCH(QString, typed);
    QFETCH(QString, finalCell);
    fill(2);
    list->Event_Open();
    list->show();
    QStringList events;
    // Each event records the cell's text as it is when emitted, so the "lost" entry proves the
    // cell already holds its final value.
    connect(list, &ScriptureListbox::CellGotFocus, this, [&](int row, int column) {
        events << QStringLiteral("got %1,%2 %3").arg(row).arg(column).arg(list->cell(row, column));
    });
    connect(list, &ScriptureListbox::CellLostFocus, this, [&](int row, int column) {
        events << QStringLiteral("lost %1,%2 %3").arg(row).arg(column).arg(list->cell(row, column));
    });
    list->setCurrentCell(0, 1);
    QTest::keyClick(list, Qt::Key_F2); // the scripture column does not edit
    QVERIFY(events.isEmpty());
    list->setCurrentCell(0, 0);
    QTest::keyClick(list, Qt::Key_F2);
    // This is the line edit that F2 opened; typing into it and ending with endKey must give
    // exactly one got and one lost event.
    QLineEdit* editor = ScrapboardFixture::openEditor(list);
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key(endKey));
    QTRY_COMPARE(events.size(), 2); // Return commits once the key has been handled
    QCOMPARE(events,
             (QStringList{QStringLiteral("got 0,0 c0"), QStringLiteral("lost 0,0 ") + finalCell}));
    QCOMPARE(list->cell(0, 0), finalCell);
}

void TestScriptureListbox::headingSortsUnlessConsumed() {
    // Both columns of each row hold the same letter, so a whole-row move shows in column 1 too.
    for (const char* c : {"b", "c", "a"})
        list->addRow(QString::fromLatin1(c), QString::fromLatin1(c));
    bool consume = true;
    QList<int> pressed;
    // The handler sets *consumed from consume: true stops the sort and false lets it run, and
    // every press is reported either way.
    connect(list, &ScriptureListbox::HeaderPressed, this, [&](int column, bool* consumed) {
        pressed << column;
        *consumed = consume;
    });
    // A point five pixels into section 0, clicked five pixels down, hits the citation heading.
    const int x0 = list->horizontalHeader()->sectionViewportPosition(0) + 5;
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x0, 5));
    // While the press is consumed, the order stays b, c, a.
    QCOMPARE(citations(), (QStringList{"b", "c", "a"}));
    consume = false;
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x0, 5));
    // Not consumed, the first sorting press sorts ascending.
    QCOMPARE(citations(), (QStringList{"a", "b", "c"}));
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x0, 5));
    QCOMPARE(citations(), (QStringList{"c", "b", "a"})); // a second press turns the order round
    QCOMPARE(list->cell(0, 1), QStringLiteral("c"));     // whole rows move
    QCOMPARE(pressed, (QList<int>{0, 0, 0}));
}

// Each row of a case stands for a block of rows: one row of its own, or enough rows that the
// selected blocks make a move of kManyRows or more, which is prepared in the background.
void TestScriptureListbox::moveSelectedRows_data() {
    QTest::addColumn<int>("block");
    QTest::addColumn<QList<int>>("selected");
    // Target is the block index, in the starting order, before which the selected blocks land: in
    // "one block down" block 0 goes before block 3, giving c1 c2 c0, and it stays selected at
    // index 2.
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("selectedAfter");
    // Every case runs twice, with blocks of one row and of kManyRows / 2 rows.
    for (const int block : {1, ScriptureListbox::kManyRows / 2}) {
        // The tag gets ", many rows" for the large blocks so tags stay unique, and block goes in
        // as the first column.
        const auto row = [block](const char* name) -> QTestData& {
            return QTest::addRow("%s%s", name, block > 1 ? ", many rows" : "") << block;
        };
        row("one block down") << QList<int>{0} << 3 << QStringList{"c1", "c2", "c0", "c3", "c4"}
                              << QList<int>{2};
        row("two blocks down") << QList<int>{0, 1} << 3 << QStringList{"c2", "c0", "c1", "c3", "c4"}
                               << QList<int>{1, 2};
        row("to the top") << QList<int>{3} << 0 << QStringList{"c3", "c0", "c1", "c2", "c4"}
                          << QList<int>{0};
        row("to the end") << QList<int>{1, 2} << 5 << QStringList{"c0", "c3", "c4", "c1", "c2"}
                          << QList<int>{3, 4};
        // Unselected blocks before the target keep their place (c1), the selected ones follow in
        // order (c0 c2 c4), then the rest (c3).
        row("scattered blocks gather")
            << QList<int>{0, 2, 4} << 2 << QStringList{"c1", "c0", "c2", "c4", "c3"}
            << QList<int>{1, 2, 3};
        // No row moves here, so RowsReordered stays silent and Change is emitted once for the new
        // selection.
        row("onto itself") << QList<int>{1, 2} << 2 << QStringList{"c0", "c1", "c2", "c3", "c4"}
                           << QList<int>{1, 2};
        // With nothing selected, neither signal is emitted.
        row("nothing selected") << QList<int>{} << 0 << QStringList{"c0", "c1", "c2", "c3", "c4"}
                                << QList<int>{};
    }
}

void TestScriptureListbox::moveSelectedRows() {
    QFETCH(int, block);
    QFETCH(QList<int>, selected);
    QFETCH(int, target);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, selectedAfter);
    // Block b is the rows "cb", or "cb.0", "cb.1", ...; each text is its citation's twin.
    const auto name = [block](const QString& blockName, int k) {
        return block == 1 ? blockName : QStringLiteral("%1.%2").arg(blockName).arg(k);
    };
    // Rows go straight into the document, and resetDocument then has the list show them.
    for (int b = 0; b < 5; ++b)
        for (int k = 0; k < block; ++k)
            list->document()->addScrap(name(QStringLiteral("c%1").arg(b), k),
                                       name(QStringLiteral("t%1").arg(b), k));
    list->resetDocument();
    QItemSelection selection;
    // Block b covers rows b*block through (b+1)*block-1 in both columns; with block 3, block 2 is
    // rows 6 to 8.
    for (const int b : selected)
        selection.select(list->model()->index(b * block, 0),
                         list->model()->index((b + 1) * block - 1, 1));
    list->selectionModel()->select(selection, QItemSelectionModel::Select);
    QSignalSpy changes(list, &ScriptureListbox::Change);
    QSignalSpy reorders(list, &ScriptureListbox::RowsReordered);
    // Target is scaled from blocks to rows.
    list->moveSelectedRows(target * block);
    QStringList rows;
    for (const QString& blockName : order)
        for (int k = 0; k < block; ++k)
            rows << name(blockName, k);
    QCOMPARE(citations(), rows);
    QList<int> selectedRowsAfter;
    for (const int b : selectedAfter)
        for (int k = 0; k < block; ++k)
            selectedRowsAfter << b * block + k;
    // The moved rows stay selected at their new places, and no others are selected.
    QCOMPARE(list->selCount(), selectedRowsAfter.size());
    QCOMPARE(ScrapboardFixture::selectedRows(list), selectedRowsAfter);
    for (int row = 0; row < list->rowCount(); ++row) // texts travel with their citations
        QCOMPARE(list->cell(row, 1).mid(1), list->cell(row, 0).mid(1));
    // Told once, however many rows moved: as a new order, or as a new selection when the order
    // stayed.
    const bool reordered = order != QStringList{"c0", "c1", "c2", "c3", "c4"};
    QCOMPARE(reorders.size(), reordered ? 1 : 0);
    // Change is emitted only when some rows were selected and the order stayed, as in "onto
    // itself".
    QCOMPARE(changes.size(), selected.isEmpty() || reordered ? 0 : 1);
}

// Where a dragged row lands: above the row under the pointer's upper half, below its lower half.
void TestScriptureListbox::droppedRowsMoveToWhereTheyFall_data() {
    // overRow -1 means below every row; lowerHalf picks which half of overRow the drop point falls
    // in.
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("overRow");
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("upper half of a lower row")
        << 0 << 2 << false << QStringList{"c1", "c0", "c2", "c3"};
    QTest::newRow("lower half of a lower row")
        << 0 << 2 << true << QStringList{"c1", "c2", "c0", "c3"};
    QTest::newRow("upper half of the first row")
        << 3 << 0 << false << QStringList{"c3", "c0", "c1", "c2"};
    // Dropped below the last row, dragged row 1 goes to the end.
    QTest::newRow("below the last row") << 1 << -1 << false << QStringList{"c0", "c2", "c3", "c1"};
}

void TestScriptureListbox::droppedRowsMoveToWhereTheyFall() {
    QFETCH(int, dragged);
    QFETCH(int, overRow);
    QFETCH(bool, lowerHalf);
    QFETCH(QStringList, order);
    fill(4);
    list->show();
    ScrapboardFixture::select(list, {dragged});
    // This point is used when overRow is -1: 30 pixels in and 3 above the viewport's bottom.
    QPoint at(30, list->viewport()->height() - 3);
    if (overRow >= 0) {
        const QRect r = list->visualRect(list->model()->index(overRow, 0));
        // Two pixels inside the top or bottom edge put the point in the chosen half.
        at = QPoint(r.center().x(), lowerHalf ? r.bottom() - 2 : r.top() + 2);
    }
    QVERIFY(ScrapboardFixture::dropRows(list, at));
    QCOMPARE(citations(), order);
}

void TestScriptureListbox::dropsAreAcceptedOnlyAsRegistered_data() {
    // kind picks what is dropped, registered says whether acceptRawDataDrop was called for
    // "public.data", accepted is what the drop must return, and reported is how many DropObject
    // signals follow.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("reported");
    QTest::newRow("payload, type registered") << "payload" << true << true << 1;
    QTest::newRow("payload, nothing registered") << "payload" << false << false << 0;
    QTest::newRow("plain text") << "text" << true << false << 0;
    QTest::newRow("a file") << "file" << true << false << 0;
    // The list's own type, but not from a drag that started on this list.
    QTest::newRow("rows of another list") << "other list's rows" << true << false << 0;
    QTest::newRow("rows from another program") << "other program's rows" << true << false << 0;
}

void TestScriptureListbox::dropsAreAcceptedOnlyAsRegistered() {
    QFETCH(QString, kind);
    QFETCH(bool, registered);
    QFETCH(bool, accepted);
    QFETCH(int, reported);
    fill(2);
    list->show();
    if (registered)
        list->acceptRawDataDrop(QStringLiteral("public.data"));
    ScriptureListbox other;
    // Kinds ending in "rows" carry the list's own row data; every other kind starts from empty
    // mime data.
    std::unique_ptr<QMimeData> owner(list->rowsMimeData());
    if (!kind.endsWith(QLatin1String("rows")))
        owner = std::make_unique<QMimeData>();
    QMimeData* data = owner.get();
    if (kind == QLatin1String("payload"))
        data->setData(QStringLiteral("public.data"), QByteArray("a\0b", 3));
    else if (kind == QLatin1String("text"))
        data->setText(QStringLiteral("some text"));
    else if (kind == QLatin1String("file"))
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.lscr"))});
    QByteArrayList drops;
    // Records the "public.data" bytes of each reported drop; the qint64 argument is not checked.
    connect(list, &ScriptureListbox::DropObject, this, [&](const QMimeData* dropped, qint64) {
        drops << dropped->data(QStringLiteral("public.data"));
    });
    // Row 0 is selected, so a row drop taken by mistake would move it; the last check shows the
    // rows stayed.
    ScrapboardFixture::select(list, {0});
    other.addRow(QStringLiteral("o"), QStringLiteral("o"));
    other.selectAll();
    // Only the other list's rows come from a drag off another list; every other kind goes through
    // the fixture's plain drop.
    const bool dropped = kind == QLatin1String("other list's rows")
                             ? ScrapboardFixture::dropRows(&other, list, QPoint(10, 5))
                             : ScrapboardFixture::drop(list, data);
    QCOMPARE(dropped, accepted);
    QCOMPARE(drops.size(), reported);
    if (reported)
        QCOMPARE(drops.first(), QByteArray("a\0b", 3));
    QCOMPARE(citations(), (QStringList{"c0", "c1"}));
}

// A mouse drag of selected rows runs through the application's drag seam like every other drag,
// offering a move only, and what it carries moves the rows when dropped back on the list.
void TestScriptureListbox::draggingRowsOffersOnlyAMove() {
    fill(3);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    ScrapboardFixture::select(list, {0});
    QList<Seams::DragRequest> drags;
    // The runner stands in for the drag loop: it records the request, drops its data on the lower
    // half of row 2, and reports a move only if the list accepted it.
    Seams::setDragRunner([&](const Seams::DragRequest& r) {
        drags << r;
        const QRect last = list->visualRect(list->model()->index(2, 0));
        // const_cast is needed because the fixture's drop takes a non-const QMimeData.
        auto* data = const_cast<QMimeData*>(r.data);
        return ScrapboardFixture::drop(list, data, QPoint(last.center().x(), last.bottom() - 2))
                   ? Qt::MoveAction
                   : Qt::IgnoreAction;
    });
    const QPoint from = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    // The first move with the button held arms the drag, the next one beyond the drag distance
    // starts it.
    const QPoint to = from + QPoint(0, 40);
    for (const QPoint& at : {from + QPoint(0, 1), to}) {
        // Built by hand so that LeftButton is held in the buttons while no button changes.
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    // Clears the runner so later drags don't reach this test's lambda.
    Seams::setDragRunner({});
    QCOMPARE(drags.size(), 1);
    QCOMPARE(drags.first().actions, Qt::DropActions(Qt::MoveAction));
    // Row 0, dropped on the lower half of row 2, ends up last.
    QCOMPARE(citations(), (QStringList{"c1", "c2", "c0"}));
}

// Selected rows go in one change whether they make a few runs or many (told to the views as a
// reset then); the rest keep their order, and assistive technology reads what is left.
void TestScriptureListbox::removingSelectedRuns_data() {
    // Step 1 selects all 30 rows; 7 selects rows 0, 7, 14, 21 and 28, five runs; 2 selects the 15
    // even rows, fifteen runs.
    QTest::addColumn<int>("step");
    QTest::newRow("every row") << 1;
    QTest::newRow("a few runs") << 7;
    QTest::newRow("many runs") << 2;
}

void TestScriptureListbox::removingSelectedRuns() {
    QFETCH(int, step);
    fill(30);
    list->show();
    QList<int> selected;
    for (int row = 0; row < 30; row += step)
        selected << row;
    ScrapboardFixture::select(list, selected);
    QSignalSpy changes(list, &ScriptureListbox::Change);
    list->removeSelectedRows();
    QStringList left;
    for (int row = 0; row < 30; ++row)
        if (!selected.contains(row))
            left << QStringLiteral("c%1").arg(row);
    QCOMPARE(citations(), left);
    // The document loses the same rows as the view.
    QCOMPARE(list->document()->getScrapCount(), qint64(left.size()));
    QCOMPARE(list->selCount(), 0);
    QCOMPARE(changes.size(), 0); // the caller rebuilds what follows the selection
    // The accessible table reports the rows left and names its first cell by the first remaining
    // citation.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(table->tableInterface()->rowCount(), int(left.size()));
    if (!left.isEmpty())
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), left.first());
}

// Assistive technology hears of each change of selection by its first cell, as from Qt's own
// table, however many rows the change takes in.
void TestScriptureListbox::selectionIsToldToAssistiveTechnology() {
    fill(5);
    list->show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    QVERIFY(table && table->tableInterface());
    QList<std::pair<QAccessible::Event, int>> heard;
    // A captureless lambda, so it reaches the test's list through s_heard; it keeps only selection
    // adds and removes, with the child each names.
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::SelectionAdd ||
            event->type() == QAccessible::SelectionRemove)
            s_heard->append({event->type(), event->child()});
    });
    s_heard = &heard;
    QAccessible::setActive(true);
    // On every way out, QSKIP included, the handler is removed and s_heard is cleared, so no later
    // event writes to this test's local list.
    const auto restore = qScopeGuard([] {
        QAccessible::installUpdateHandler(nullptr);
        s_heard = nullptr;
    });
    // Only a platform with accessibility sends anything (X with an accessibility bus, once its
    // bridge has reached the bus); offscreen has none.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        !QTest::qWaitFor([] { return QAccessible::isActive(); }))
        QSKIP("no accessibility on this platform");
    // Maps a row to the child index of its first cell, the index the events carry.
    auto child = [&](int row) {
        return table->indexOfChild(table->tableInterface()->cellAt(row, 0));
    };
    // Three changes of selection, one of a single row, one of every row and one clearing, must
    // give exactly three events.
    ScrapboardFixture::select(list, {2});
    list->selectAll();
    list->clearSelection();
    QCOMPARE(heard, (QList<std::pair<QAccessible::Event, int>>{
                        {QAccessible::SelectionAdd, child(2)},    // row 2
                        {QAccessible::SelectionAdd, child(0)},    // every row
                        {QAccessible::SelectionRemove, child(0)}, // none
                    }));
}

QTEST_MAIN(TestScriptureListbox)
#include "tst_scripturelistbox.moc"
