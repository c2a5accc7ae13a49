#include "platform/BackgroundWork.h"

#include "platform/PlatformApplication.h"
#include "platform/PlatformWindow.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <thread>

namespace BackgroundWork {

namespace {

// Work that ends sooner shows no progress window at all.
constexpr int kShowAfterMs = 500;
// How often the progress window follows the work.
constexpr int kTickMs = 50;
constexpr int kSteps = 1000;

int g_running = 0;

// The window the progress window stands over: the active one, or the frontmost of ours.
QWidget* frontWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    auto* app = PlatformApplication::instance();
    return app ? app->frontWindow() : nullptr;
}

// What the user sees while the work goes on: what is being done, how far it has got, and Cancel.
// Escape and a request to close it cancel; it closes only when the work has ended.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(const QString& label, Progress& progress)
        : QDialog(frontWindow()), m_progress(progress) {
        setWindowTitle(QStringLiteral("Lectoria"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(label, this);
        m_bar = new QProgressBar(this);
        m_bar->setAccessibleName(QStringLiteral("Progress"));
        m_bar->setTextVisible(false);
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("CancelButton"));
        layout->addWidget(m_label);
        layout->addWidget(m_bar);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
        setMinimumWidth(360);
        follow();
    }

    // Shows how far the work has got.
    void follow() {
        const int permille = m_progress.permille();
        if (permille < 0) {
            m_bar->setRange(0, 0); // busy, with no end known
        } else {
            m_bar->setRange(0, kSteps);
            m_bar->setValue(permille);
        }
    }

    // Cancel, Escape and a close request all end here: the work is told to stop, and the window
    // stays until it has.
    void reject() override {
        if (m_progress.cancelled())
            return;
        m_progress.cancel();
        m_cancel->setEnabled(false);
        m_label->setText(QStringLiteral("Cancelling\u2026"));
    }

private:
    Progress& m_progress;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace

void Progress::report(qint64 done, qint64 total) {
    m_done = done;
    m_total = total;
    if (m_cancelled)
        throw Cancelled();
}

int Progress::permille() const {
    const qint64 total = m_total;
    if (total <= 0)
        return -1;
    const qint64 done = m_done;
    return int(qBound(qint64(0), done * kSteps / total, qint64(kSteps)));
}

bool run(const QString& label, const std::function<void(Progress&)>& work) {
    Progress progress;
    std::exception_ptr error;
    bool cancelled = false;
    std::atomic<bool> finished{false};
    QObject waker; // the worker's last word reaches the waiting thread through it
    std::thread worker([&] {
        try {
            work(progress);
        } catch (const Cancelled&) {
            cancelled = true;
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        QMetaObject::invokeMethod(
            &waker, [] {}, Qt::QueuedConnection);
    });

    ++g_running;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<ProgressWindow> window;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &waker, [&] {
        if (!window && clock.elapsed() >= kShowAfterMs && !finished) {
            window = std::make_unique<ProgressWindow>(label, progress);
            window->show();
            // It takes the keys, so Escape cancels.
            window->activateWindow();
        }
        if (window)
            window->follow();
    });
    tick.start(kTickMs);
    while (!finished) {
        // Input waits until the progress window can take it: the window is modal, so input
        // reaches nothing else. Once cancelled, nothing is waiting for input.
        const bool input = window && !progress.cancelled();
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents |
            (input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
    }
    tick.stop();
    worker.join();
    --g_running;
    window.reset();
    if (error)
        std::rethrow_exception(error);
    return !cancelled;
}

bool running() {
    return g_running > 0;
}

} // namespace BackgroundWork
