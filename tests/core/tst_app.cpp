/*
 * Tests of the application as its menu commands drive it: window numbering, opening scrapboard
 * documents and refusing what cannot be opened, paths handed over at launch, routing of a command
 * through control, window and application handlers, menu enabling, the target scrapboard, quitting
 * and closing, the About and help windows, the web-site command, keys of disabled items, and
 * errors that escape a handler. Each test queues on the fixture AppFixture what a user would
 * answer (fileAnswers, answers, browserOpens) before a command runs through f.choose, then checks
 * what the fixture recorded: alerts, fileFilters, openedUrls and exitCodes. QTest calls init
 * before and cleanup after every test function and every data row, so each runs between its own
 * start and stop of the fixture.
 */
#include "AppFixture.h"
#include "FakeLauncher.h"
#include "FifoWithRescue.h"

#include "converter_window/LectoriaWindow.h"
#include "core/KwDialogs.h"
#include "help_about/AboutWindow.h"
#include "help_about/Guidepost.h"
#include "platform/ControlHooks.h"
#include "platform/FileAccess.h"
#include "platform/MenuItems.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <cerrno>

// QTest runs each private slot as a test, in the order declared; a slot ending in _data supplies
// the rows for the test of the same name, and QFETCH reads one row's columns.
class TestApp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void windowsAreNumberedOnTheirOwn();
    void openingADocumentTakesNoNumber();
    void openFailureIsReportedOnce_data();
    void openFailureIsReportedOnce();
    void openDialogCancelDoesNothing();
    void openRefusesWhatIsNoRegularFile_data();
    void openRefusesWhatIsNoRegularFile();
    void launchPaths_data();
    void launchPaths();
    void commandRouting_data();
    void commandRouting();
    void closeWithoutHandlerUsesTheCloseRequest();
    void enablingFollowsState();
    void targetMovesTheMark();
    void closingTheTargetClearsIt();
    void quitQuestion_data();
    void quitQuestion();
    void closeAllClosesBackToFront();
    void aboutIsOneWindow();
    void helpWindowHidesOnClose();
    void helpCommandOpensWebSite_data();
    void helpCommandOpensWebSite();
    void goToWaitsForTheLauncher_data();
    void goToWaitsForTheLauncher();
    void disabledItemKeyDoesNothing_data();
    void disabledItemKeyDoesNothing();
    void escapedErrorIsFatal();
    void lastMainWindowClosingQuits();

private:
    // Runs a menu command through its shared item, as a click would; fails when it is disabled.
    void choose(const QString& name) { QVERIFY2(f.choose(name), qPrintable(name)); }

    // Sorted, so that a comparison does not depend on the order windowsOf lists the boards: two
    // boards opened as Psalms then Proverbs compare as {"Proverbs", "Psalms"}.
    QStringList boardTitles() const {
        QStringList titles;
        for (auto* w : f.windowsOf<ScrapboardWindow>())
            titles << w->plainTitle();
        titles.sort();
        return titles;
    }

    // Shared by every test; init and cleanup start and stop it around each one.
    AppFixture f;
};

// Converter windows keep a count apart from scrapboards: the board opened between the two
// converters takes "Untitled 1" and the converters are still 1 and 2.
void TestApp::windowsAreNumberedOnTheirOwn() {
    QVERIFY(f.choose(MenuItems::FileNewLectoriaWindow));
    QVERIFY(f.choose(MenuItems::FileNewScrapWindow));
    QVERIFY(f.choose(MenuItems::FileNewLectoriaWindow));
    QStringList titles;
    for (auto* w : f.windowsOf<LectoriaWindow>())
        titles << w->windowTitle();
    titles.sort();
    QCOMPARE(titles, (QStringList{"Lectoria 1", "Lectoria 2"}));
    // The test relies on windowsOf listing the newest window first: last() here is the one opened
    // first, and after the close first() is the one just opened.
    auto* first = f.windowsOf<LectoriaWindow>().last();
    first->close();
    // Numbers are not given back: with "Lectoria 1" closed and "Lectoria 2" open, the next window
    // is 3, not 1.
    QVERIFY(f.choose(MenuItems::FileNewLectoriaWindow));
    QCOMPARE(f.windowsOf<LectoriaWindow>().first()->windowTitle(), QStringLiteral("Lectoria 3"));
    QCOMPARE(f.windowsOf<ScrapboardWindow>().first()->plainTitle(), QStringLiteral("Untitled 1"));
}

void TestApp::openingADocumentTakesNoNumber() {
    // A name with two dots, so the title is seen to drop only the last suffix: "Sermon
    // notes.v2.lscr" becomes "Sermon notes.v2".
    const QString path = f.dir->filePath(QStringLiteral("Sermon notes.v2.lscr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The queued path is what the fixture's file dialog answers for the Open command.
    f.fileAnswers << path;
    QVERIFY(f.choose(MenuItems::FileOpen));
    // The dialog offers exactly one filter, for scrapboard documents.
    QCOMPARE(f.fileFilters, QStringList{QStringLiteral("Scraps (*.lscr)")});
    QCOMPARE(f.windowsOf<ScrapboardWindow>().size(), 1);
    QCOMPARE(f.windowsOf<ScrapboardWindow>().first()->plainTitle(),
             QStringLiteral("Sermon notes.v2"));
    // A document opened by name takes no number, so the first new board is still "Untitled 1".
    QVERIFY(f.choose(MenuItems::FileNewScrapWindow));
    QCOMPARE(f.windowsOf<ScrapboardWindow>().first()->plainTitle(), QStringLiteral("Untitled 1"));
    QVERIFY(f.alerts.isEmpty());
}

void TestApp::openFailureIsReportedOnce_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The expected reasons come from FileAccess::systemReason for the errno, so the test does not
    // spell out the platform's own wording.
    QTest::newRow("missing file") << "nowhere.lscr" << FileAccess::systemReason(ENOENT);
    QTest::newRow("a folder named like a board")
        << "Sermons.lscr" << FileAccess::systemReason(EISDIR);
    QTest::newRow("a text file") << "notes.txt"
                                 << "Only scrapboard documents (.lscr) can be opened.";
}

// One alert, naming the file and saying why, and no board.
void TestApp::openFailureIsReportedOnce() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Both the folder and the text file are made for every row, so each row's name finds what it
    // names; "nowhere.lscr" names nothing that exists.
    QVERIFY(QDir(f.dir->path()).mkdir(QStringLiteral("Sermons.lscr")));
    QFile text(f.dir->filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Psalm 23\n");
    text.close();
    const QString path = f.dir->filePath(name);
    f.fileAnswers << path;
    choose(MenuItems::FileOpen);
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open file.")});
    // The explanation is the path in native form, a newline, then the reason; launchPaths reads
    // the path back from this first line.
    QCOMPARE(f.alerts.first().explanation, QDir::toNativeSeparators(path) + "\n" + reason);
    QVERIFY(f.windowsOf<ScrapboardWindow>().isEmpty());
}

void TestApp::openDialogCancelDoesNothing() {
    // Nothing is queued in fileAnswers, so the dialog comes back without a path and Open must do
    // nothing more than show it.
    QVERIFY(f.choose(MenuItems::FileOpen));
    QCOMPARE(f.fileFilters.size(), 1);
    QVERIFY(f.alerts.isEmpty());
    // No window of any kind was opened, not even an empty board.
    QVERIFY(f.app->windows().all().isEmpty());
}

// A FIFO named like a board would stop the whole program in open() until some writer came, and a
// device never ends: both are refused at once.
void TestApp::openRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "device";
}

void TestApp::openRefusesWhatIsNoRegularFile() {
#ifndef Q_OS_UNIX
    QSKIP("FIFOs and devices are met by path on Unix only");
#else
    QFETCH(QString, kind);
    const QString path = f.dir->filePath(QStringLiteral("pipe.lscr"));
    // Only the FIFO row makes one; for the device row it stays null and the FIFO checks below are
    // skipped.
    std::unique_ptr<FifoWithRescue> fifo;
    if (kind == "fifo") {
        fifo = std::make_unique<FifoWithRescue>(path);
        QVERIFY(fifo->made());
    } else {
        // A device that reads empty: a regression opens an empty board rather than filling memory.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    }
    f.fileAnswers << path;
    choose(MenuItems::FileOpen);
    if (fifo) {
        // finish comes before the check so that rescued() covers the whole open; going by the
        // message, true means the open waited on the FIFO's other end.
        fifo->finish();
        QVERIFY2(!fifo->rescued(), "opening waited for the FIFO's other end");
    }
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open file.")});
    QCOMPARE(f.alerts.first().explanation,
             QDir::toNativeSeparators(path) + QStringLiteral("\nNot a regular file"));
    QVERIFY(f.windowsOf<ScrapboardWindow>().isEmpty());
#endif
}

// What the desktop hands over on the command line: each path is opened as a board or reported by
// name, and a start that opened no board opens the first converter window.
void TestApp::launchPaths_data() {
    QTest::addColumn<QStringList>("paths");   // names in the test's folder
    QTest::addColumn<QStringList>("boards");  // titles of the boards that open
    QTest::addColumn<QStringList>("refused"); // the paths the alerts name, in order
    QTest::addColumn<bool>("converter");      // whether "Lectoria 1" opens
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{} << true;
    QTest::newRow("a board") << QStringList{"Psalms.lscr"} << QStringList{"Psalms"} << QStringList{}
                             << false;
    QTest::newRow("two boards") << QStringList{"Psalms.lscr", "Proverbs.lscr"}
                                << QStringList{"Proverbs", "Psalms"} << QStringList{} << false;
    QTest::newRow("a text file") << QStringList{"notes.txt"} << QStringList{}
                                 << QStringList{"notes.txt"} << true;
    QTest::newRow("a missing path")
        << QStringList{"Missing.lscr"} << QStringList{} << QStringList{"Missing.lscr"} << true;
    QTest::newRow("a folder") << QStringList{"Sermons.lscr"} << QStringList{}
                              << QStringList{"Sermons.lscr"} << true;
    QTest::newRow("an unreadable board")
        << QStringList{"Locked.lscr"} << QStringList{} << QStringList{"Locked.lscr"} << true;
    // Refused paths are reported in the order given, with "Psalms" opening between them; one board
    // opening is enough that no converter window opens.
    QTest::newRow("a board and a text file")
        << QStringList{"notes.txt", "Psalms.lscr", "Missing.lscr"} << QStringList{"Psalms"}
        << QStringList{"notes.txt", "Missing.lscr"} << false;
}

void TestApp::launchPaths() {
    QFETCH(QStringList, paths);
    QFETCH(QStringList, boards);
    QFETCH(QStringList, refused);
    QFETCH(bool, converter);
    const QDir dir(f.dir->path());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray abcLine = "WVdKagBZV0pq\n"; // "abc" / "abc"
    const QByteArray notes = "The LORD is my shepherd\n";
    write(QStringLiteral("Psalms.lscr"), abcLine);
    write(QStringLiteral("Proverbs.lscr"), abcLine);
    write(QStringLiteral("notes.txt"), notes);
    QVERIFY(dir.mkdir(QStringLiteral("Sermons.lscr")));
    // Only the row that names it gets the locked board, so no other row meets a file it cannot
    // read.
    if (paths.contains(QStringLiteral("Locked.lscr"))) {
        write(QStringLiteral("Locked.lscr"), abcLine);
        // An empty permission set removes reading for everyone, so an ordinary user's open of the
        // board fails.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("Locked.lscr")), {}));
        if (QFile(dir.filePath(QStringLiteral("Locked.lscr"))).open(QIODevice::ReadOnly)) {
            // Privileges that ignore permissions: a file that opens but can't be read instead.
            if (!QFile::exists(QStringLiteral("/proc/self/mem")))
                QSKIP("Running with privileges that ignore file permissions");
            // The locked copy is replaced by a link to /proc/self/mem, which opens but fails when
            // read from its start.
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Locked.lscr"))));
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"),
                                dir.filePath(QStringLiteral("Locked.lscr"))));
        }
    }
    QStringList arguments;
    for (const QString& name : paths)
        arguments << dir.filePath(name);

    // The arguments are handed over as a launch would hand them; QTRY_VERIFY keeps the event loop
    // turning until those queued events have opened at least one window.
    Startup::queueFirstEvents(f.app, arguments);
    QTRY_VERIFY(!f.app->windows().all().isEmpty());

    QCOMPARE(boardTitles(), boards);
    QStringList named;
    for (const auto& alert : f.alerts) {
        QCOMPARE(alert.message, QStringLiteral("Unable to open file."));
        // The first line of each explanation is the refused path, made relative so it compares
        // with the names in the row.
        named << QDir(f.dir->path()).relativeFilePath(alert.explanation.section(u'\n', 0, 0));
    }
    QCOMPARE(named, refused);
    QStringList converters;
    for (auto* w : f.windowsOf<LectoriaWindow>())
        converters << w->windowTitle();
    QCOMPARE(converters, converter ? QStringList{"Lectoria 1"} : QStringList{});
    // Nothing handed over is ever written to.
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(text.readAll(), notes);
}

// Who registered a handler for the command, and what each returns: the command goes to the
// focused control, then the front window, then the application, and stops at the first true.
void TestApp::commandRouting_data() {
    // Each column is empty when no handler is registered at that level, otherwise "true" or
    // "false" for what the handler returns.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("control takes it") << "true"
                                      << "true"
                                      << "true" << QStringList{"control"};
    QTest::newRow("control passes on") << "false"
                                       << "true"
                                       << "true" << QStringList{"control", "window"};
    QTest::newRow("everyone passes") << "false"
                                     << "false"
                                     << "false" << QStringList{"control", "window", "application"};
    QTest::newRow("only the application") << ""
                                          << ""
                                          << "false" << QStringList{"application"};
    QTest::newRow("window without control") << ""
                                            << "true"
                                            << "true" << QStringList{"window"};
}

void TestApp::commandRouting() {
    QFETCH(QString, control);
    QFETCH(QString, window);
    QFETCH(QString, application);
    QFETCH(QStringList, ran);
    // A board with a focused line edit, so that a control, a front window and the application can
    // each hold a handler.
    auto* w = new ScrapboardWindow(1);
    auto* edit = new QLineEdit(w);
    w->setCentralWidget(edit);
    AppFixture::activate(w);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QStringList log;
    // An item that neither the scrapboard nor its field answers, and whose application handler
    // the rows replace.
    const QString name = MenuItems::HelpGoToBibleGateway;
    // answer and who are captured by value because the strings passed in, such as the
    // QStringLiteral names, are gone once add returns; log is captured by reference so every
    // handler writes to the one list.
    auto add = [&](HandlerTable& table, const QString& answer, const QString& who) {
        if (!answer.isEmpty())
            table.addHandler(name, [&log, answer, who] {
                log << who;
                return answer == QLatin1String("true");
            });
    };
    add(ControlHooks::of(edit)->menuHandlers(), control, QStringLiteral("control"));
    add(w->menuHandlers(), window, QStringLiteral("window"));
    add(f.app->menuHandlers(), application, QStringLiteral("application"));
    // For the row "control passes on" the control's handler logs and returns false, the window's
    // logs and returns true, and the application's never runs: the log is {"control", "window"}.
    QVERIFY(f.choose(name));
    QCOMPARE(log, ran);
}

void TestApp::closeWithoutHandlerUsesTheCloseRequest() {
    auto* board = new ScrapboardWindow(1);
    AppFixture::activate(board);
    // The added scrap leaves the board with unsaved changes, so the close request asks before
    // closing.
    board->addScrap(QStringLiteral("John 3:16"), QStringLiteral("For God so loved"));
    f.app->runMenuEnabling();
    QVERIFY(f.item(MenuItems::FileClose)->isEnabled());
    QVERIFY(f.choose(MenuItems::FileClose)); // answered Cancel
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(f.alerts.first().verb, QStringLiteral("Close"));
    QVERIFY(board->isVisible());
    // The second Close is answered with the verb, and this time the board goes away.
    f.answers << true;
    QVERIFY(f.choose(MenuItems::FileClose));
    QVERIFY(!board->isVisible());
}

void TestApp::enablingFollowsState() {
    // Enabling is run by hand after each change, since the checks read the items' state directly.
    f.app->runMenuEnabling();
    // Nothing open: no Close, no Save, no Clear Target; application commands answer.
    QVERIFY(!f.item(MenuItems::FileClose)->isEnabled());
    QVERIFY(!f.item(MenuItems::FileSave)->isEnabled());
    QVERIFY(!f.item(MenuItems::ScrapClearTarget)->isEnabled());
    QVERIFY(f.item(MenuItems::FileNewLectoriaWindow)->isEnabled());
    QVERIFY(f.item(MenuItems::FileQuit)->isEnabled());
    QVERIFY(!f.item(MenuItems::EditCopy)->isEnabled());

    auto* board = new ScrapboardWindow(1);
    AppFixture::activate(board);
    f.app->runMenuEnabling();
    // A new empty board has nothing to save, so Save stays disabled until a scrap is added.
    QVERIFY(!f.item(MenuItems::FileSave)->isEnabled()); // nothing unsaved yet
    board->addScrap(QStringLiteral("Ps 23:1"), QStringLiteral("The LORD is my shepherd"));
    f.app->runMenuEnabling();
    QVERIFY(f.item(MenuItems::FileSave)->isEnabled());
    QVERIFY(f.item(MenuItems::ScrapMakeTarget)->isEnabled());
    QVERIFY(f.choose(MenuItems::ScrapMakeTarget));
    f.app->runMenuEnabling();
    QVERIFY(f.item(MenuItems::ScrapClearTarget)->isEnabled());
    QVERIFY(f.choose(MenuItems::ScrapClearTarget));
    f.app->runMenuEnabling();
    QVERIFY(!f.item(MenuItems::ScrapClearTarget)->isEnabled());

    // Standard text editing answers while a text field has the focus; Paste while the clipboard
    // offers text too.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
    auto* edit = new QLineEdit(board);
    board->setCentralWidget(edit);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    f.app->runMenuEnabling();
    QVERIFY(f.item(MenuItems::EditCopy)->isEnabled());
    QVERIFY(f.item(MenuItems::EditPaste)->isEnabled());
    // A read-only field still allows Copy but not Paste, though the clipboard still holds text.
    edit->setReadOnly(true);
    f.app->runMenuEnabling();
    QVERIFY(f.item(MenuItems::EditCopy)->isEnabled());
    QVERIFY(!f.item(MenuItems::EditPaste)->isEnabled());
}

void TestApp::targetMovesTheMark() {
    auto* a = new ScrapboardWindow(1);
    auto* b = new ScrapboardWindow(2);
    // The target is marked by " (Target)" after the board's plain title; setting another target
    // takes the mark from the old one.
    f.app->setTargetScrapWindow(a);
    QCOMPARE(a->plainTitle(), QStringLiteral("Untitled 1 (Target)"));
    f.app->setTargetScrapWindow(b);
    QCOMPARE(a->plainTitle(), QStringLiteral("Untitled 1"));
    QCOMPARE(b->plainTitle(), QStringLiteral("Untitled 2 (Target)"));
    QCOMPARE(f.app->getTargetScrapWindow(), b);
    f.app->setTargetScrapWindow(b); // the same target again changes nothing
    QCOMPARE(b->plainTitle(), QStringLiteral("Untitled 2 (Target)"));
    // A null target clears the mark and leaves getTargetScrapWindow returning null.
    f.app->setTargetScrapWindow(nullptr);
    QCOMPARE(b->plainTitle(), QStringLiteral("Untitled 2"));
    QVERIFY(!f.app->getTargetScrapWindow());
}

void TestApp::closingTheTargetClearsIt() {
    auto* a = new ScrapboardWindow(1);
    a->show();
    f.app->setTargetScrapWindow(a);
    // Closing alone clears the target, with no call to setTargetScrapWindow.
    a->close();
    QVERIFY(!f.app->getTargetScrapWindow());
}

void TestApp::quitQuestion_data() {
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("quits");
    QTest::newRow("nothing unsaved") << false << true << QList<bool>{} << 0 << true;
    // Only a shown board is asked about: a hidden one with unsaved changes lets Quit go ahead
    // without a question.
    QTest::newRow("hidden unsaved board") << true << false << QList<bool>{} << 0 << true;
    QTest::newRow("cancel keeps everything") << true << true << QList<bool>{false} << 1 << false;
    QTest::newRow("quit asks once") << true << true << QList<bool>{true} << 1 << true;
}

void TestApp::quitQuestion() {
    QFETCH(bool, dirty);
    QFETCH(bool, visible);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, quits);
    auto* board = new ScrapboardWindow(1);
    // A second shown board, with nothing unsaved, shows whether quitting closed the windows: it
    // stays visible only when Cancel keeps everything.
    auto* other = new ScrapboardWindow(2);
    other->show();
    if (visible)
        board->show();
    if (dirty)
        board->addScrap(QStringLiteral("Gen 1:1"), QStringLiteral("In the beginning"));
    f.answers = answers;
    QVERIFY(f.choose(MenuItems::FileQuit));
    QCOMPARE(f.alerts.size(), questions);
    if (questions) {
        QCOMPARE(f.alerts.first().message, QStringLiteral("There are unsaved changes."));
        QCOMPARE(f.alerts.first().explanation, QStringLiteral("Are you sure you want to quit?"));
        QCOMPARE(f.alerts.first().verb, QStringLiteral("Quit"));
    }
    // A quit records one exit code of 0; Cancel records none.
    QCOMPARE(f.exitCodes, quits ? QList<int>{0} : QList<int>{});
    QCOMPARE(f.app->isQuitting(), quits);
    QCOMPARE(other->isVisible(), !quits);
}

void TestApp::closeAllClosesBackToFront() {
    // The back board closes without a question, the front one asks and its Cancel keeps it, and
    // the board never shown is neither shown nor removed from the application's list.
    auto* back = new ScrapboardWindow(1);
    back->show();
    auto* hidden = new ScrapboardWindow(2);
    auto* front = new ScrapboardWindow(3);
    front->show();
    front->addScrap(QStringLiteral("Mk 1:1"), QStringLiteral("The beginning of the gospel"));
    QVERIFY(f.choose(MenuItems::FileCloseAll)); // the unsaved board answers Cancel
    QCOMPARE(f.alerts.size(), 1);
    QVERIFY(!back->isVisible());
    QVERIFY(front->isVisible());
    QVERIFY(!hidden->isVisible());
    QCOMPARE(f.app->windows().all().contains(hidden), true);
}

// The About window is made once: after a close, the command shows the same object again.
void TestApp::aboutIsOneWindow() {
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    AboutWindow* first = f.app->aboutWindow();
    QVERIFY(first && first->isVisible());
    first->close();
    QVERIFY(!first->isVisible());
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    QCOMPARE(f.app->aboutWindow(), first);
    QVERIFY(first->isVisible());
}

// Closing the help window only hides it; the command shows the same window again.
void TestApp::helpWindowHidesOnClose() {
    QVERIFY(f.choose(MenuItems::HelpLectoriaHelp));
    GuidepostWindow* help = Guidepost::helpWindow();
    QVERIFY(help && help->isVisible());
    help->close();
    QVERIFY(!help->isVisible());
    QVERIFY(f.choose(MenuItems::HelpLectoriaHelp));
    QCOMPARE(Guidepost::helpWindow(), help);
    QVERIFY(help->isVisible());
}

// Without a browser the command does not fail silently: the alert names the address.
void TestApp::helpCommandOpensWebSite_data() {
    QTest::addColumn<bool>("browserOpens");
    QTest::newRow("a browser takes it") << true;
    QTest::newRow("no browser") << false;
}

void TestApp::helpCommandOpensWebSite() {
    QFETCH(bool, browserOpens);
    // The fixture's browser answer decides whether opening the address succeeds; openedUrls
    // records the request either way.
    f.browserOpens = browserOpens;
    QVERIFY(f.choose(MenuItems::HelpGoToBibleGateway));
    const QString site = QStringLiteral("https://www.biblegateway.com/");
    QCOMPARE(f.openedUrls, QList<QUrl>{QUrl(site)});
    if (browserOpens) {
        QVERIFY(f.alerts.isEmpty());
        return;
    }
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open the web site.")});
    QCOMPARE(f.alerts.first().explanation, site);
    // Unlike the Close and Quit questions, this alert carries no verb.
    QVERIFY(f.alerts.first().verb.isEmpty());
}

// The desktop's launcher says by its exit status whether a browser took the address. The
// command returns while it runs, and a launcher that fails gets the same alert as no browser.
void TestApp::goToWaitsForTheLauncher_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("status");
    QTest::newRow("launcher fails") << true << 3;
    QTest::newRow("launcher opens it") << true << 0;
    QTest::newRow("no launcher") << false << 0;
}

// With the fake launcher present, the command starts it and returns while it runs; without it, the
// command reports at once.
void TestApp::goToWaitsForTheLauncher() {
    QFETCH(bool, present);
    QFETCH(int, status);
    FakeLauncher launcher(present);
    choose(MenuItems::HelpGoToBibleGateway);
    const QString site = QStringLiteral("https://www.biblegateway.com/");
    if (present) {
        // QTRY_COMPARE waits because the launcher is started in the background and receives the
        // address only later.
        QTRY_COMPARE(launcher.arguments(), QStringList{site});
        QVERIFY(FakeLauncher::running());
        QVERIFY(f.alerts.isEmpty());
        // The status is the launcher's exit code: 0 means a browser took the address, and 3 gets
        // the same alert as having no launcher at all.
        launcher.end(status);
        QTRY_VERIFY(!FakeLauncher::running());
    }
    if (present && status == 0) {
        QVERIFY(f.alerts.isEmpty());
        return;
    }
    QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open the web site.")});
    QCOMPARE(f.alerts.first().explanation, site);
}

// A text field copies on Ctrl+C by itself; a window that shows Copy disabled stops that key.
void TestApp::disabledItemKeyDoesNothing_data() {
    QTest::addColumn<bool>("copyEnabled");
    QTest::newRow("Copy enabled") << true;
    QTest::newRow("Copy disabled") << false;
}

void TestApp::disabledItemKeyDoesNothing() {
    QFETCH(bool, copyEnabled);
    auto* w = new ScrapboardWindow(1);
    auto* edit = new QLineEdit(QStringLiteral("Grace and peace"), w);
    w->setCentralWidget(edit);
    AppFixture::activate(w);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // The control's enabling hook sets Copy as the row says; requestMenuUpdate below makes it run
    // before the key is pressed.
    ControlHooks::of(edit)->enableMenuItems = [&] {
        f.item(MenuItems::EditCopy)->setEnabled(copyEnabled);
    };
    QApplication::clipboard()->setText(QStringLiteral("before"));
    edit->selectAll();
    f.app->requestMenuUpdate();
    // With Copy disabled the shortcut is stopped and the clipboard keeps "before"; enabled, the
    // selected text is copied.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             copyEnabled ? QStringLiteral("Grace and peace") : QStringLiteral("before"));
    // Keys of no item still reach the field.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_A);
    // End then A appends to the text, showing that the field still gets keys no menu item owns.
    QCOMPARE(edit->text(), QStringLiteral("Grace and peacea"));
}

void TestApp::escapedErrorIsFatal() {
    // The handler throws instead of returning, as an unexpected error inside a command would.
    f.app->menuHandlers().addHandler(MenuItems::HelpGoToBibleGateway, []() -> bool {
        throw std::runtime_error("the disk caught fire");
    });
    // choose still returns true: the error is caught, shown as a fatal alert whose explanation is
    // the exception's text, and the application exits with code 1.
    QVERIFY(f.choose(MenuItems::HelpGoToBibleGateway));
    QCOMPARE(f.alertMessages(),
             QStringList{QStringLiteral("Fatal error: Lectoria will now quit.")});
    QCOMPARE(f.alerts.first().explanation, QStringLiteral("the disk caught fire"));
    QCOMPARE(f.exitCodes, QList<int>{1});
}

void TestApp::lastMainWindowClosingQuits() {
    // The About window is opened as well, so closing the one converter leaves a window shown.
    QVERIFY(f.choose(MenuItems::FileNewLectoriaWindow));
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    auto* window = f.windowsOf<LectoriaWindow>().first();
    // QTRY_COMPARE below waits because the quit follows the close through the event loop.
    window->close();
    // The About window does not keep the application alive.
    QTRY_COMPARE(f.exitCodes, QList<int>{0});
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"
