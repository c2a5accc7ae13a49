#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

// Long work done off the user-interface thread: reading, sorting and writing a big document.
// The work runs on a worker thread while the user-interface thread waits for it handling events:
// the windows are drawn and timers run, but nothing reaches the program that could change or
// close what the work uses. Input is held back, and a window asked to close refuses while
// running() (PlatformWindow). From half a second on, a modal progress window shows
// how far the work has got; its Cancel button, Escape and a request to close it all cancel.
namespace BackgroundWork {

// Thrown by Progress::report once the user has cancelled, to end the work where it stands.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// What the work tells the waiting thread, and hears from it. Used from the worker thread.
class Progress {
public:
    // How far the work has got, done of total (0 for not known); throws Cancelled once the user
    // has cancelled.
    void report(qint64 done, qint64 total);
    // The same, in the shape of the document's progress callbacks.
    std::function<void(qint64, qint64)> reporter() {
        return [this](qint64 done, qint64 total) { report(done, total); };
    }

    bool cancelled() const { return m_cancelled; }
    void cancel() { m_cancelled = true; }
    // How far the work has got, in thousandths; -1 while not known.
    int permille() const;

private:
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_cancelled{false};
};

// Runs work on a worker thread and waits for it; label says what is being done, for the
// progress window. True when the work ran to its end, false when the user cancelled it. Anything
// else the work throws is thrown here, once the worker has ended.
bool run(const QString& label, const std::function<void(Progress&)>& work);

// Whether run is waiting for some work now.
bool running();

// Frees value on a thread of its own, without waiting: millions of small blocks would hold the
// user-interface thread for tens of milliseconds. Nothing else may share what value holds.
template <typename T> void dispose(T value) {
    std::thread([gone = std::move(value)]() mutable {
        [[maybe_unused]] T freed = std::move(gone);
    }).detach();
}

} // namespace BackgroundWork
