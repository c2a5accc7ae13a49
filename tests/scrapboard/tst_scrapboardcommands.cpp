#include "ScrapboardFixture.h"

#include <QDir>
#include <QHeaderView>

// Opening, saving, saving under a new name and reverting a scrapboard, with the failures a
// user meets: files that cannot be written or read again.
class TestScrapboardCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void openedBoardIsTitledAfterItsFile_data();
    void openedBoardIsTitledAfterItsFile();
    void openedBoardSelectsItsFirstScrap();
    void unreadableFileOpensNoBoard();
    void firstSaveAsksForAFile_data();
    void firstSaveAsksForAFile();
    void laterSavesWriteWithoutAsking();
    void saveAsCancelledChangesNothing();
    void saveAsMovesABoundBoard();
    void failedSaveKeepsTheChanges_data();
    void failedSaveKeepsTheChanges();
    void failedSaveAsKeepsTheOldFile();
    void saveWritesTheDocumentOrder();
    void saveWritesACitationBeingEdited();
    void revert_data();
    void revert();
    void revertOfALostFileChangesNothing();
    void revertOfAnUntitledBoardKeepsItChanged();

private:
    ScrapboardFixture f;
    ScrapboardWindow* openBoard(const QString& name, const Pairs& scraps);
};

ScrapboardWindow* TestScrapboardCommands::openBoard(const QString& name, const Pairs& scraps) {
    const QString file = f.path(name);
    f.writeScraps(file, scraps);
    auto* board = new ScrapboardWindow(file);
    board->show();
    return board;
}

void TestScrapboardCommands::openedBoardIsTitledAfterItsFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "Sermon.lscr"
                           << "Sermon";
    QTest::newRow("several full stops") << "Sermon notes.v2.lscr"
                                        << "Sermon notes.v2";
    QTest::newRow("no full stop") << "Sermon"
                                  << "Sermon";
    QTest::newRow("only a leading full stop") << ".lscr"
                                              << "";
}

void TestScrapboardCommands::openedBoardIsTitledAfterItsFile() {
    QFETCH(QString, name);
    QFETCH(QString, title);
    ScrapboardWindow* board = openBoard(name, {{"A", "a"}});
    QCOMPARE(board->windowTitle(), title);
    QVERIFY(!board->isDirty());
    QVERIFY(!board->isTarget());
    // Opening takes no number: the next new board is still the first.
    f.app->dispatch(QStringLiteral("FileNewScrapWindow"));
    auto* fresh = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(fresh && fresh != board);
    QCOMPARE(fresh->windowTitle(), QStringLiteral("Untitled 1"));
}

void TestScrapboardCommands::openedBoardSelectsItsFirstScrap() {
    ScrapboardWindow* board = openBoard(QStringLiteral("three.lscr"), {{"A", "a"}, {"B", "b"}});
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QCOMPARE(ScrapboardFixture::selectedRows(board->Scriptures()), QList<int>{0});
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (A)\n\n"));
    ScrapboardWindow* empty = openBoard(QStringLiteral("empty.lscr"), {});
    QCOMPARE(empty->Scriptures()->rowCount(), 0);
    QCOMPARE(empty->Scriptures()->selCount(), 0);
}

void TestScrapboardCommands::unreadableFileOpensNoBoard() {
    QVERIFY_THROWS_EXCEPTION(ScrapsFileError, ScrapboardWindow(f.path("missing.lscr")));
    f.app->openAction(f.path(QStringLiteral("missing.lscr")));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open file.")});
    QVERIFY(f.app->windows().all().isEmpty());
}

// The file the save dialog returns, and the file that is written.
void TestScrapboardCommands::firstSaveAsksForAFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("title");
    QTest::newRow("Save, name with extension") << "FileSave"
                                               << "notes.lscr"
                                               << "notes.lscr"
                                               << "notes";
    QTest::newRow("Save, name without extension") << "FileSave"
                                                  << "notes"
                                                  << "notes.lscr"
                                                  << "notes";
    QTest::newRow("Save As, other extension kept") << "FileSaveAs"
                                                   << "notes.txt"
                                                   << "notes.txt"
                                                   << "notes";
}

void TestScrapboardCommands::firstSaveAsksForAFile() {
    QFETCH(QString, command);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, title);
    const Pairs scraps = {{"John 3:16", "For God so loved"}, {"", ""}};
    ScrapboardWindow* board = f.boardWith(scraps);
    f.app->setTargetScrapWindow(board);
    f.fileAnswers << f.path(chosen);
    f.app->dispatch(command);
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(f.dialogs.first().filter, QStringLiteral("Scraps (*.lscr)"));
    QCOMPARE(f.dialogs.first().proposedName, QStringLiteral("Untitled.lscr"));
    QVERIFY(f.alerts.isEmpty());
    QCOMPARE(ScrapboardFixture::readScraps(f.path(written)), scraps);
    QVERIFY(!board->isDirty());
    QVERIFY(!board->isWindowModified());
    QCOMPARE(board->windowTitle(), title + QStringLiteral(" (Target)"));
    QCOMPARE(board->document().getName(), written);
}

void TestScrapboardCommands::laterSavesWriteWithoutAsking() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    f.fileAnswers << f.path(QStringLiteral("board.lscr"));
    f.app->dispatch(QStringLiteral("FileSave"));
    f.app->runMenuEnabling();
    QVERIFY(!f.item("FileSave")->isEnabled());
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.app->runMenuEnabling();
    QVERIFY(f.item("FileSave")->isEnabled());
    f.app->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("board.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(!board->isDirty());
}

void TestScrapboardCommands::saveAsCancelledChangesNothing() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    f.app->dispatch(QStringLiteral("FileSaveAs"));
    f.app->dispatch(QStringLiteral("FileSave")); // still untitled: asks again
    QCOMPARE(f.dialogs.size(), 2);
    QVERIFY(board->isDirty());
    QVERIFY(!board->document().hasFolderItem());
    QCOMPARE(board->windowTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(QDir(f.dir->path()).entryList({QStringLiteral("*.lscr")}).isEmpty());
}

void TestScrapboardCommands::saveAsMovesABoundBoard() {
    ScrapboardWindow* board = openBoard(QStringLiteral("first.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.fileAnswers << f.path(QStringLiteral("second.lscr"));
    f.app->dispatch(QStringLiteral("FileSaveAs"));
    QCOMPARE(f.dialogs.first().proposedName, QStringLiteral("Untitled.lscr"));
    QCOMPARE(board->windowTitle(), QStringLiteral("second"));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("first.lscr"))),
             (Pairs{{"A", "a"}}));
    board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    f.app->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("second.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}, {"C", "c"}}));
}

void TestScrapboardCommands::failedSaveKeepsTheChanges_data() {
    QTest::addColumn<QString>("chosen");
    QTest::newRow("folder that does not exist") << "no such folder/notes.lscr";
    QTest::newRow("name of a folder") << "taken.lscr";
}

void TestScrapboardCommands::failedSaveKeepsTheChanges() {
    QFETCH(QString, chosen);
    QVERIFY(QDir(f.dir->path()).mkdir(QStringLiteral("taken.lscr")));
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    f.fileAnswers << f.path(chosen);
    f.app->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    QVERIFY(!f.alerts.first().explanation.isEmpty()); // the system's reason
    QVERIFY(board->isDirty());
    QVERIFY(board->isWindowModified());
    QCOMPARE(board->windowTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(!board->document().hasFolderItem());
    QVERIFY(f.exitCodes.isEmpty());              // an expected failure, not a fatal one
    f.app->dispatch(QStringLiteral("FileSave")); // so Save still asks where to save
    QCOMPARE(f.dialogs.size(), 2);
}

void TestScrapboardCommands::failedSaveAsKeepsTheOldFile() {
    ScrapboardWindow* board = openBoard(QStringLiteral("kept.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.fileAnswers << f.path(QStringLiteral("no such folder/moved.lscr"));
    f.app->dispatch(QStringLiteral("FileSaveAs"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    QCOMPARE(board->windowTitle(), QStringLiteral("kept"));
    QVERIFY(board->isDirty());
    f.app->dispatch(QStringLiteral("FileSave")); // goes to the file the title names
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("kept.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(!board->isDirty());
}

// A sort changes only the rows; a save writes the document as it stands.
void TestScrapboardCommands::saveWritesTheDocumentOrder() {
    ScrapboardWindow* board = openBoard(QStringLiteral("order.lscr"), {{"B", "b"}, {"A", "a"}});
    QTest::mouseClick(board->Scriptures()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(20, 5));
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    board->makeDirty(true);
    f.app->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("order.lscr"))),
             (Pairs{{"B", "b"}, {"A", "a"}}));
}

void TestScrapboardCommands::saveWritesACitationBeingEdited() {
    ScrapboardWindow* board = openBoard(QStringLiteral("edit.lscr"), {{"Jn 1:1", "a"}});
    ScriptureListbox* list = board->Scriptures();
    list->setCurrentCell(0, 0);
    list->editItem(list->item(0, 0));
    QLineEdit* editor = ScrapboardFixture::openEditor(list);
    QVERIFY(editor);
    editor->setText(QStringLiteral("John 1:1"));
    f.app->dispatch(QStringLiteral("FileSave"));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("edit.lscr"))),
             (Pairs{{"John 1:1", "a"}}));
    QVERIFY(!board->isDirty());
}

void TestScrapboardCommands::revert_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestScrapboardCommands::revert() {
    QFETCH(bool, confirm);
    const Pairs saved = {{"A", "a"}, {"B", "b"}};
    ScrapboardWindow* board = openBoard(QStringLiteral("revert.lscr"), saved);
    f.app->setTargetScrapWindow(board);
    board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    const Pairs changed = saved + Pairs{{"C", "c"}};
    f.answers << confirm;
    f.app->dispatch(QStringLiteral("FileRevert"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral(
                                    "Are you sure you want to revert to the last saved version?")});
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Revert"));
    QCOMPARE(ScrapboardFixture::rows(board), confirm ? saved : changed);
    QCOMPARE(ScrapboardFixture::documentOf(board), confirm ? saved : changed);
    QCOMPARE(board->isDirty(), !confirm);
    QCOMPARE(board->windowTitle(), QStringLiteral("revert (Target)"));
    if (confirm)
        QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (A)\n\nb (B)\n\n"));
}

void TestScrapboardCommands::revertOfALostFileChangesNothing() {
    ScrapboardWindow* board = openBoard(QStringLiteral("lost.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    QVERIFY(QFile::remove(f.path(QStringLiteral("lost.lscr"))));
    f.answers << true;
    f.app->dispatch(QStringLiteral("FileRevert"));
    QCOMPARE(
        f.alertMessages(),
        (QStringList{QStringLiteral("Are you sure you want to revert to the last saved version?"),
                     QStringLiteral("Unable to open file.")}));
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QCOMPARE(ScrapboardFixture::documentOf(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
    QVERIFY(f.exitCodes.isEmpty());
}

// No saved version to go back to: the rows come back from the document, and the board keeps
// asking before its scraps are thrown away.
void TestScrapboardCommands::revertOfAnUntitledBoardKeepsItChanged() {
    ScrapboardWindow* board = f.boardWith({{"B", "b"}, {"A", "a"}});
    QTest::mouseClick(board->Scriptures()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(20, 5));
    f.answers << true;
    f.app->dispatch(QStringLiteral("FileRevert"));
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"B", "b"}, {"A", "a"}}));
    QVERIFY(board->isDirty());
    board->close();
    QCOMPARE(f.alerts.size(), 2);
    QCOMPARE(f.alerts.last().verb, QStringLiteral("Close"));
}

QTEST_MAIN(TestScrapboardCommands)
#include "tst_scrapboardcommands.moc"
