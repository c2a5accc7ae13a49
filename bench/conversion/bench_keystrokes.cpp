// How long the converter window keeps the user-interface thread busy while the user types at
// the end of a long input, with every option at its default (Auto convert, Auto paste and Join
// lines on). Real key events go to the input area of a window shown offscreen; a keystroke's
// time runs until the events it caused (painting included) have been handled.
//
// Inputs are generated web-copied scripture of about 10 KB, 200 KB and 4.3 MB (a whole Bible).
// Counters: median_ms and max_ms per keystroke; for the conversion that follows a pause in the
// typing, the same for that conversion with its painting; for a pasted Bible, the longest the
// paste held the thread at a time and how long it took until its output was shown (for a
// window that converts after a pause, that includes the pause, while the thread is free).

#include "ScriptureCorpus.h"
#include "converter_window/LectoriaWindow.h"
#include "converter_window/layout/TextArea.h"
#include "core/App.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "core/Startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <vector>

namespace {

struct Session {
    QTemporaryDir dir;
    App* app = nullptr;
    LectoriaWindow* window = nullptr;

    explicit Session(qsizetype inputBytes) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        LectoriaFileTypes::_Initialize();
        app = new App();
        app->setSharedMenuBar(sharedLectoriaMenuBar());
        Startup::_ApplicationAddMenuHandlers(app);
        app->setExitHook([](int) {});
        app->Event_Open();
        window = new LectoriaWindow(1);
        window->show();
        window->activateWindow();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(window);
        if (inputBytes > 0) {
            window->InputField()->setText(QString::fromUtf8(ScriptureCorpus::generate(inputBytes)));
            settle();
        }
        window->InputField()->setFocus();
        window->InputField()->moveCursor(QTextCursor::End);
        drain();
    }

    ~Session() {
        delete window;
        delete app;
    }

    // Handles the events that are waiting, painting included.
    static void drain() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Lets a waiting conversion land.
    void settle() {
#ifdef LECTORIA_CONVERSION_WAITS
        window->flushConversion();
#endif
        drain();
    }
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["max_ms"] = samples.back();
}

const int kKeys[] = {Qt::Key_A, Qt::Key_Space, Qt::Key_B, Qt::Key_Period};

void BM_Keystroke(benchmark::State& state) {
    Session session(state.range(0));
    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(session.window->InputField(), Qt::Key(kKeys[n++ % 4]));
        Session::drain();
        const double took = milliseconds(timer);
        state.SetIterationTime(took / 1000);
        samples.push_back(took);
    }
    report(state, samples);
}

#ifdef LECTORIA_CONVERSION_WAITS
// Records how long the user-interface thread works between two waits for events.
class BusyMeter {
public:
    BusyMeter() {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_context,
                         [this] { m_span.start(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_context, [this] {
            if (m_span.isValid())
                add(milliseconds(m_span));
            m_span.invalidate();
        });
    }
    void add(double ms) {
        m_total += ms;
        m_longest = std::max(m_longest, ms);
    }
    double total() const { return m_total; }
    double longest() const { return m_longest; }

private:
    QObject m_context;
    QElapsedTimer m_span;
    double m_total = 0;
    double m_longest = 0;
};

// A keystroke, then the pause that lets the conversion run: the conversion's work on the
// user-interface thread, its longest stretch without handling an event, and how long after the
// keystroke the output held the conversion of the new input.
void BM_ConversionAfterPause(benchmark::State& state) {
    Session session(state.range(0));
    std::vector<double> busy;
    std::vector<double> longest;
    std::vector<double> shown;
    int n = 0;
    for (auto _ : state) {
        QTest::keyClick(session.window->InputField(), Qt::Key(kKeys[n++ % 4]));
        Session::drain();
        QElapsedTimer sinceKey;
        sinceKey.start();
        const double cpuBefore = threadCpuMs();
        BusyMeter meter;
        while (session.window->conversionPending() && sinceKey.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QElapsedTimer paint;
        paint.start();
        Session::drain(); // the new output is painted
        meter.add(milliseconds(paint));
        shown.push_back(milliseconds(sinceKey));
        // The thread's own processor time: what the conversion cost it, waits excluded.
        busy.push_back(threadCpuMs() - cpuBefore);
        longest.push_back(meter.longest());
        state.SetIterationTime(busy.back() / 1000);
    }
    report(state, busy);
    std::sort(longest.begin(), longest.end());
    std::sort(shown.begin(), shown.end());
    state.counters["longest_stretch_ms"] = longest.back();
    state.counters["output_after_ms"] = shown[shown.size() / 2];
}
#endif

// Edit > Paste of a whole Bible into an empty input: the longest the thread went without
// handling events while the paste went in (paste_ms), how long until all of it was in, and how
// long from the paste until its output was shown.
void BM_PasteBible(benchmark::State& state) {
    const QString bible = QString::fromUtf8(ScriptureCorpus::generate(state.range(0)));
    std::vector<double> longest;
    std::vector<double> pasted;
    std::vector<double> shown;
    for (auto _ : state) {
        Session session(0);
        QGuiApplication::clipboard()->setText(bible);
        QElapsedTimer sincePaste;
        sincePaste.start();
        session.app->dispatch(QStringLiteral("EditPaste"));
        Session::drain();
        double stretch = milliseconds(sincePaste);
        // A paste that goes in by slices: each turn of the event loop is one stretch.
        while (session.window->InputField()->pasting() && sincePaste.elapsed() < 10000) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents();
            stretch = std::max(stretch, milliseconds(turn));
        }
        longest.push_back(stretch);
        pasted.push_back(milliseconds(sincePaste));
#ifdef LECTORIA_CONVERSION_WAITS
        while (session.window->conversionPending() && sincePaste.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
#endif
        Session::drain();
        shown.push_back(milliseconds(sincePaste));
        state.SetIterationTime(shown.back() / 1000);
        if (session.window->Outputfield()->text().isEmpty())
            state.SkipWithError("no output");
    }
    std::sort(longest.begin(), longest.end());
    std::sort(pasted.begin(), pasted.end());
    std::sort(shown.begin(), shown.end());
    state.counters["paste_ms"] = longest.back();
    state.counters["all_in_after_ms"] = pasted[pasted.size() / 2];
    state.counters["output_after_ms"] = shown[shown.size() / 2];
}

constexpr qsizetype kBible = 4300000;

} // namespace

BENCHMARK(BM_Keystroke)
    ->Arg(10000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->Arg(kBible)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
#ifdef LECTORIA_CONVERSION_WAITS
BENCHMARK(BM_ConversionAfterPause)
    ->Arg(200000)
    ->Arg(kBible)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_PasteBible)
    ->Arg(kBible)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
