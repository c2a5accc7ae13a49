// Work waited for in the background: its progress window belongs to the window whose work it
// shows, whatever dialog comes and goes meanwhile; Cancel does what it shows, early, late, and
// not at all once the work is past its point of no return; what waited for the work runs after
// it, in order.
#include "../core/Script.h"
#include "platform/BackgroundWork.h"
#include "tests/platform/ShownProgress.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Holds the worker until the test lets it go (or gives up, so a failing test ends).
void waitFor(const std::atomic<bool>& gate) {
    for (int waited = 0; !gate && waited < 20000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QString labelOf(QWidget* progress) {
    return progress->findChild<QLabel*>()->text();
}

QPushButton* cancelOf(QWidget* progress) {
    return progress->findChild<QPushButton*>(QStringLiteral("CancelButton"));
}

// The user's window during work: active, with the keys in its text field.
class FieldWindow : public QMainWindow {
public:
    FieldWindow() : field(new QLineEdit(this)) { setCentralWidget(field); }
    bool showWithTheKeys() {
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this))
            return false;
        field->setFocus();
        return QTest::qWaitFor([this] { return field->hasFocus(); });
    }

    QLineEdit* const field;
};

} // namespace

class TestBackgroundWork : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void progressWindowBelongsToItsOwnerWhileADialogComesAndGoes();
    void cancelDoesWhatItShows_data();
    void cancelDoesWhatItShows();
    void failureOfTheWorkReachesTheCaller();
    void whatWaitedRunsAfterTheWorkInOrder();
    void stepsHereLetTheWindowAnswerAndCannotBeCancelled();
    void keysComeBackAfterWorkThatFollowsWork_data();
    void keysComeBackAfterWorkThatFollowsWork();
    void whatWaitedRunsOnceTheKeysAreBack();
    // Last: it leaves the application asked to exit.
    void workIsWaitedForOnceTheApplicationIsAskedToExit();
};

// At half a second the active window is a dialog that then closes and goes: the progress window
// is the owner's, so the wait goes on with it and ends normally.
void TestBackgroundWork::progressWindowBelongsToItsOwnerWhileADialogComesAndGoes() {
    QMainWindow owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    std::atomic<bool> gate = false;
    QPointer<QDialog> passing;
    QWidget* progressParent = nullptr;
    int stage = 0;
    Script user([&] {
        if (stage == 0) {
            // Before the progress window shows: a dialog opens and takes the focus.
            passing = new QDialog(&owner);
            passing->setAttribute(Qt::WA_DeleteOnClose);
            passing->show();
            passing->activateWindow();
            stage = 1;
        } else if (stage == 1 && shownProgress()) {
            progressParent = shownProgress()->parentWidget();
            passing->close(); // and it is gone
            stage = 2;
        } else if (stage == 2 && !passing) {
            gate = true;
            return true;
        }
        return false;
    });
    const bool ended = BackgroundWork::run(
        &owner, QStringLiteral("Working\u2026"), [&](BackgroundWork::Progress& progress) {
            for (int step = 0; !gate; ++step) {
                progress.report(step % 100, 100);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    QVERIFY(ended);
    QCOMPARE(progressParent, &owner);
    QVERIFY(!passing);
    QVERIFY(!shownProgress());
    QVERIFY(!BackgroundWork::running());
}

// When the user cancels: "early" while the work still reports, "late" after its last report,
// "before the point of no return" while the work is about to reach it, and "after" it. how:
// the button, Escape, or a request to close the progress window.
void TestBackgroundWork::cancelDoesWhatItShows_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("label");
    const QString cancelling = QStringLiteral("Cancelling\u2026");
    const QString finishing = QStringLiteral("Finishing\u2026");
    QTest::newRow("early, Cancel") << "early"
                                   << "button" << false << cancelling;
    QTest::newRow("early, Escape") << "early"
                                   << "Escape" << false << cancelling;
    QTest::newRow("early, close request") << "early"
                                          << "close" << false << cancelling;
    QTest::newRow("late, Cancel") << "late"
                                  << "button" << false << cancelling;
    QTest::newRow("before the point of no return") << "before finishing"
                                                   << "button" << false << cancelling;
    QTest::newRow("after the point of no return, Cancel") << "finishing"
                                                          << "button" << true << finishing;
    QTest::newRow("after the point of no return, Escape") << "finishing"
                                                          << "Escape" << true << finishing;
    QTest::newRow("after the point of no return, close request") << "finishing"
                                                                 << "close" << true << finishing;
}

void TestBackgroundWork::cancelDoesWhatItShows() {
    QFETCH(QString, when);
    QFETCH(QString, how);
    QFETCH(bool, ended);
    QFETCH(QString, label);
    QMainWindow owner;
    owner.show();
    std::atomic<bool> ready = false; // the work stands where the row wants the user to act
    std::atomic<bool> gate = false;
    bool workEnded = false;
    QString shown;
    bool cancelEnabled = true;
    bool progressVisible = false;
    Script user([&] {
        QWidget* progress = shownProgress();
        if (!ready || !progress)
            return false;
        // The window follows the work every 50 ms: give it a turn to show the point of no return.
        if (when == QLatin1String("finishing") &&
            labelOf(progress) != QStringLiteral("Finishing\u2026"))
            return false;
        QPushButton* cancel = cancelOf(progress);
        if (how == QLatin1String("Escape"))
            QTest::keyClick(progress, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            progress->close();
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
        shown = labelOf(progress);
        cancelEnabled = cancel->isEnabled();
        progressVisible = progress->isVisible();
        gate = true;
        return true;
    });
    const bool result = BackgroundWork::run(
        &owner, QStringLiteral("Working\u2026"), [&](BackgroundWork::Progress& progress) {
            if (when == QLatin1String("early")) {
                ready = true;
                for (int step = 0; step < 20000; ++step) {
                    progress.report(step % 100, 100); // throws once cancelled
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            progress.report(99, 100);
            if (when == QLatin1String("finishing"))
                progress.finishing();
            ready = true;
            waitFor(gate);
            if (when == QLatin1String("before finishing"))
                progress.finishing(); // throws: the user cancelled first
            workEnded = true;
        });
    QCOMPARE(result, ended);
    QCOMPARE(shown, label);
    QVERIFY(!cancelEnabled);
    QVERIFY(progressVisible); // it stays until the work has ended
    QCOMPARE(workEnded, when == QLatin1String("late") || when == QLatin1String("finishing"));
    QVERIFY(!shownProgress());
}

void TestBackgroundWork::failureOfTheWorkReachesTheCaller() {
    QString caught;
    try {
        BackgroundWork::run(
            nullptr, QStringLiteral("Working\u2026"),
            [](BackgroundWork::Progress&) { throw std::runtime_error("disk on fire"); });
    } catch (const std::runtime_error& error) {
        caught = QString::fromUtf8(error.what());
    }
    QCOMPARE(caught, QStringLiteral("disk on fire"));
    QVERIFY(!BackgroundWork::running());

    // The same from work done here in steps, at its third step.
    caught.clear();
    int steps = 0;
    try {
        BackgroundWork::runHere(nullptr, QStringLiteral("Working\u2026"),
                                [&](BackgroundWork::Progress&) {
                                    if (++steps == 3)
                                        throw std::runtime_error("document gone");
                                    return true;
                                });
    } catch (const std::runtime_error& error) {
        caught = QString::fromUtf8(error.what());
    }
    QCOMPARE(caught, QStringLiteral("document gone"));
    QCOMPARE(steps, 3);
    QVERIFY(!BackgroundWork::running());
}

// What arrives during the work runs after it, in the order it came, and only once the work
// that one of them starts has ended too.
void TestBackgroundWork::whatWaitedRunsAfterTheWorkInOrder() {
    QStringList order;
    std::atomic<bool> gate = false;
    Script user([&] {
        if (!BackgroundWork::running())
            return false;
        BackgroundWork::afterWork([&] {
            order << QStringLiteral("first");
            BackgroundWork::run(
                nullptr, QStringLiteral("Again\u2026"),
                [&](BackgroundWork::Progress&) { order << QStringLiteral("work"); });
        });
        BackgroundWork::afterWork([&] { order << QStringLiteral("second"); });
        order << QStringLiteral("asked");
        gate = true;
        return true;
    });
    QVERIFY(BackgroundWork::run(nullptr, QStringLiteral("Working\u2026"),
                                [&](BackgroundWork::Progress&) { waitFor(gate); }));
    QCOMPARE(order, QStringList{QStringLiteral("asked")});
    QTRY_COMPARE(order, (QStringList{QStringLiteral("asked"), QStringLiteral("first"),
                                     QStringLiteral("work"), QStringLiteral("second")}));
    // With no work running, it runs at once.
    BackgroundWork::afterWork([&] { order << QStringLiteral("now"); });
    QCOMPARE(order.last(), QStringLiteral("now"));
}

// Work done on this thread in steps: between them the loop handles events (a timer fires, the
// progress window shows at half a second with how far the work has got); the window offers no
// Cancel, and neither Escape nor a request to close it stops the work; what arrives meanwhile
// waits for its end.
void TestBackgroundWork::stepsHereLetTheWindowAnswerAndCannotBeCancelled() {
    FieldWindow owner;
    QVERIFY(owner.showWithTheKeys());
    QLineEdit* field = owner.field;
    bool timerFired = false;
    QTimer::singleShot(0, &owner, [&] { timerFired = true; });
    QPointer<QWidget> progressWindow;
    int barValue = -1;
    QString label;
    qsizetype buttons = -1;
    int stepsWhenSeen = 0;
    int steps = 0;
    bool elsewhere = false;
    QStringList order;
    Script user([&] {
        QWidget* shown = shownProgress();
        if (!shown)
            return false;
        progressWindow = shown;
        barValue = shown->findChild<QProgressBar*>()->value();
        label = labelOf(shown);
        buttons = shown->findChildren<QPushButton*>().size();
        stepsWhenSeen = steps;
        QTest::keyClick(shown, Qt::Key_Escape);
        shown->close();
        BackgroundWork::afterWork([&] { order << QStringLiteral("after"); });
        return true;
    });
    const Qt::HANDLE here = QThread::currentThreadId();
    constexpr int kTotal = 100000; // far more than the test needs: it ends once it has been seen
    BackgroundWork::runHere(
        &owner, QStringLiteral("Undoing\u2026"), [&](BackgroundWork::Progress& progress) {
            elsewhere = elsewhere || QThread::currentThreadId() != here;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            progress.report(++steps, kTotal);
            return steps < kTotal && (stepsWhenSeen == 0 || steps < stepsWhenSeen + 50);
        });
    QVERIFY(!elsewhere);
    QVERIFY(timerFired);
    QVERIFY(stepsWhenSeen > 0);
    QCOMPARE(steps, stepsWhenSeen + 50); // neither Escape nor the close request stopped it
    QVERIFY(barValue > 0);
    QCOMPARE(label, QStringLiteral("Undoing\u2026"));
    QCOMPARE(buttons, 0);
    QVERIFY(!progressWindow); // gone with the work
    QVERIFY(order.isEmpty());
    QTRY_COMPARE(order, QStringList{QStringLiteral("after")});
    // The keys go back where they were.
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!BackgroundWork::running());
}

void TestBackgroundWork::keysComeBackAfterWorkThatFollowsWork_data() {
    QTest::addColumn<bool>("firstHere");
    QTest::addColumn<bool>("secondHere");
    QTest::newRow("steps here, then steps here") << true << true;
    QTest::newRow("a worker, then steps here") << false << true;
    QTest::newRow("steps here, then a worker") << true << false;
}

// Two long pieces of work, each showing its progress window, the second begun as soon as the
// first ends (an Undo at once followed by a Redo): when the second begins, the X server has not
// yet given the keys back to the window, and still they end up where they were.
void TestBackgroundWork::keysComeBackAfterWorkThatFollowsWork() {
    QFETCH(bool, firstHere);
    QFETCH(bool, secondHere);
    FieldWindow owner;
    QVERIFY(owner.showWithTheKeys());
    QLineEdit* field = owner.field;
    const auto longWork = [&](bool here) {
        std::atomic<bool> seen = false;
        Script watch([&] {
            if (!shownProgress())
                return false;
            seen = true;
            return true;
        });
        QElapsedTimer clock;
        clock.start();
        const auto goesOn = [&] { return !seen || clock.elapsed() < 700; };
        if (here) {
            BackgroundWork::runHere(&owner, QStringLiteral("Undoing\u2026"),
                                    [&](BackgroundWork::Progress&) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                        return goesOn();
                                    });
        } else {
            QVERIFY(BackgroundWork::run(
                &owner, QStringLiteral("Working\u2026"), [&](BackgroundWork::Progress&) {
                    while (goesOn())
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }));
        }
        QVERIFY(seen);
    };
    longWork(firstHere);
    longWork(secondHere);
    QTRY_VERIFY(field->hasFocus());
}

// What waited for long work (keys typed into its progress window, commands) runs once the
// control that had the keys has them again in its window, so a key goes there and a command
// acts on it; also after long work that a waiting command started itself.
void TestBackgroundWork::whatWaitedRunsOnceTheKeysAreBack() {
    FieldWindow owner;
    QVERIFY(owner.showWithTheKeys());
    QLineEdit* field = owner.field;
    QList<QWidget*> focusSeen;
    // Goes on until its progress window has shown, and a little longer.
    const auto longWork = [&] {
        QElapsedTimer shownFor;
        BackgroundWork::runHere(&owner, QStringLiteral("Undoing\u2026"),
                                [&](BackgroundWork::Progress&) {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                    if (!shownFor.isValid() && shownProgress())
                                        shownFor.start();
                                    return !shownFor.isValid() || shownFor.elapsed() < 100;
                                });
    };
    bool queued = false;
    Script user([&] {
        if (!shownProgress())
            return false;
        BackgroundWork::afterWork([&] {
            focusSeen << owner.focusWidget();
            longWork();
        });
        BackgroundWork::afterWork([&] { focusSeen << owner.focusWidget(); });
        queued = true;
        return true;
    });
    longWork();
    QVERIFY(queued);
    QTRY_COMPARE(focusSeen.size(), 2);
    QCOMPARE(focusSeen, (QList<QWidget*>{field, field}));
}

// Once the application is asked to exit, a new event loop returns at once; the work still uses
// what run holds, so run must not return before it has ended.
void TestBackgroundWork::workIsWaitedForOnceTheApplicationIsAskedToExit() {
    QCoreApplication::exit(0);
    std::atomic<bool> done = false;
    QVERIFY(BackgroundWork::run(nullptr, QStringLiteral("Working\u2026"),
                                [&](BackgroundWork::Progress& progress) {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                    progress.report(1, 1);
                                    done = true;
                                }));
    QVERIFY(done);
    QVERIFY(!BackgroundWork::running());
}

QTEST_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
