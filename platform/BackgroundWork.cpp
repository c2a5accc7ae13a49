#include "platform/BackgroundWork.h"

#include "platform/Guard.h"
#include "platform/Seams.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#if LECTORIA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace BackgroundWork {

namespace {

// Work that ends sooner shows no progress window at all.
constexpr int kShowAfterMs = 500;
// How often the progress window follows the work.
constexpr int kTickMs = 50;
constexpr int kSteps = 1000;
// How long what waited waits for the keys to come back to their window before it runs anyway.
constexpr int kKeysBackMs = 1000;

int g_running = 0;
// While the keys are on their way back to their window, what waited waits on.
bool g_keysAwaited = false;

bool mayRunHeld() {
    return !running() && !g_keysAwaited;
}

std::deque<std::function<void()>>& held() {
    static std::deque<std::function<void()>> waiting;
    return waiting;
}

// Runs what waited for the work, in order, until some of it starts work of its own: the rest
// then waits for that.
void runHeld() {
    while (mayRunHeld() && !held().empty()) {
        const std::function<void()> next = std::move(held().front());
        held().pop_front();
        Guard::run(next);
    }
}

// Runs what waited once window has the keys again: a key typed into the progress window goes to
// the control that has them then, and a command acts on it. Without a window manager the X
// server gives the keys back a moment after the progress window has gone.
void runHeldOnceTheKeysAreIn(QWidget* window) {
    if (!window || window->isActiveWindow()) {
        QMetaObject::invokeMethod(qApp, &runHeld, Qt::QueuedConnection);
        return;
    }
    g_keysAwaited = true;
    auto* watch = new QObject(qApp);
    const auto run = [watch, done = std::make_shared<bool>(false)] {
        // Once only, whichever comes first.
        if (std::exchange(*done, true))
            return;
        g_keysAwaited = false;
        watch->deleteLater();
        QMetaObject::invokeMethod(qApp, &runHeld, Qt::QueuedConnection);
    };
    QObject::connect(qApp, &QApplication::focusChanged, watch,
                     [run, window = QPointer<QWidget>(window)] {
                         if (!window || window->isActiveWindow())
                             run();
                     });
    QTimer::singleShot(kKeysBackMs, watch, run);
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
        setWindowModality(Qt::ApplicationModal);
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
    // The window the keys go back to, or null when they stay where they are.
    QWidget* giveBack(bool taken) const {
        if (!taken || !m_focus || !m_focus->isVisible())
            return nullptr;
        QWidget* window = m_focus->window();
        if (!window->isActiveWindow())
            window->activateWindow();
        m_focus->setFocus(Qt::OtherFocusReason);
        return window;
    }

private:
    QPointer<QWidget> m_focus;
};

#if LECTORIA_HAVE_XCB
// From the moment the progress window shows until the X server has given it the keys, keys
// still arrive for the window under it, which the progress window now blocks, and Qt would drop
// them. They are kept, and sent again once the progress window has the keys (which keeps them for
// after the work, as it keeps its own), or once the work has ended.
class KeysToProgress : public QAbstractNativeEventFilter {
public:
    explicit KeysToProgress(QWidget* progress) : m_progress(progress) {
        qApp->installNativeEventFilter(this);
        m_focusWatch =
            QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this](QWindow* focus) {
                if (m_progress && focus == m_progress->windowHandle())
                    send(std::exchange(m_kept, {}));
            });
    }
    // Called while the work still counts as running, so that keys still kept go after what
    // waited before them.
    ~KeysToProgress() override {
        QObject::disconnect(m_focusWatch);
        qApp->removeNativeEventFilter(this);
        if (!m_kept.empty())
            afterWork([kept = std::move(m_kept)] { send(kept); });
    }
    KeysToProgress(const KeysToProgress&) = delete;
    KeysToProgress& operator=(const KeysToProgress&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !m_progress || !m_progress->isVisible() ||
            QApplication::activeModalWidget() != m_progress ||
            QGuiApplication::focusWindow() == m_progress->windowHandle())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout, the size of every core event.
        xcb_key_press_event_t key;
        std::memcpy(&key, message, sizeof key);
        key.response_type = kind;
        m_kept.push_back(key);
        return true;
    }

private:
    // To the windows they were typed in: Qt hands a key to the window that has the keys, and the
    // progress window may be gone by the time they come back.
    static void send(const std::vector<xcb_key_press_event_t>& keys) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection || keys.empty())
            return;
        for (const xcb_key_press_event_t& key : keys) {
            xcb_send_event(connection, 0, key.event,
                           key.response_type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                              : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&key));
        }
        xcb_flush(connection);
    }

    QPointer<QWidget> m_progress;
    QMetaObject::Connection m_focusWatch;
    std::vector<xcb_key_press_event_t> m_kept;
};
#else
// Without X, keys reach the progress window through Qt alone.
class KeysToProgress {
public:
    explicit KeysToProgress(QWidget*) {}
};
#endif

// What every wait for work shares: the count of waits; the progress window, owned by the window
// whose work it shows (or alone while there is none yet), never by whatever dialog happens to be
// active, and shown from half a second on while the work still goes on; and, once the wait ends,
// the keys given back and what waited run.
class Wait {
public:
    Wait(QWidget* owner, const QString& label, Progress& progress, bool cancellable,
         QEventLoop& loop, std::function<bool()> goesOn)
        : m_keys(owner) {
        ++g_running;
        m_window =
            new ProgressWindow(owner ? owner->window() : nullptr, label, progress, cancellable);
        QTimer::singleShot(kShowAfterMs, &loop, [this, goesOn = std::move(goesOn)] {
            if (m_window && goesOn() && !m_window->isVisible()) {
                m_window->follow();
                m_window->show();
                m_shown = true;
                m_keysToWindow = std::make_unique<KeysToProgress>(m_window);
                // It takes the keys, so Escape cancels.
                m_window->activateWindow();
            }
        });
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() {
        m_keysToWindow.reset();
        delete m_window.data();
        QWidget* keysBackIn = m_keys.giveBack(m_shown);
        if (--g_running == 0 && !held().empty())
            runHeldOnceTheKeysAreIn(keysBackIn);
    }
    // Tells the window, once it shows, how far the work has got.
    void follow() const {
        if (m_window && m_window->isVisible())
            m_window->follow();
    }

private:
    const FocusKeeper m_keys;
    QPointer<ProgressWindow> m_window;
    bool m_shown = false;
    std::unique_ptr<KeysToProgress> m_keysToWindow;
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

void afterWork(std::function<void()> then) {
    if (mayRunHeld() && held().empty()) {
        Guard::run(then);
        return;
    }
    held().push_back(std::move(then));
    if (mayRunHeld())
        QMetaObject::invokeMethod(qApp, &runHeld, Qt::QueuedConnection);
}

} // namespace BackgroundWork
