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
    void largeBoardOpensWhole();
    void firstSaveAsksForAFile_data();
    void firstSaveAsksForAFile();
    void laterSavesWriteWithoutAsking();
    void saveAsCancelledChangesNothing();
    void saveAsMovesABoundBoard();
    void failedSaveKeepsTheChanges_data();
    void failedSaveKeepsTheChanges();
    void failedSaveAsKeepsTheOldFile();
    void saveWritesTheShownOrder_data();
    void saveWritesTheShownOrder();
    void saveAsAsksBeforeReplacingTheFinalName_data();
    void saveAsAsksBeforeReplacingTheFinalName();
    void saveWritesACitationBeingEdited();
    void revert_data();
    void revert();
    void revertOfALostFileChangesNothing();
    void revertOfAnUntitledBoardKeepsItChanged();
    void revertThatCannotReadKeepsTheBoard();
    void quitAsksAboutACitationBeingTyped_data();
    void quitAsksAboutACitationBeingTyped();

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
    QCOMPARE(board->plainTitle(), title);
    QVERIFY(!board->isDirty());
    QVERIFY(!board->isTarget());
    // Opening takes no number: the next new board is still the first.
    QVERIFY(f.choose("FileNewScrapWindow"));
    auto* fresh = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(fresh && fresh != board);
    QCOMPARE(fresh->plainTitle(), QStringLiteral("Untitled 1"));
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

// A board big enough to be read in the background arrives whole and in order, its first scrap
// selected and previewed.
void TestScrapboardCommands::largeBoardOpensWhole() {
    Pairs scraps;
    const QString verse = QStringLiteral("In the beginning was the Word. ").repeated(100);
    for (int i = 0; i < 3000; ++i)
        scraps.append({QStringLiteral("John %1").arg(i), verse});
    const QString file = f.path(QStringLiteral("large.lscr"));
    f.writeScraps(file, scraps);
    QVERIFY(QFileInfo(file).size() >= ScrapboardWindow::readInBackgroundFrom);
    f.app->openAction(file);
    QVERIFY(f.alerts.isEmpty());
    auto* board = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(board);
    QCOMPARE(ScrapboardFixture::rows(board), scraps);
    QCOMPARE(ScrapboardFixture::selectedRows(board->Scriptures()), QList<int>{0});
    QCOMPARE(ScrapboardFixture::previewOf(board), verse + QStringLiteral(" (John 0)\n\n"));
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
    QVERIFY(f.choose(command.toLatin1().constData()));
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(f.dialogs.first().filter, QStringLiteral("Scraps (*.lscr)"));
    QCOMPARE(f.dialogs.first().proposedName, QStringLiteral("Untitled.lscr"));
    QVERIFY(f.alerts.isEmpty());
    QCOMPARE(ScrapboardFixture::readScraps(f.path(written)), scraps);
    QVERIFY(!board->isDirty());
    QVERIFY(!board->isWindowModified());
    QCOMPARE(board->plainTitle(), title + QStringLiteral(" (Target)"));
    QCOMPARE(board->document().getName(), written);
}

void TestScrapboardCommands::laterSavesWriteWithoutAsking() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    f.fileAnswers << f.path(QStringLiteral("board.lscr"));
    QVERIFY(f.choose("FileSave"));
    f.app->runMenuEnabling();
    QVERIFY(!f.item("FileSave")->isEnabled());
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.app->runMenuEnabling();
    QVERIFY(f.item("FileSave")->isEnabled());
    QVERIFY(f.choose("FileSave"));
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("board.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(!board->isDirty());
}

void TestScrapboardCommands::saveAsCancelledChangesNothing() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    QVERIFY(f.choose("FileSaveAs"));
    QVERIFY(f.choose("FileSave")); // still untitled: asks again
    QCOMPARE(f.dialogs.size(), 2);
    QVERIFY(board->isDirty());
    QVERIFY(!board->document().hasFolderItem());
    QCOMPARE(board->plainTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(QDir(f.dir->path()).entryList({QStringLiteral("*.lscr")}).isEmpty());
}

void TestScrapboardCommands::saveAsMovesABoundBoard() {
    ScrapboardWindow* board = openBoard(QStringLiteral("first.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.fileAnswers << f.path(QStringLiteral("second.lscr"));
    QVERIFY(f.choose("FileSaveAs"));
    QCOMPARE(f.dialogs.first().proposedName, QStringLiteral("Untitled.lscr"));
    QCOMPARE(board->plainTitle(), QStringLiteral("second"));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("first.lscr"))),
             (Pairs{{"A", "a"}}));
    board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    QVERIFY(f.choose("FileSave"));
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
    QVERIFY(f.choose("FileSave"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    QVERIFY(!f.alerts.first().explanation.isEmpty()); // the system's reason
    QVERIFY(board->isDirty());
    QVERIFY(board->isWindowModified());
    QCOMPARE(board->plainTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(!board->document().hasFolderItem());
    QVERIFY(f.exitCodes.isEmpty()); // an expected failure, not a fatal one
    QVERIFY(f.choose("FileSave"));  // so Save still asks where to save
    QCOMPARE(f.dialogs.size(), 2);
}

void TestScrapboardCommands::failedSaveAsKeepsTheOldFile() {
    ScrapboardWindow* board = openBoard(QStringLiteral("kept.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.fileAnswers << f.path(QStringLiteral("no such folder/moved.lscr"));
    QVERIFY(f.choose("FileSaveAs"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    QCOMPARE(board->plainTitle(), QStringLiteral("kept"));
    QVERIFY(board->isDirty());
    QVERIFY(f.choose("FileSave")); // goes to the file the title names
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("kept.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(!board->isDirty());
}

// What the list shows is what is saved: a sort or a move marks the board changed, and Save
// writes the rows in the order shown, on a clean board as on one changed before.
void TestScrapboardCommands::saveWritesTheShownOrder_data() {
    QTest::addColumn<bool>("sort"); // else a drag moves the last row to the top
    QTest::addColumn<bool>("changedBefore");
    QTest::newRow("sort") << true << false;
    QTest::newRow("sort on a changed board") << true << true;
    QTest::newRow("move") << false << false;
    QTest::newRow("move on a changed board") << false << true;
}

void TestScrapboardCommands::saveWritesTheShownOrder() {
    QFETCH(bool, sort);
    QFETCH(bool, changedBefore);
    ScrapboardWindow* board =
        openBoard(QStringLiteral("order.lscr"), {{"C", "c"}, {"B", "b"}, {"A", "a"}});
    ScriptureListbox* list = board->Scriptures();
    if (changedBefore)
        ScrapboardFixture::editCell(list, 1, QStringLiteral("B2"));
    if (sort) {
        ScrapboardFixture::clickHeading(list, 0);
    } else {
        ScrapboardFixture::select(list, {2});
        const QRect first = list->visualRect(list->model()->index(0, 0));
        QVERIFY(
            ScrapboardFixture::drop(list, ScrapboardFixture::rowsDrag(list), first.topLeft() + QPoint(5, 2)));
    }
    const Pairs shown = ScrapboardFixture::rows(board);
    QCOMPARE(shown.first().first, QStringLiteral("A"));
    QVERIFY(board->isDirty());
    QVERIFY(f.choose("FileSave"));
    QVERIFY(!board->isDirty());
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("order.lscr"))), shown);
    // And the close question would have asked: the board was changed by the order alone.
    board->close();
    QVERIFY(f.alerts.isEmpty());
}

// The extension is added after the dialog returns, so the dialog's own question was about
// another name: replacing a board of the final name is asked about here.
void TestScrapboardCommands::saveAsAsksBeforeReplacingTheFinalName_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("Cancel keeps the old board") << false;
    QTest::newRow("Replace writes over it") << true;
}

void TestScrapboardCommands::saveAsAsksBeforeReplacingTheFinalName() {
    QFETCH(bool, replace);
    const QString existing = f.path(QStringLiteral("notes.lscr"));
    f.writeScraps(existing, {{"Old", "old"}});
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ScrapboardWindow* board = f.boardWith({{"New", "new"}});
    f.fileAnswers << f.path(QStringLiteral("notes"));
    f.answers << replace;
    QVERIFY(f.choose("FileSaveAs"));
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(f.alerts.first().message, QStringLiteral("\u201Cnotes.lscr\u201D already exists."));
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Replace"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (replace) {
        QCOMPARE(ScrapboardFixture::readScraps(existing), (Pairs{{"New", "new"}}));
        QCOMPARE(board->plainTitle(), QStringLiteral("notes"));
        QVERIFY(!board->isDirty());
    } else {
        QCOMPARE(file.readAll(), before);
        QCOMPARE(board->plainTitle(), QStringLiteral("Untitled 1"));
        QVERIFY(!board->document().hasFolderItem());
        QVERIFY(board->isDirty());
    }
}

void TestScrapboardCommands::saveWritesACitationBeingEdited() {
    ScrapboardWindow* board = openBoard(QStringLiteral("edit.lscr"), {{"Jn 1:1", "a"}});
    ScriptureListbox* list = board->Scriptures();
    QVERIFY(ScrapboardFixture::typeCitation(list, 0, QStringLiteral("John 1:1")));
    QVERIFY(f.choose("FileSave"));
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
    QVERIFY(f.choose("FileRevert"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral(
                                    "Are you sure you want to revert to the last saved version?")});
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Revert"));
    QCOMPARE(ScrapboardFixture::rows(board), confirm ? saved : changed);
    QCOMPARE(ScrapboardFixture::documentOf(board), confirm ? saved : changed);
    QCOMPARE(board->isDirty(), !confirm);
    QCOMPARE(board->plainTitle(), QStringLiteral("revert (Target)"));
    if (confirm)
        QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (A)\n\nb (B)\n\n"));
}

void TestScrapboardCommands::revertOfALostFileChangesNothing() {
    ScrapboardWindow* board = openBoard(QStringLiteral("lost.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    QVERIFY(QFile::remove(f.path(QStringLiteral("lost.lscr"))));
    f.answers << true;
    QVERIFY(f.choose("FileRevert"));
    QCOMPARE(
        f.alertMessages(),
        (QStringList{QStringLiteral("Are you sure you want to revert to the last saved version?"),
                     QStringLiteral("Unable to open file.")}));
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QCOMPARE(ScrapboardFixture::documentOf(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
    QVERIFY(f.exitCodes.isEmpty());
}

// No saved version to go back to: the rows come back from the document, which holds them as
// shown, and the board keeps asking before its scraps are thrown away.
void TestScrapboardCommands::revertOfAnUntitledBoardKeepsItChanged() {
    ScrapboardWindow* board = f.boardWith({{"B", "b"}, {"A", "a"}});
    ScrapboardFixture::clickHeading(board->Scriptures(), 0);
    f.answers << true;
    QVERIFY(f.choose("FileRevert"));
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
    board->close();
    QCOMPARE(f.alerts.size(), 2);
    QCOMPARE(f.alerts.last().verb, QStringLiteral("Close"));
}

// Whatever goes wrong while reading, memory running out included, the user hears "Unable to
// open file." and the board, and the application, go on as they were.
void TestScrapboardCommands::revertThatCannotReadKeepsTheBoard() {
    ScrapboardWindow* board = openBoard(QStringLiteral("huge.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    ScrapboardWindow::setDocumentReader([](ScriptureListDocument&) { throw std::bad_alloc(); });
    f.answers << true;
    QVERIFY(f.choose("FileRevert"));
    ScrapboardWindow::setDocumentReader({});
    QCOMPARE(f.alertMessages().last(), QStringLiteral("Unable to open file."));
    QVERIFY(f.exitCodes.isEmpty());
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QCOMPARE(ScrapboardFixture::documentOf(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
    QVERIFY(board->isVisible());
}

// A citation typed into a saved board and not yet committed is a change: Quit asks, and
// Cancel keeps the board open with the typed citation in it.
void TestScrapboardCommands::quitAsksAboutACitationBeingTyped_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Quit") << true;
}

void TestScrapboardCommands::quitAsksAboutACitationBeingTyped() {
    QFETCH(bool, quit);
    ScrapboardWindow* board = openBoard(QStringLiteral("typed.lscr"), {{"Jn 1:1", "a"}});
    ScriptureListbox* list = board->Scriptures();
    ScrapboardFixture::activate(board);
    QVERIFY(ScrapboardFixture::typeCitation(list, 0, QStringLiteral("John 1:1")));
    f.answers << quit;
    QVERIFY(f.choose("FileQuit"));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("There are unsaved changes.")});
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Quit"));
    QCOMPARE(board->isVisible(), !quit);
    if (!quit) {
        QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"John 1:1", "a"}}));
        QVERIFY(board->isDirty());
    }
}

QTEST_MAIN(TestScrapboardCommands)
#include "tst_scrapboardcommands.moc"
