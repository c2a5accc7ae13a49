#include "../core/Script.h"
#include "ScrapboardFixture.h"

#include "platform/BackgroundWork.h"
#include "platform/FileAccess.h"
#include "platform/MenuItems.h"
#include "platform/Seams.h"
#include "preferences_window/PreferencesWindow.h"
#include "tests/platform/ShownProgress.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

QByteArray line(const QString& citation, const QString& text) {
    return Scrap(citation, text).encode().toLatin1() + "\n";
}

QByteArray lines(const Pairs& scraps) {
    QByteArray bytes;
    for (const auto& [citation, text] : scraps)
        bytes += line(citation, text);
    return bytes;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What may befall a board's file behind its back: nothing (""), "deleted" or "renamed away".
void loseFile(const QString& path, const QString& fate) {
    if (fate == QStringLiteral("deleted"))
        QVERIFY(QFile::remove(path));
    else if (fate == QStringLiteral("renamed away"))
        QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
}

void addFateRows() {
    QTest::addColumn<QString>("fate");
    QTest::newRow("file in place") << QString();
    QTest::newRow("bound file deleted") << QStringLiteral("deleted");
    QTest::newRow("bound file renamed away") << QStringLiteral("renamed away");
}

// A file read slowly, or not at all: it gives its bytes a few at a time, each read waiting until
// the test opens the gate, as a slow disk or network would; or it runs out of memory.
class SlowSource : public FileAccess::Source {
public:
    SlowSource(QByteArray bytes, const std::atomic<bool>* gate, bool outOfMemory = false)
        : m_bytes(std::move(bytes)), m_gate(gate), m_outOfMemory(outOfMemory) {}
    bool open() override { return true; }
    qint64 size() const override { return m_bytes.size(); }
    qint64 read(char* data, qint64 maxSize) override {
        if (m_outOfMemory)
            throw std::bad_alloc();
        while (m_gate && !*m_gate)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const qint64 count = std::min<qint64>({maxSize, 16, m_bytes.size() - m_at});
        memcpy(data, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    QString errorString() const override { return {}; }

private:
    QByteArray m_bytes;
    const std::atomic<bool>* m_gate;
    bool m_outOfMemory;
    qint64 m_at = 0;
};

class EndlessSource : public FileAccess::Source {
public:
    bool open() override { return true; }
    qint64 size() const override { return 0; }
    qint64 read(char* data, qint64 maxSize) override {
        memset(data, 'A', size_t(maxSize));
        return maxSize;
    }
    QString errorString() const override { return {}; }
};

// Chooses a menu item the way assistive technology does: through the press action of the item's
// accessible interface in its menu, which triggers the item directly, past the key and click
// handling. False when the item is not found there.
bool pressAsAssistiveTechnology(QAction* item) {
    for (QObject* holder : item->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        QAccessibleInterface* menuFace =
            menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
        for (int i = 0; menuFace && i < menuFace->childCount(); ++i) {
            QAccessibleInterface* entry = menuFace->child(i);
            if (entry && entry->object() == item && entry->actionInterface()) {
                entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return true;
            }
        }
    }
    return false;
}

} // namespace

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
    void fileShapesSaveByteForByte_data();
    void fileShapesSaveByteForByte();
    void openingAnOpenFileShowsItsWindow_data() { addFateRows(); }
    void openingAnOpenFileShowsItsWindow();
    void saveAsOntoAFileOpenElsewhereIsRefused_data() { addFateRows(); }
    void saveAsOntoAFileOpenElsewhereIsRefused();
    void saveThroughALinkOntoAFileOpenElsewhereIsRefused();
    void fileThatKeepsStreamingOpensNoBoard();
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
    void fileDialogsStartInTheFrontBoardsFolder();
    void readThatFailsChangesNothing_data();
    void readThatFailsChangesNothing();
    void cancelledReadChangesNothing_data();
    void cancelledReadChangesNothing();
    void commandDuringWorkWaitsForIt_data();
    void commandDuringWorkWaitsForIt();
    void workUsesWhatStoodAtItsStart_data();
    void workUsesWhatStoodAtItsStart();
    void assistiveCommandObeysAModalDialog_data();
    void assistiveCommandObeysAModalDialog();
    void quitAsksAboutACitationBeingTyped_data();
    void quitAsksAboutACitationBeingTyped();

private:
    ScrapboardFixture f;
    ScrapboardWindow* openBoard(const QString& name, const Pairs& scraps);
};

ScrapboardWindow* TestScrapboardCommands::openBoard(const QString& name, const Pairs& scraps) {
    const QString file = f.path(name);
    f.writeScraps(file, scraps);
    // As File > Open does once the file passed its checks: read, then handed to the window.
    ScriptureListDocument doc;
    if (!ScrapboardWindow::readFile(file, doc))
        return nullptr;
    auto* board = new ScrapboardWindow(doc);
    board->show();
    return ScrapboardFixture::watched(board);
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
    QVERIFY(f.choose(MenuItems::FileNewScrapWindow));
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
    ScriptureListDocument doc;
    QVERIFY_THROWS_EXCEPTION(ScrapsFileError,
                             ScrapboardWindow::readFile(f.path("missing.lscr"), doc));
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
    f.app->openAction(file);
    QVERIFY(f.alerts.isEmpty());
    auto* board = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(board);
    QCOMPARE(ScrapboardFixture::rows(board), scraps);
    QCOMPARE(ScrapboardFixture::selectedRows(board->Scriptures()), QList<int>{0});
    QCOMPARE(ScrapboardFixture::previewOf(board), verse + QStringLiteral(" (John 0)\n\n"));
}

// Files the program did not write, or wrote and something else damaged: what the user did not
// change is written back as it was, byte for byte; a file with nothing of a board in it never
// opens as one.
void TestScrapboardCommands::fileShapesSaveByteForByte_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("saved"); // empty: the file is refused
    const QByteArray damaged = line("A", "a") + "a damaged line\r\n\r\n" + line("B", "b") + "YWJj";
    QTest::newRow("text file named .lscr")
        << QByteArray("For God so loved the world,\nthat he gave his only begotten Son\n")
        << "edit 0" << QByteArray();
    QTest::newRow("damaged board, a scrap edited")
        << damaged << "edit 0"
        << line("Edited", "a") + "a damaged line\r\n\r\n" + line("B", "b") + "YWJj\n";
    QTest::newRow("damaged board, a damaged row edited")
        << damaged << "edit 1" << line("A", "a") + line("Edited", "") + line("B", "b") + "YWJj\n";
    QTest::newRow("damaged board, a damaged row deleted")
        << damaged << "delete 1" << line("A", "a") + line("B", "b") + "YWJj\n";
    QTest::newRow("damaged board, sorted by citation")
        << damaged << "sort"
        << "a damaged line\r\n\r\nYWJj\n" + line("A", "a") + line("B", "b");
    QTest::newRow("damaged board, rows dragged")
        << damaged << "drag 1 3"
        << line("A", "a") + line("B", "b") + "a damaged line\r\n\r\nYWJj\n";
    QTest::newRow("empty file") << QByteArray() << "add" << line("C", "c");
    QTest::newRow("CR only") << QByteArray("\r\r\r") << "add" << line("C", "c");
    // A scrap line whose bytes inside are not UTF-8 shows replacement characters; only an edit
    // of its row writes them.
    const QByteArray notUtf8 =
        (QByteArray("A \xff").toBase64() + '\0' + QByteArray("t\xffx").toBase64()).toBase64();
    QTest::newRow("not UTF-8 inside, sorted by citation")
        << line("B", "b") + notUtf8 + "\n"
        << "sort" << notUtf8 + "\n" + line("B", "b");
    QTest::newRow("not UTF-8 inside, its row edited")
        << line("B", "b") + notUtf8 + "\n"
        << "edit 1" << line("B", "b") + line("Edited", "t\uFFFDx");
}

void TestScrapboardCommands::fileShapesSaveByteForByte() {
    QFETCH(QByteArray, file);
    QFETCH(QString, action);
    QFETCH(QByteArray, saved);
    const QString path = f.path(QStringLiteral("shape.lscr"));
    writeFile(path, file);
    f.app->openAction(path);
    if (saved.isEmpty()) {
        QCOMPARE(f.alerts.size(), 1);
        QCOMPARE(f.alerts.first().message, QStringLiteral("Unable to open file."));
        QCOMPARE(f.alerts.first().explanation,
                 QDir::toNativeSeparators(path) +
                     QStringLiteral("\nIt is not a scrapboard document."));
        QVERIFY(f.app->windows().all().isEmpty());
        QCOMPARE(readFile(path), file);
        return;
    }
    QVERIFY(f.alerts.isEmpty());
    auto* board = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(board);
    ScriptureListbox* list = board->Scriptures();
    const QStringList words = action.split(u' ');
    if (words[0] == "edit") {
        ScrapboardFixture::editCell(list, words[1].toInt(), QStringLiteral("Edited"));
    } else if (words[0] == "delete") {
        ScrapboardFixture::select(list, {words[1].toInt()});
        f.answers << true;
        QVERIFY(f.choose(MenuItems::EditClear));
    } else if (words[0] == "sort") {
        ScrapboardFixture::clickHeading(list, 0);
    } else if (words[0] == "drag") {
        ScrapboardFixture::select(list, {words[1].toInt(), words[2].toInt()});
        const QRect last = list->visualRect(list->model()->index(list->rowCount() - 1, 0));
        QVERIFY(ScrapboardFixture::dropRows(list, last.bottomLeft() + QPoint(5, 3)));
    } else {
        board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    }
    QVERIFY(board->isDirty());
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(readFile(path), saved);
}

// One window per file, whatever name the file is given by, and also once the file is gone:
// the board is still the one of that name.
void TestScrapboardCommands::openingAnOpenFileShowsItsWindow() {
    QFETCH(QString, fate);
    const QString first = f.path(QStringLiteral("first.lscr"));
    f.writeScraps(first, {{"A", "a"}});
    f.app->openAction(first);
    auto* board = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(board);
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    const QString second = f.path(QStringLiteral("second.lscr"));
    f.writeScraps(second, {{"C", "c"}});
    f.app->openAction(second);
    QVERIFY(f.app->windows().at(0) != board);

    QStringList names = {first, f.path(QStringLiteral("./first.lscr"))};
#ifdef Q_OS_UNIX
    const QString link = f.path(QStringLiteral("link.lscr"));
    QVERIFY(QFile::link(first, link));
    const QString folderLink = f.path(QStringLiteral("folder link"));
    QVERIFY(QFile::link(f.dir->path(), folderLink));
    names << link << folderLink + QStringLiteral("/first.lscr");
#endif
    loseFile(first, fate);
    for (const QString& name : names) {
        f.app->openAction(second);
        f.app->openAction(name);
        QCOMPARE(f.app->windows().count(), 2);
        QCOMPARE(f.app->windows().at(0), board);
        // The window is brought forward as it is, with its unsaved change.
        QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    }
    QVERIFY(f.alerts.isEmpty());

    // Once the window is closed, the file opens in a new one, if it is there.
    f.answers << true; // "Close" without saving
    const QPointer<ScrapboardWindow> closed = board;
    board->close();
    f.alerts.clear();
    f.app->openAction(first);
    if (!fate.isEmpty()) {
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open file.")});
        const auto boards = f.windowsOf<ScrapboardWindow>();
        QCOMPARE(
            std::count_if(boards.begin(), boards.end(), [](auto* b) { return b->isVisible(); }), 1);
        return;
    }
    auto* again = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(again && again != closed);
    QCOMPARE(ScrapboardFixture::rows(again), (Pairs{{"A", "a"}}));
}

// Saving one board onto the file of another would leave two windows bound to one file, also
// when that file is gone for now: both would save there.
void TestScrapboardCommands::saveAsOntoAFileOpenElsewhereIsRefused() {
    QFETCH(QString, fate);
    ScrapboardWindow* other = openBoard(QStringLiteral("other.lscr"), {{"A", "a"}});
    loseFile(f.path(QStringLiteral("other.lscr")), fate);
    const QByteArray before = readFile(f.path(QStringLiteral("other.lscr")));
    ScrapboardWindow* board = f.boardWith({{"New", "new"}});
    QStringList names = {f.path(QStringLiteral("other"))};
#ifdef Q_OS_UNIX
    const QString folderLink = f.path(QStringLiteral("folder link"));
    QVERIFY(QFile::link(f.dir->path(), folderLink));
    const QString fileLink = f.path(QStringLiteral("link.lscr"));
    QVERIFY(QFile::link(f.path(QStringLiteral("other.lscr")), fileLink));
    names << folderLink + QStringLiteral("/other.lscr") << fileLink;
#endif
    for (const QString& name : names) {
        f.alerts.clear();
        f.fileAnswers << name;
        QVERIFY(f.choose(MenuItems::FileSaveAs));
        // Refused before any question about replacing the file.
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
        QCOMPARE(f.alerts.first().explanation,
                 QStringLiteral("\u201Cother.lscr\u201D is open in another scrapboard. Close it "
                                "there first."));
        QCOMPARE(readFile(f.path(QStringLiteral("other.lscr"))), before);
        QVERIFY(!board->document().hasFolderItem());
        QVERIFY(board->isDirty());
        QVERIFY(other->isVisible());
    }
}

// A board whose file was replaced by a link to the file of another board: Save would write
// there, and the other board's next save back over it.
void TestScrapboardCommands::saveThroughALinkOntoAFileOpenElsewhereIsRefused() {
#ifndef Q_OS_UNIX
    QSKIP("no symbolic links here");
#else
    ScrapboardWindow* board = openBoard(QStringLiteral("x.lscr"), {{"X", "x"}});
    ScrapboardWindow* other = openBoard(QStringLiteral("other.lscr"), {{"A", "a"}});
    const QString held = f.path(QStringLiteral("other.lscr"));
    const QByteArray before = readFile(held);
    QVERIFY(QFile::remove(f.path(QStringLiteral("x.lscr"))));
    QVERIFY(QFile::link(held, f.path(QStringLiteral("x.lscr"))));
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    AppFixture::activate(board);
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    QCOMPARE(f.alerts.first().explanation,
             QStringLiteral("\u201Cother.lscr\u201D is open in another scrapboard. Close it there "
                            "first."));
    QCOMPARE(readFile(held), before);
    QVERIFY(board->isDirty());
    QVERIFY(other->isVisible());
#endif
}

// A file that keeps streaming past the size it reported is given up, with the reason.
void TestScrapboardCommands::fileThatKeepsStreamingOpensNoBoard() {
    const QString path = f.path(QStringLiteral("stream.lscr"));
    Seams::setSourceFactory([](const QString&) { return std::make_unique<EndlessSource>(); });
    f.app->openAction(path);
    Seams::setSourceFactory({});
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open file.")});
    QCOMPARE(f.alerts.first().explanation,
             QDir::toNativeSeparators(path) + "\n" + FileAccess::pastBoundReason(0));
    QVERIFY(f.app->windows().all().isEmpty());
}

// The file the save dialog returns, and the file that is written.
void TestScrapboardCommands::firstSaveAsksForAFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("title");
    QTest::newRow("Save, name with extension") << QString(MenuItems::FileSave) << "notes.lscr"
                                               << "notes.lscr"
                                               << "notes";
    QTest::newRow("Save, name without extension") << QString(MenuItems::FileSave) << "notes"
                                                  << "notes.lscr"
                                                  << "notes";
    QTest::newRow("Save As, other extension") << QString(MenuItems::FileSaveAs) << "notes.txt"
                                              << "notes.txt.lscr"
                                              << "notes.txt";
    QTest::newRow("Save As, full stop inside") << QString(MenuItems::FileSaveAs) << "Romans 8.28"
                                               << "Romans 8.28.lscr"
                                               << "Romans 8.28";
    QTest::newRow("Save As, extension in capitals")
        << QString(MenuItems::FileSaveAs) << "NOTES.LSCR"
        << "NOTES.LSCR"
        << "NOTES";
    QTest::newRow("Save As, trailing full stop") << QString(MenuItems::FileSaveAs) << "notes."
                                                 << "notes.lscr"
                                                 << "notes";
    QTest::newRow("Save As, extension doubled")
        << QString(MenuItems::FileSaveAs) << "notes.lscr.lscr"
        << "notes.lscr.lscr"
        << "notes.lscr";
    QTest::newRow("Save As, leading full stop") << QString(MenuItems::FileSaveAs) << ".notes"
                                                << ".notes.lscr"
                                                << ".notes";
    QTest::newRow("Save As, only full stops") << QString(MenuItems::FileSaveAs) << "..lscr"
                                              << "..lscr"
                                              << ".";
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

    // What was written opens again through File > Open, under the same title. (Another window
    // keeps the application running once the board is closed.)
    // (The closed board may be deleted meanwhile, and the new one made at its address.)
    f.newBoard(2);
    const QPointer<ScrapboardWindow> closed = board;
    board->close();
    f.fileAnswers << f.path(written);
    QVERIFY(f.choose(MenuItems::FileOpen));
    QVERIFY(f.alerts.isEmpty());
    auto* reopened = qobject_cast<ScrapboardWindow*>(f.app->windows().at(0));
    QVERIFY(reopened && reopened != closed);
    QVERIFY(reopened->isVisible());
    QCOMPARE(reopened->plainTitle(), title);
    QCOMPARE(ScrapboardFixture::rows(reopened), scraps);
}

void TestScrapboardCommands::laterSavesWriteWithoutAsking() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    f.fileAnswers << f.path(QStringLiteral("board.lscr"));
    QVERIFY(f.choose(MenuItems::FileSave));
    f.app->runMenuEnabling();
    QVERIFY(!f.item(MenuItems::FileSave)->isEnabled());
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.app->runMenuEnabling();
    QVERIFY(f.item(MenuItems::FileSave)->isEnabled());
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(f.dialogs.size(), 1);
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("board.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(!board->isDirty());
}

void TestScrapboardCommands::saveAsCancelledChangesNothing() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    QVERIFY(f.choose(MenuItems::FileSave)); // still untitled: asks again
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
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    QCOMPARE(f.dialogs.first().proposedName, QStringLiteral("Untitled.lscr"));
    QCOMPARE(board->plainTitle(), QStringLiteral("second"));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("first.lscr"))),
             (Pairs{{"A", "a"}}));
    board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("second.lscr"))),
             (Pairs{{"A", "a"}, {"B", "b"}, {"C", "c"}}));
}

void TestScrapboardCommands::failedSaveKeepsTheChanges_data() {
    QTest::addColumn<QString>("chosen");
    QTest::newRow("folder that does not exist") << "no such folder/notes.lscr";
    QTest::newRow("name of a folder") << "taken.lscr";
    // Names that Open would refuse, and that would title the window with nothing.
    QTest::newRow("only the extension") << ".lscr";
    QTest::newRow("only blanks before the extension") << "  .lscr";
    QTest::newRow("a folder, no name") << "taken.lscr/";
}

void TestScrapboardCommands::failedSaveKeepsTheChanges() {
    QFETCH(QString, chosen);
    QVERIFY(QDir(f.dir->path()).mkdir(QStringLiteral("taken.lscr")));
    ScrapboardWindow* board = f.boardWith({{"A", "a"}});
    f.fileAnswers << f.path(chosen);
    QVERIFY(f.choose(MenuItems::FileSave));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    // The file, then the system's reason.
    const QString named = QDir::toNativeSeparators(f.path(chosen)) + QStringLiteral("\n");
    QVERIFY(f.alerts.first().explanation.startsWith(named));
    QVERIFY(f.alerts.first().explanation.size() > named.size());
    QVERIFY(board->isDirty());
    QVERIFY(board->isWindowModified());
    QCOMPARE(board->plainTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(!board->document().hasFolderItem());
    QVERIFY(f.exitCodes.isEmpty());         // an expected failure, not a fatal one
    QVERIFY(f.choose(MenuItems::FileSave)); // so Save still asks where to save
    QCOMPARE(f.dialogs.size(), 2);
}

void TestScrapboardCommands::failedSaveAsKeepsTheOldFile() {
    ScrapboardWindow* board = openBoard(QStringLiteral("kept.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    f.fileAnswers << f.path(QStringLiteral("no such folder/moved.lscr"));
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to save file.")});
    QCOMPARE(board->plainTitle(), QStringLiteral("kept"));
    QVERIFY(board->isDirty());
    QVERIFY(f.choose(MenuItems::FileSave)); // goes to the file the title names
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
        QVERIFY(ScrapboardFixture::dropRows(list, first.topLeft() + QPoint(5, 2)));
    }
    const Pairs shown = ScrapboardFixture::rows(board);
    QCOMPARE(shown.first().first, QStringLiteral("A"));
    QVERIFY(board->isDirty());
    QVERIFY(f.choose(MenuItems::FileSave));
    QVERIFY(!board->isDirty());
    QCOMPARE(ScrapboardFixture::readScraps(f.path(QStringLiteral("order.lscr"))), shown);
    // And the close question would have asked: the board was changed by the order alone.
    board->close();
    QVERIFY(f.alerts.isEmpty());
}

// The extension is added after the dialog returns, so the dialog's own question was about
// another name: replacing a board of the final name is asked about here.
void TestScrapboardCommands::saveAsAsksBeforeReplacingTheFinalName_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("replace");
    QTest::newRow("Cancel keeps the old board") << "notes" << false;
    QTest::newRow("Replace writes over it") << "notes" << true;
    QTest::newRow("full stop inside, Cancel") << "notes.v2" << false;
    QTest::newRow("full stop inside, Replace") << "notes.v2" << true;
}

void TestScrapboardCommands::saveAsAsksBeforeReplacingTheFinalName() {
    QFETCH(QString, chosen);
    QFETCH(bool, replace);
    const QString final = chosen + QStringLiteral(".lscr");
    const QString existing = f.path(final);
    f.writeScraps(existing, {{"Old", "old"}});
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ScrapboardWindow* board = f.boardWith({{"New", "new"}});
    f.fileAnswers << f.path(chosen);
    f.answers << replace;
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(f.alerts.first().message, QStringLiteral("\u201C%1\u201D already exists.").arg(final));
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Replace"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (replace) {
        QCOMPARE(ScrapboardFixture::readScraps(existing), (Pairs{{"New", "new"}}));
        QCOMPARE(board->plainTitle(), chosen);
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
    QVERIFY(f.choose(MenuItems::FileSave));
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
    ScrapboardFixture::clickHeading(board->Scriptures(), 0); // already in order
    board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    const Pairs changed = saved + Pairs{{"C", "c"}};
    f.answers << confirm;
    QVERIFY(f.choose(MenuItems::FileRevert));
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral(
                                    "Are you sure you want to revert to the last saved version?")});
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Revert"));
    QCOMPARE(ScrapboardFixture::rows(board), confirm ? saved : changed);
    QCOMPARE(ScrapboardFixture::documentOf(board), confirm ? saved : changed);
    QCOMPARE(board->isDirty(), !confirm);
    QCOMPARE(board->plainTitle(), QStringLiteral("revert (Target)"));
    // As when the board opened: in the file's order, the first scrap selected and previewed.
    QCOMPARE(board->Scriptures()->horizontalHeader()->isSortIndicatorShown(), !confirm);
    if (confirm) {
        QCOMPARE(ScrapboardFixture::selectedRows(board->Scriptures()), QList<int>{0});
        QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (A)\n\n"));
    }
}

void TestScrapboardCommands::revertOfALostFileChangesNothing() {
    ScrapboardWindow* board = openBoard(QStringLiteral("lost.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    QVERIFY(QFile::remove(f.path(QStringLiteral("lost.lscr"))));
    f.answers << true;
    QVERIFY(f.choose(MenuItems::FileRevert));
    QCOMPARE(
        f.alertMessages(),
        (QStringList{QStringLiteral("Are you sure you want to revert to the last saved version?"),
                     QStringLiteral("Unable to open file.")}));
    // The file, then the system's reason.
    QVERIFY(f.alerts.last().explanation.startsWith(
        QDir::toNativeSeparators(f.path(QStringLiteral("lost.lscr"))) + QStringLiteral("\n")));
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
    QVERIFY(f.choose(MenuItems::FileRevert));
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
    board->close();
    QCOMPARE(f.alerts.size(), 2);
    QCOMPARE(f.alerts.last().verb, QStringLiteral("Close"));
}

// The file dialogs start where the board in front is kept: the next board is likely to be
// beside it. With an untitled board in front the system chooses.
void TestScrapboardCommands::fileDialogsStartInTheFrontBoardsFolder() {
    QVERIFY(QDir(f.dir->path()).mkdir(QStringLiteral("sermons")));
    const QString file = f.path(QStringLiteral("sermons/board.lscr"));
    f.writeScraps(file, {{"A", "a"}});
    ScrapboardWindow* board = f.open(file);
    QVERIFY(board);
    ScrapboardFixture::activate(board);
    QVERIFY(f.choose(MenuItems::FileOpen)); // each dialog cancelled
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    ScrapboardFixture::activate(f.newBoard());
    QVERIFY(f.choose(MenuItems::FileOpen));
    QVERIFY(f.choose(MenuItems::FileSaveAs));
    QStringList folders;
    for (const auto& dialog : f.dialogs)
        folders << dialog.folder;
    const QString sermons = QFileInfo(file).absolutePath();
    QCOMPARE(folders, (QStringList{sermons, sermons, QString(), QString()}));
    QCOMPARE(f.app->windows().count(), 2);
}

// Whatever goes wrong while reading, memory running out included, the user hears "Unable to
// open file." naming the file and why, and the board, and the application, go on as they were.
void TestScrapboardCommands::readThatFailsChangesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Open") << QString(MenuItems::FileOpen);
    QTest::newRow("Revert") << QString(MenuItems::FileRevert);
}

void TestScrapboardCommands::readThatFailsChangesNothing() {
    QFETCH(QString, command);
    ScrapboardWindow* board = openBoard(QStringLiteral("huge.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    const QString path = f.path(command == MenuItems::FileOpen ? "other.lscr" : "huge.lscr");
    f.writeScraps(path, {{"C", "c"}});
    Seams::setSourceFactory(
        [](const QString&) { return std::make_unique<SlowSource>(QByteArray(), nullptr, true); });
    f.answers << true;
    f.fileAnswers << path;
    QVERIFY(f.choose(command.toLatin1().constData()));
    Seams::setSourceFactory({});
    QCOMPARE(f.alertMessages().last(), QStringLiteral("Unable to open file."));
    QCOMPARE(f.alerts.last().explanation,
             QDir::toNativeSeparators(path) + QStringLiteral("\nThere is not enough memory."));
    QVERIFY(f.exitCodes.isEmpty());
    QCOMPARE(f.app->windows().count(), 1);
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QCOMPARE(ScrapboardFixture::documentOf(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
    QVERIFY(board->isVisible());
}

// A slow read shows its progress, and the user can cancel it there, by its button, by Escape, by
// Space on its button or by asking the progress window to close: nothing opens, and a cancelled
// Revert changes nothing. Meanwhile a request to close the board being reverted waits, and is made
// once the read has ended: it asks about the unsaved changes. The read is held at its first piece
// until the user has acted.
void TestScrapboardCommands::cancelledReadChangesNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("how");
    QTest::newRow("Open, Cancel") << QString(MenuItems::FileOpen) << "Cancel";
    QTest::newRow("Open, Escape") << QString(MenuItems::FileOpen) << "Escape";
    QTest::newRow("Open, Space on Cancel") << QString(MenuItems::FileOpen) << "Space";
    QTest::newRow("Open, close request") << QString(MenuItems::FileOpen) << "close";
    QTest::newRow("Revert, Cancel") << QString(MenuItems::FileRevert) << "Cancel";
    QTest::newRow("Revert, the board asked to close, then Cancel")
        << QString(MenuItems::FileRevert) << "close the board";
}

void TestScrapboardCommands::cancelledReadChangesNothing() {
    QFETCH(QString, command);
    QFETCH(QString, how);
    ScrapboardWindow* board = openBoard(QStringLiteral("board.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    ScrapboardFixture::activate(board);
    const QString path = f.path(command == MenuItems::FileOpen ? "other.lscr" : "board.lscr");
    f.writeScraps(path, {{"C", "c"}});
    const QByteArray bytes = readFile(path);
    std::atomic<bool> gate = false;
    Seams::setSourceFactory(
        [&](const QString&) { return std::make_unique<SlowSource>(bytes, &gate); });
    // What the user does once the progress window shows, from inside the wait.
    QString shown;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        QWidget* progress = shownProgress();
        // Space goes to Cancel once the window has the keys, and Cancel has them there.
        if (!progress || (how == QLatin1String("Space") &&
                          QApplication::focusWidget() !=
                              progress->findChild<QPushButton*>(QStringLiteral("CancelButton"))))
            return;
        user.stop();
        // The read goes on once the user has acted, also where a check below fails.
        const auto release = qScopeGuard([&] { gate = true; });
        shown = progress->findChild<QLabel*>()->text();
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("CancelButton"));
        if (how == QLatin1String("Escape")) {
            QTest::keyClick(progress, Qt::Key_Escape);
        } else if (how == QLatin1String("Space")) {
            QTest::keyClick(cancel, Qt::Key_Space);
        } else if (how == QLatin1String("close")) {
            progress->windowHandle()->close();
        } else {
            if (how == QLatin1String("close the board"))
                board->windowHandle()->close();
            QPoint at;
            QWidget* w = ScrapboardFixture::reach(cancel, cancel->rect().center(), &at);
            QCOMPARE(w, cancel);
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
        }
        QVERIFY(!cancel->isEnabled());
    });
    user.start(10);
    f.answers << true;
    if (how == QLatin1String("close the board"))
        f.answers << false; // the board stays open
    f.fileAnswers << path;
    QVERIFY(f.choose(command.toLatin1().constData()));
    Seams::setSourceFactory({});
    QVERIFY(gate);
    QCOMPARE(shown, (command == MenuItems::FileOpen ? QStringLiteral("Opening")
                                                    : QStringLiteral("Reading")) +
                        QStringLiteral(" \u201C%1\u201D\u2026").arg(QFileInfo(path).fileName()));
    QVERIFY(!shownProgress());
    QCOMPARE(f.alerts.size(), command == MenuItems::FileRevert ? 1 : 0); // the Revert question
    if (how == QLatin1String("close the board")) {
        QTRY_COMPARE(f.alerts.size(), 2);
        QCOMPARE(f.alerts.last().message, QStringLiteral("There are unsaved changes."));
    }
    QCOMPARE(f.app->windows().all(), QList<QWidget*>{board});
    QVERIFY(board->isVisible());
    QCOMPARE(ScrapboardFixture::rows(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QCOMPARE(ScrapboardFixture::documentOf(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(board->isDirty());
}

// Quit, Delete, Clear All and a request to close the board arriving while a board's Save or
// Sort runs in the background, as a menu item, from assistive technology, as a key or from the
// window manager: nothing happens to the board while the work uses it, and the command runs once
// the work is over, with its question. Nothing is lost: a row deleted after a save is gone from
// the window and the board is changed. Commands sent one after another act so: Select All, then
// Delete or Copy, takes every row.
void TestScrapboardCommands::commandDuringWorkWaitsForIt_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("how");
    const QString close = QStringLiteral("close request");
    for (const char* work : {"Save", "Sort"}) {
        for (const QLatin1String command :
             {MenuItems::FileQuit, MenuItems::EditClear, MenuItems::EditClearAll}) {
            QStringList ways = {"menu item", "assistive technology"};
            if (command != MenuItems::EditClear) // Delete has no key
                ways << "key";
            for (const QString& how : ways)
                QTest::addRow("%s, %s by %s", work, command.data(), qPrintable(how))
                    << QString(work) << QStringList{command} << how;
        }
        QTest::addRow("%s, a close request from the window manager", work)
            << QString(work) << QStringList{close} << "window manager";
    }
    for (const QLatin1String then : {MenuItems::EditClear, MenuItems::EditCopy})
        for (const char* how : {"menu item", "assistive technology"})
            QTest::addRow("Save, Select All then %s by %s", then.data(), how)
                << "Save" << QStringList{MenuItems::EditSelectAll, then} << QString(how);
}

void TestScrapboardCommands::commandDuringWorkWaitsForIt() {
    QFETCH(QString, work);
    QFETCH(QStringList, commands);
    QFETCH(QString, how);
    QPointer<ScrapboardWindow> board =
        openBoard(QStringLiteral("held.lscr"), {{"B", "b"}, {"A", "a"}});
    board->addScrap(QStringLiteral("C"), QStringLiteral("c"));
    ScrapboardFixture::activate(board);
    ScriptureListbox* list = board->Scriptures();
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    list->setRowSelected(0, true);
    QGuiApplication::clipboard()->clear();
    std::atomic<bool> gate = false;
    Seams::setWorkGate([&](const QString&) {
        for (int waited = 0; !gate && waited < 20000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const auto ungate = qScopeGuard([] { Seams::setWorkGate({}); });
    Pairs during;
    int alertsDuring = -1;
    int sent = 0;
    Script user([&] {
        // Once the progress window shows, as a user meets it, and it has the keys.
        if (!shownProgress() || !shownProgress()->isActiveWindow())
            return false;
        for (const QString& command : commands) {
            f.app->runMenuEnabling();
            if (how == QLatin1String("window manager")) {
                // As the window manager asks: Qt hands it to the window as the desktop's own.
                board->windowHandle()->close();
                ++sent;
                continue;
            }
            QAction* item = f.item(command);
            if (how == QLatin1String("key"))
                QTest::keySequence(QApplication::focusWidget(), item->shortcut());
            else if (how == QLatin1String("assistive technology") &&
                     !pressAsAssistiveTechnology(item))
                continue;
            else if (how == QLatin1String("menu item"))
                item->trigger();
            ++sent;
        }
        // Nothing reached the board while its work runs.
        QApplication::processEvents();
        during = ScrapboardFixture::documentOf(board);
        alertsDuring = int(f.alerts.size());
        gate = true;
        return true;
    });
    f.answers << true; // the command's question, when it asks one
    const Pairs before = ScrapboardFixture::documentOf(board);
    if (work == QLatin1String("Save")) {
        QVERIFY(f.choose(MenuItems::FileSave));
    } else {
        QHeaderView* header = list->horizontalHeader();
        QPoint at;
        QWidget* w = ScrapboardFixture::reach(
            header->viewport(),
            QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2), &at);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    QCOMPARE(sent, commands.size());
    QCOMPARE(alertsDuring, 0);
    QCOMPARE(during, before);
    QVERIFY(board);
    const Pairs done =
        work == QLatin1String("Save") ? before : Pairs{{"A", "a"}, {"B", "b"}, {"C", "c"}};
    if (work == QLatin1String("Save"))
        QCOMPARE(readFile(f.path(QStringLiteral("held.lscr"))), lines(before));
    // A saved board has nothing to ask about; a sorted one has.
    const QStringList unsavedQuestion =
        work == QLatin1String("Save") ? QStringList()
                                      : QStringList{QStringLiteral("There are unsaved changes.")};
    if (commands.last() == MenuItems::FileQuit) {
        QTRY_COMPARE(f.exitCodes, QList<int>{0});
        QCOMPARE(f.alertMessages(), unsavedQuestion);
        return;
    }
    if (how == QLatin1String("window manager")) {
        QTRY_VERIFY(!board);
        QCOMPARE(f.alertMessages(), unsavedQuestion);
        return;
    }
    if (commands.last() == MenuItems::EditCopy) {
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, f.copyFrom(list, true));
        QVERIFY(f.alerts.isEmpty());
        return;
    }
    QTRY_COMPARE(f.alerts.size(), 1);
    QTRY_VERIFY(board->isDirty());
    // Delete takes the scrap that was selected, wherever the sort put it; after Select All, all.
    Pairs expected = done;
    if (commands == QStringList{MenuItems::EditClear})
        expected.removeOne({QStringLiteral("B"), QStringLiteral("b")});
    else
        expected.clear();
    QCOMPARE(ScrapboardFixture::documentOf(board), expected);
    QCOMPARE(ScrapboardFixture::rows(board), expected);
    QVERIFY(f.exitCodes.isEmpty());
}

// A Copy in the background makes the text with the citations placed and styled as the pop-ups
// said when it began: one changed while it runs changes only the preview.
void TestScrapboardCommands::workUsesWhatStoodAtItsStart_data() {
    QTest::addColumn<QString>("popup"); // changed while the work is held
    QTest::newRow("style") << "StylePopup";
    QTest::newRow("place") << "LocationPopup";
}

void TestScrapboardCommands::workUsesWhatStoodAtItsStart() {
    QFETCH(QString, popup);
    ScrapboardWindow* board = openBoard(QStringLiteral("start.lscr"), {{"B", "b"}, {"A", "a"}});
    ScrapboardFixture::activate(board);
    ScriptureListbox* list = board->Scriptures();
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    std::atomic<bool> gate = false;
    Seams::setWorkGate([&](const QString&) {
        for (int waited = 0; !gate && waited < 20000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const auto ungate = qScopeGuard([] { Seams::setWorkGate({}); });
    Script user([&] {
        if (!BackgroundWork::running())
            return false;
        board->findChild<QComboBox*>(popup)->setCurrentIndex(1);
        gate = true;
        return true;
    });
    QVERIFY(f.choose(MenuItems::EditSelectAll));
    QGuiApplication::clipboard()->clear();
    QVERIFY(f.choose(MenuItems::EditCopy));
    QVERIFY(gate);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("b (B)\n\na (A)\n\n"));
    QVERIFY(ScrapboardFixture::previewOf(board) != QStringLiteral("b (B)\n\na (A)\n\n"));
}

// With Preferences open, a command that assistive technology sends to a menu item is refused,
// as a key or a click would be: no window, question or action comes over the modal dialog.
void TestScrapboardCommands::assistiveCommandObeysAModalDialog_data() {
    QTest::addColumn<QString>("command");
    for (const QLatin1String command :
         {MenuItems::FileNewScrapWindow, MenuItems::FileQuit, MenuItems::FileSaveAs,
          MenuItems::EditClearAll, MenuItems::ScrapMakeTarget, MenuItems::HelpAboutLectoria,
          MenuItems::HelpLectoriaHelp})
        QTest::newRow(command.data()) << QString(command);
}

void TestScrapboardCommands::assistiveCommandObeysAModalDialog() {
    QFETCH(QString, command);
    ScrapboardWindow* board = openBoard(QStringLiteral("modal.lscr"), {{"A", "a"}});
    board->addScrap(QStringLiteral("B"), QStringLiteral("b"));
    ScrapboardFixture::activate(board);
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    QList<QWidget*> during;
    bool pressed = false;
    Script user([&] {
        auto* preferences = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!preferences || !preferences->isVisible())
            return false;
        f.app->runMenuEnabling();
        pressed = pressAsAssistiveTechnology(f.item(command));
        QApplication::processEvents();
        during = QApplication::topLevelWidgets();
        during.removeOne(preferences);
        preferences->reject();
        return true;
    });
    f.answers << true << true;
    f.fileAnswers << f.path(QStringLiteral("elsewhere.lscr"));
    QVERIFY(f.choose(MenuItems::FilePreferences));
    QVERIFY(pressed);
    QApplication::processEvents();
    QCOMPARE(during.size(), before.size());
    QVERIFY(f.alerts.isEmpty());
    QVERIFY(f.dialogs.isEmpty());
    QVERIFY(f.exitCodes.isEmpty());
    QCOMPARE(ScrapboardFixture::documentOf(board), (Pairs{{"A", "a"}, {"B", "b"}}));
    QVERIFY(!board->isTarget());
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
    QVERIFY(f.choose(MenuItems::FileQuit));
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
