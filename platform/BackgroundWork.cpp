#include "platform/BackgroundWork.h"

#include "platform/Guard.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <utility>

namespace BackgroundWork {

namespace {

// Work that ends sooner shows no progress window at all.
constexpr int kShowAfterMs = 500;
// How often the progress window follows the work.
constexpr int kTickMs = 50;
constexpr int kSteps = 1000;

int g_running = 0;
// Whether what arrived during work is being handed on now: the loop below runs once at a time,
// so that what waited goes one after another even where one of them waits for a question.
bool g_handingOn = false;
// While one of them runs, input reaches it directly (its question is answered); work it starts
// holds input again.
bool g_inHeld = false;

std::deque<std::function<void()>>& held() {
    static std::deque<std::function<void()>> waiting;
    return waiting;
}

// Runs what waited for the work, in order, until some of it starts work of its own: the rest
// then waits for that.
void runHeld() {
    if (g_handingOn)
        return;
    g_handingOn = true;
    while (!running() && !held().empty()) {
        const std::function<void()> next = std::move(held().front());
        held().pop_front();
        g_inHeld = true;
        Guard::run(next);
        g_inHeld = false;
    }
    g_handingOn = false;
}

// What the user sees while the work goes on: what is being done, how far it has got, and
// Cancel. Cancel, Escape and a request to close it all ask the work to stop; it closes only when
// the work has ended.
class ProgressWindow : public QProgressDialog {
public:
    ProgressWindow(QWidget* parent, const QString& label, Progress& progress,
                   bool cancellable = true)
        : QProgressDialog(parent), m_progress(progress) {
        setWindowTitle(QStringLiteral("Lectoria"));
        // Not modal: Qt would drop the keys and close requests the X server still sends to the
        // window under it before this one has the keys. What it holds off, the application's
        // hold on input during work holds off.
        setLabelText(label);
        // Work that cannot stop offers no Cancel at all, rather than one that never works.
        if (cancellable) {
            m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
            m_cancel->setObjectName(QStringLiteral("CancelButton"));
        }
        setCancelButton(m_cancel);
        // The window stays until the work has ended, whatever the bar shows.
        setAutoReset(false);
        setAutoClose(false);
        setMinimumDuration(kShowAfterMs);
        setMinimumWidth(360);
        // A cancel is a request to the work, which may refuse it: the window must not hide, as
        // QProgressDialog's own cancel() would make it.
        disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
        if (m_cancel) {
            disconnect(m_cancel, &QPushButton::clicked, this, nullptr);
            connect(m_cancel, &QPushButton::clicked, this, [this] { requestCancel(); });
        }
        connect(this, &QProgressDialog::canceled, this, [this] { requestCancel(); });
        follow();
    }

    // Shows how far the work has got, and that it can no longer be stopped once it cannot.
    void follow() {
        const int permille = m_progress.permille();
        if (permille < 0) {
            if (maximum() != 0)
                setRange(0, 0); // busy, with no end known
        } else {
            if (maximum() != kSteps)
                setRange(0, kSteps);
            if (value() != permille)
                setValue(permille);
        }
        if (m_progress.isFinishing() && m_cancel && m_cancel->isEnabled()) {
            m_cancel->setEnabled(false);
            setLabelText(QStringLiteral("Finishing\u2026"));
        }
    }

    // Escape ends here.
    void reject() override { requestCancel(); }

    // The keys it has a button for: Escape, and Space on Cancel; none without Cancel.
    bool takesKey(const QObject* watched, const QKeyEvent& key) const {
        if (!m_cancel || key.modifiers() != Qt::NoModifier)
            return false;
        return key.key() == Qt::Key_Escape || (key.key() == Qt::Key_Space && watched == m_cancel);
    }

protected:
    // Escape is taken as a key, so it reaches reject(): QProgressDialog's own answer to it
    // would hide the window while the work still runs.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            event->accept();
            return true;
        }
        return QProgressDialog::event(event);
    }

    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        requestCancel();
    }

private:
    void requestCancel() {
        if (!m_cancel || !m_cancel->isEnabled())
            return;
        if (!m_progress.cancel()) {
            follow(); // past the point of no return: says so instead
            return;
        }
        m_cancel->setEnabled(false);
        setLabelText(QStringLiteral("Cancelling\u2026"));
    }

    Progress& m_progress;
    QPushButton* m_cancel = nullptr;
};

// Where the keys were before the progress window took them, given back once it has gone:
// without it the window under it would be left with no focus, and the menus would offer
// nothing for the control the user was in.
class FocusKeeper {
public:
    // With no control focused, the owner's window may still be waiting for the X server to give
    // it back the keys (work begun right as other work ended): its own last control then holds.
    explicit FocusKeeper(QWidget* owner) : m_focus(QApplication::focusWidget()) {
        if (!m_focus && owner)
            m_focus = owner->window()->focusWidget();
    }
    void giveBack(bool taken) const {
        if (!taken || !m_focus || !m_focus->isVisible())
            return;
        QWidget* window = m_focus->window();
        if (!window->isActiveWindow())
            window->activateWindow();
        m_focus->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> m_focus;
};

// What every wait for work shares: the count of waits; the progress window, owned by the window
// whose work it shows (or alone while there is none yet), never by whatever dialog happens to be
// active, and shown from half a second on while the work still goes on; and, once the wait ends,
// the keys given back and what waited run, after the command that waited for the work.
class Wait {
public:
    Wait(QWidget* owner, const QString& label, Progress& progress, bool cancellable,
         QEventLoop& loop, std::function<bool()> goesOn)
        : m_keys(owner), m_inHeld(std::exchange(g_inHeld, false)) {
        ++g_running;
        m_window =
            new ProgressWindow(owner ? owner->window() : nullptr, label, progress, cancellable);
        QTimer::singleShot(kShowAfterMs, &loop, [this, goesOn = std::move(goesOn)] {
            if (m_window && goesOn() && !m_window->isVisible()) {
                m_window->follow();
                m_window->show();
                m_shown = true;
                // It takes the keys, so Escape cancels.
                m_window->activateWindow();
            }
        });
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() {
        delete m_window.data();
        m_keys.giveBack(m_shown);
        g_inHeld = m_inHeld;
        if (--g_running == 0 && !held().empty())
            QMetaObject::invokeMethod(qApp, &runHeld, Qt::QueuedConnection);
    }
    // Tells the window, once it shows, how far the work has got.
    void follow() const {
        if (m_window && m_window->isVisible())
            m_window->follow();
    }

private:
    const FocusKeeper m_keys;
    const bool m_inHeld;
    QPointer<ProgressWindow> m_window;
    bool m_shown = false;
};

} // namespace

void Progress::report(qint64 done, qint64 total) {
    m_done = done;
    m_total = total;
    if (m_state == Cancelling)
        throw Cancelled();
}

void Progress::finishing() {
    int expected = Working;
    if (!m_state.compare_exchange_strong(expected, Finishing) && expected == Cancelling)
        throw Cancelled();
}

bool Progress::cancel() {
    int expected = Working;
    return m_state.compare_exchange_strong(expected, Cancelling) || expected == Cancelling;
}

int Progress::permille() const {
    const qint64 total = m_total;
    if (total <= 0)
        return -1;
    const qint64 done = m_done;
    return int(qBound(qint64(0), done * kSteps / total, qint64(kSteps)));
}

bool run(QWidget* owner, const QString& label, const std::function<void(Progress&)>& work) {
    Progress progress;
    std::exception_ptr error;
    bool stopped = false;
    {
        QEventLoop loop;
        QFutureWatcher<void> watcher;
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        const Wait wait(owner, label, progress, true, loop, [&] { return !watcher.isFinished(); });
        QTimer tick;
        // The window is told of the work only once it shows: QProgressDialog would otherwise
        // show itself as soon as it guessed the work to be long, before half a second.
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] { wait.follow(); });
        tick.start(kTickMs);
        watcher.setFuture(QtConcurrent::run([&, gate = Seams::workGate()] {
            try {
                if (gate)
                    gate(label);
                work(progress);
            } catch (const Cancelled&) {
                stopped = true;
            } catch (...) {
                error = std::current_exception();
            }
        }));
        loop.exec();
        // A loop started once the application was asked to exit returns at once: the work still
        // uses what this function holds, so it is waited for here.
        watcher.waitForFinished();
    }
    if (error)
        std::rethrow_exception(error);
    // A cancel that came after the work's last report still stands: its result is not used.
    return !stopped && !progress.cancelled();
}

void runHere(QWidget* owner, const QString& label, const std::function<bool(Progress&)>& step) {
    // A step runs for about this long before the loop handles events again.
    constexpr qint64 kSliceNs = 12 * 1000 * 1000;
    Progress progress;
    std::exception_ptr error;
    bool more = true;
    // Runs steps for one slice of time; false once the work has ended.
    const auto slice = [&] {
        QElapsedTimer spent;
        spent.start();
        try {
            while (more && spent.nsecsElapsed() < kSliceNs)
                more = step(progress);
        } catch (...) {
            error = std::current_exception();
            more = false;
        }
        return more;
    };
    {
        QEventLoop loop;
        const Wait wait(owner, label, progress, false, loop, [&] { return more; });
        QTimer next;
        next.setInterval(0);
        QObject::connect(&next, &QTimer::timeout, &loop, [&] {
            if (!slice()) {
                next.stop();
                loop.quit();
            } else {
                wait.follow();
            }
        });
        if (slice()) {
            next.start();
            loop.exec();
        }
        // A loop started once the application was asked to exit returns at once: the rest of
        // the work is done here, so that it never stays half done.
        while (more)
            slice();
    }
    if (error)
        std::rethrow_exception(error);
}

bool running() {
    return g_running > 0;
}

bool holdsInput() {
    return !g_inHeld && (running() || !held().empty());
}

void afterWork(std::function<void()> then) {
    if (!holdsInput()) {
        Guard::run(then);
        return;
    }
    held().push_back(std::move(then));
}

bool progressWindowTakes(const QObject* watched, const QKeyEvent& key) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const auto* progress = widget ? dynamic_cast<const ProgressWindow*>(widget->window()) : nullptr;
    return progress && progress->takesKey(watched, key);
}

bool inProgressWindow(const QWidget* widget) {
    return dynamic_cast<const ProgressWindow*>(widget->window()) != nullptr;
}

QWidget* keysWindowOf(QWidget* widget) {
    QWidget* window = widget->window();
    return inProgressWindow(window) ? window->parentWidget() : window;
}

} // namespace BackgroundWork
