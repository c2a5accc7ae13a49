#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <QtGlobal>
#include <atomic>
#include <exception>
#include <functional>
#include <utility>

class QKeyEvent;
class QWidget;

// Long work done off the user-interface thread, one way for the whole program: the work runs on
// Qt's thread pool (QtConcurrent::run) and its end comes back through a QFutureWatcher.
//
// start() is for work nobody waits for (the converter's conversion of a long text): its result
// reaches its owner later, or never once the owner is gone.
//
// run() is for work on a document (reading, sorting, saving a big board, copying its rows): the
// command that started it waits for it in an event loop, so windows are drawn and timers run,
// but nothing can change or close what the work uses. While it runs, and until what arrived
// meanwhile has all been handed on, input waits in one queue in the order it arrived: menu
// commands, however they arrive (key, click, or assistive technology), keys, composed text
// (PlatformApplication) and a window's close request (PlatformWindow); then each goes where it
// would have gone, one after another. Clicks and drops reach only the progress window. From half
// a second on a QProgressDialog, owned by the window whose work it shows, tells how far the work
// has got; its Cancel button, Escape, Space on Cancel and a request to close it all cancel, until
// the work passes its point of no return. It takes no other key.
namespace BackgroundWork {

// Thrown by Progress::report once the user has cancelled, to end the work where it stands.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// What the work and the waiting thread tell each other. QFuture::cancel cannot refuse a cancel
// once the work is past its point of no return, so both sides meet in one atomic state of ours.
class Progress {
public:
    // From the worker thread: how far the work has got, done of total (0 for not known); throws
    // Cancelled once the user has cancelled.
    void report(qint64 done, qint64 total);
    // The same, in the shape of the document's progress callbacks.
    std::function<void(qint64, qint64)> reporter() {
        return [this](qint64 done, qint64 total) { report(done, total); };
    }
    // From the worker thread: from here on the work runs to its end (a file about to replace
    // the old one). Throws Cancelled when the user cancelled before; afterwards Cancel is
    // refused, and the progress window says "Finishing…".
    void finishing();

    // From the waiting thread: asks the work to stop; false once it is finishing.
    bool cancel();
    bool cancelled() const { return m_state == Cancelling; }
    bool isFinishing() const { return m_state == Finishing; }
    // How far the work has got, in thousandths; -1 while not known.
    int permille() const;

private:
    enum State { Working, Cancelling, Finishing };
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<int> m_state{Working};
};

// Runs work on a worker thread and waits for it; owner is the window whose document the work
// uses (null while there is none yet, as when a file is read before its board is made), label
// says what is being done. True when the work ran to its end, false when the user cancelled it
// (also when the cancel came after the work's last report: its result is then not used).
// Anything else the work throws is thrown here, once the worker has ended.
bool run(QWidget* owner, const QString& label, const std::function<void(Progress&)>& work);

// Runs step again and again on this thread, from a waiting loop like run's, until it returns
// false: for work that must stay on the user-interface thread (an edit of a text document) but
// can be cut into short steps. Commands, keys and clicks wait as they do for run, and from half a
// second on the same progress window shows, without Cancel: such work cannot stop halfway. step
// says how far it has got through progress.report. What step throws ends the work and is thrown
// here.
void runHere(QWidget* owner, const QString& label, const std::function<bool(Progress&)>& step);

// Whether run is waiting for some work now.
bool running();

// Whether input waits now: work is being waited for, or what arrived during work has not all
// been handed on. Input that arrives for what is being handed on (the answer to its question)
// does not wait.
bool holdsInput();

// Runs then once input no longer waits: at once when it does not, else after everything that
// waits before it, and after the work. Commands, keys and close requests wait here.
void afterWork(std::function<void()> then);

// Whether the key, arriving at watched, presses a button of the progress window watched is in:
// Escape, or Space on Cancel. Other keys wait for the work.
bool progressWindowTakes(const QObject* watched, const QKeyEvent& key);
// Whether widget is in a progress window.
bool inProgressWindow(const QWidget* widget);
// The window whose keys reach widget: its own window, or for a progress window the window it
// belongs to (null when it belongs to none).
QWidget* keysWindowOf(QWidget* widget);

// Runs work on Qt's thread pool and hands its result to done on owner's thread; never once owner
// is gone (the watcher goes with it).
template <typename Result>
void start(QObject* owner, std::function<Result()> work, std::function<void(Result)> done) {
    auto* watcher = new QFutureWatcher<Result>(owner);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, owner,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// Frees value on Qt's thread pool, without waiting: millions of small blocks would hold the
// user-interface thread for tens of milliseconds. Nothing else may share what value holds.
template <typename T> void dispose(T value) {
    [[maybe_unused]] const auto freed =
        QtConcurrent::run([gone = std::move(value)]() mutable { T last = std::move(gone); });
}

} // namespace BackgroundWork
