// How long the converter window keeps the user-interface thread busy while the user types at
// the end of a long input, with every option at its default (Auto convert, Auto paste and Join
// lines on). Real key events go to the input area of a window shown offscreen; a keystroke's
// time runs until the events it caused (painting included) have been handled.
//
// Inputs are generated web-copied scripture of about 10 KB, 200 KB and 4.3 MB (a whole Bible).
// Counters: median_ms and max_ms per keystroke; for the conversion that follows a pause in the
// typing, the same for that conversion with its painting; for a paste of a Bible and of 100 MB,
// the longest the thread went without handling events, how long until the output was shown
// and copied (for a window that converts after a pause, that includes the pause, while the
// thread is free), the peak memory per pasted byte, and the 100 MB time over the Bible's. For
// the keys of the output area on a whole-Bible output, each pressed right after a new output, a
// zoom or a resize: median_ms and max_ms over all of them, and each key's longest. For what
// assistive technology asks of an output of 8 KB and of a whole Bible (the character, word,
// sentence, line and paragraph at a place, and the character at a point): median_ms and max_ms.
// For a text file of a Bible and of 100 MB dropped on the input: the longest stretch without
// handling events, when the output was shown, and how long Edit > Undo of the drop took.

#include "ScriptureCorpus.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/InputText.h"
#include "converter_window/LectoriaWindow.h"
#include "converter_window/layout/TextArea.h"
#include "core/App.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "core/Startup.h"
#include "platform/MenuItems.h"
#include "tests/platform/ShownProgress.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Session {
    QTemporaryDir dir;
    App* app = nullptr;
    LectoriaWindow* window = nullptr;

    // The input holds generated scripture of that size, as one line when told.
    explicit Session(qsizetype inputBytes, bool oneLine = false) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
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
            QByteArray utf8 = ScriptureCorpus::generate(inputBytes);
            if (oneLine)
                utf8 = ScriptureCorpus::asSingleLine(std::move(utf8));
            window->InputField()->setText(QString::fromUtf8(utf8));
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
    Session session(state.range(0), state.range(1) != 0);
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

#ifdef LECTORIA_CONVERSION_WAITS
#ifdef Q_OS_LINUX
// The process's peak resident memory in bytes since the last resetPeakMemory(), or -1.
qint64 peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}
qint64 residentMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}
void resetPeakMemory() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
#else
qint64 peakMemory() {
    return -1;
}
qint64 residentMemory() {
    return -1;
}
void resetPeakMemory() {}
#endif

// How the pasted text ends its lines: as generated (LF and CR LF), not at all (one joined
// line), CR, U+2029 (paragraph separator) or U+2028 (line separator).
enum PasteForm { AsGenerated, SingleLine, CR, ParagraphSeparators, LineSeparators, FormCount };

QByteArray pasteText(qsizetype bytes, int form) {
    QByteArray utf8 = ScriptureCorpus::generate(bytes);
    switch (form) {
    case SingleLine:
        return ScriptureCorpus::asSingleLine(std::move(utf8));
    case CR:
        return ScriptureCorpus::withLineEnds(utf8, "\r");
    case ParagraphSeparators:
        return ScriptureCorpus::withLineEnds(utf8, "\xE2\x80\xA9");
    case LineSeparators:
        return ScriptureCorpus::withLineEnds(utf8, "\xE2\x80\xA8");
    default:
        return utf8;
    }
}

// Handles the events that are waiting, once, and adds how long that took to the meter. A long
// paste or drop goes in by slices that follow one another on a timer of no interval: the loop
// never sleeps between them, so only timing each pass shows the longest of them.
void timedPass(BusyMeter& meter) {
    QElapsedTimer pass;
    pass.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    meter.add(milliseconds(pass));
}

// Waits, pass by pass, while going in is true (the text still going in), then while the window's
// conversion is pending, then for the new output to be painted, all timed on the meter: when the
// text was in, and when its output showed, in milliseconds since since started.
struct Arrival {
    double in = 0;
    double shown = 0;
};
Arrival waitForOutput(Session& session, BusyMeter& meter, const QElapsedTimer& since,
                      const std::function<bool()>& goingIn) {
    Arrival arrival;
    while (goingIn() && since.elapsed() < 600000)
        timedPass(meter);
    arrival.in = milliseconds(since);
    while (session.window->conversionPending() && since.elapsed() < 600000)
        timedPass(meter);
    QElapsedTimer paint;
    paint.start();
    Session::drain(); // the new output is painted
    meter.add(milliseconds(paint));
    arrival.shown = milliseconds(since);
    return arrival;
}

// A screen reader that asks the input, every 10 ms, what it asks as the caret moves: the
// length, the caret, the line, word and character there and the character's box.
class ScreenReader {
public:
    explicit ScreenReader(TextArea* area) : m_area(area) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ask(); });
        m_timer.start();
    }

private:
    void ask() {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_area);
        QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
        if (!text)
            return;
        benchmark::DoNotOptimize(text->characterCount());
        const int caret = text->cursorPosition();
        int start = 0;
        int end = 0;
        for (const auto type :
             {QAccessible::LineBoundary, QAccessible::WordBoundary, QAccessible::CharBoundary})
            benchmark::DoNotOptimize(text->textAtOffset(caret, type, &start, &end));
        benchmark::DoNotOptimize(text->characterRect(caret));
    }

    TextArea* m_area;
    QTimer m_timer;
};

// The median output time of the whole-Bible paste of this run, by form, for the longer pastes'
// ratio.
double g_bibleShownMs[FormCount] = {};

// Edit > Paste of generated scripture into an empty input, with every option at its default
// (Auto convert and Auto paste on): the longest the thread went without handling events from
// the paste until its output was shown and copied (longest_stretch_ms: min, median and max over
// the runs), how long until all of it was in, how long until its output was shown, and the peak
// memory above what the process held before the paste, per byte of pasted UTF-8 text, and how
// long a paint of the input takes then (repaint_ms: min, median and max). For
// pastes longer than a Bible, shown_vs_bible is the output time over the Bible's in this run.
void BM_Paste(benchmark::State& state) {
    const QByteArray utf8 = pasteText(state.range(0), int(state.range(1)));
    const QString text = QString::fromUtf8(utf8);
    const bool asked = state.range(2) != 0;
    std::vector<double> longest;
    std::vector<double> pasted;
    std::vector<double> shown;
    std::vector<double> memory;
    std::vector<double> afterwards;
    for (auto _ : state) {
        Session session(0);
        QGuiApplication::clipboard()->setText(text);
        Session::drain();
        const qint64 before = residentMemory();
        resetPeakMemory();
        std::unique_ptr<ScreenReader> reader;
        if (asked)
            reader = std::make_unique<ScreenReader>(session.window->InputField());
        BusyMeter meter;
        QElapsedTimer sincePaste;
        sincePaste.start();
        session.app->dispatch(MenuItems::EditPaste);
        meter.add(milliseconds(sincePaste));
        const Arrival arrival = waitForOutput(session, meter, sincePaste, [&session] {
            return session.window->InputField()->pasting();
        });
        pasted.push_back(arrival.in);
        shown.push_back(arrival.shown);
        longest.push_back(meter.longest());
        // Then a paint of the input, as a blink of the caret or an expose of the window asks.
        QElapsedTimer repaint;
        repaint.start();
        session.window->InputField()->viewport()->repaint();
        afterwards.push_back(milliseconds(repaint));
        const qint64 peak = peakMemory();
        if (peak > 0 && before > 0)
            memory.push_back(double(peak - before) / double(utf8.size()));
        state.SetIterationTime(shown.back() / 1000);
        state.PauseTiming();
        // Checked outside the measure: the output is the conversion of all of the text, and the
        // clipboard holds it.
        const QString output = session.window->Outputfield()->text();
        if (output.isEmpty() || output != ConversionPipeline::convertText(
                                              InputText::asAreaGivesIt(text), ConversionOptions{}))
            state.SkipWithError("wrong output");
        else if (QGuiApplication::clipboard()->text() != output)
            state.SkipWithError("wrong clipboard");
        state.ResumeTiming();
    }
    std::sort(longest.begin(), longest.end());
    std::sort(pasted.begin(), pasted.end());
    std::sort(shown.begin(), shown.end());
    std::sort(memory.begin(), memory.end());
    state.counters["longest_stretch_min_ms"] = longest.front();
    state.counters["longest_stretch_ms"] = longest[longest.size() / 2];
    state.counters["longest_stretch_max_ms"] = longest.back();
    std::sort(afterwards.begin(), afterwards.end());
    state.counters["repaint_min_ms"] = afterwards.front();
    state.counters["repaint_ms"] = afterwards[afterwards.size() / 2];
    state.counters["repaint_max_ms"] = afterwards.back();
    state.counters["all_in_after_ms"] = pasted[pasted.size() / 2];
    state.counters["output_after_ms"] = shown[shown.size() / 2];
    state.counters["output_min_ms"] = shown.front();
    state.counters["output_max_ms"] = shown.back();
    if (!memory.empty())
        state.counters["peak_per_byte"] = memory.back();
    if (state.range(0) <= 5000000)
        g_bibleShownMs[state.range(1)] = shown[shown.size() / 2];
    else if (g_bibleShownMs[state.range(1)] > 0)
        state.counters["shown_vs_bible"] = shown[shown.size() / 2] / g_bibleShownMs[state.range(1)];
}

// A text file of generated scripture dropped on an input that holds a few lines (or, when the
// second argument is 1, the same scripture joined into one line, as a converted book pasted back
// holds it), with every option at its default: the longest the thread went without handling events
// from the drop until its output was shown and copied (longest_stretch_ms: median and max over the
// runs), how long until all of it was in and until its output was shown; then Edit > Undo of the
// drop, which brings the input back: how long it took (undo_ms, median and max), the longest
// the thread went without handling events meanwhile (undo_stretch_ms: min, median and max), and
// when its progress window showed (undo_progress_after_ms, median, for Undos long enough).
void BM_Drop(benchmark::State& state) {
    const QByteArray utf8 = ScriptureCorpus::generate(state.range(0));
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("dropped.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(utf8) != utf8.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    const QString expected = ConversionPipeline::convertText(
        InputText::asAreaGivesIt(QString::fromUtf8(utf8)), ConversionOptions{});
    std::vector<double> longest;
    std::vector<double> dropped;
    std::vector<double> shown;
    std::vector<double> undone;
    std::vector<double> undoLongest;
    std::vector<double> progressShown;
    for (auto _ : state) {
        Session session(0);
        TextArea* input = session.window->InputField();
        const QString before = state.range(1) == 0
                                   ? QStringLiteral("Psalm 23\n1 The LORD is my shepherd.\n")
                                   : QString::fromUtf8(ScriptureCorpus::asSingleLine(utf8));
        input->setText(before);
        session.settle();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget* target = input->viewport();
        const QPoint pos(20, 20);
        QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        BusyMeter meter;
        QElapsedTimer sinceDrop;
        sinceDrop.start();
        QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        meter.add(milliseconds(sinceDrop));
        // The file is read off the window's thread, then goes in by slices.
        const Arrival arrival = waitForOutput(session, meter, sinceDrop, [&session, input] {
            return session.window->readingDrop() || input->pasting();
        });
        dropped.push_back(arrival.in);
        shown.push_back(arrival.shown);
        longest.push_back(meter.longest());
        state.SetIterationTime(shown.back() / 1000);
        state.PauseTiming();
        if (!drop.isAccepted() || session.window->Outputfield()->text() != expected)
            state.SkipWithError("wrong output");
        else if (QGuiApplication::clipboard()->text() != expected)
            state.SkipWithError("wrong clipboard");
        state.ResumeTiming();
        // A timer that fires at every pass of the event loop tells how long the thread went
        // without one during the Undo, and when the progress window showed.
        QElapsedTimer sinceUndo;
        QElapsedTimer sincePass;
        double undoStretch = 0;
        QTimer pass;
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            undoStretch = std::max(undoStretch, milliseconds(sincePass));
            sincePass.start();
            if (shownProgress() && progressShown.size() < undone.size() + 1)
                progressShown.push_back(milliseconds(sinceUndo));
        });
        sinceUndo.start();
        sincePass.start();
        pass.start();
        session.app->dispatch(MenuItems::EditUndo);
        pass.stop();
        QElapsedTimer paint;
        paint.start();
        Session::drain();
        undoStretch = std::max(
            {undoStretch, milliseconds(sincePass) - milliseconds(paint), milliseconds(paint)});
        undone.push_back(milliseconds(sinceUndo));
        undoLongest.push_back(undoStretch);
        if (input->text() != before)
            state.SkipWithError("Undo did not bring the input back");
    }
    std::sort(longest.begin(), longest.end());
    std::sort(dropped.begin(), dropped.end());
    std::sort(shown.begin(), shown.end());
    std::sort(undone.begin(), undone.end());
    state.counters["longest_stretch_min_ms"] = longest.front();
    state.counters["longest_stretch_ms"] = longest[longest.size() / 2];
    state.counters["longest_stretch_max_ms"] = longest.back();
    state.counters["all_in_after_ms"] = dropped[dropped.size() / 2];
    state.counters["output_after_ms"] = shown[shown.size() / 2];
    state.counters["undo_ms"] = undone[undone.size() / 2];
    state.counters["undo_max_ms"] = undone.back();
    std::sort(undoLongest.begin(), undoLongest.end());
    state.counters["undo_stretch_min_ms"] = undoLongest.front();
    state.counters["undo_stretch_ms"] = undoLongest[undoLongest.size() / 2];
    state.counters["undo_stretch_max_ms"] = undoLongest.back();
    if (!progressShown.empty()) {
        std::sort(progressShown.begin(), progressShown.end());
        state.counters["undo_progress_after_ms"] = progressShown[progressShown.size() / 2];
    }
}
#endif

constexpr qsizetype kBible = 4300000;

// The output of generated scripture of that many bytes under the default options.
QString defaultOutput(qsizetype inputBytes) {
    return ConversionPipeline::convertText(
        InputText::asAreaGivesIt(QString::fromUtf8(ScriptureCorpus::generate(inputBytes))),
        ConversionOptions{});
}

// What happened to the output just before the key: a new output, a zoom, a resize.
enum OutputChange { NewOutput, Zoom, Resize };

struct OutputKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys the output area answers by itself.
const OutputKey kOutputKeys[] = {
    {"End", Qt::Key_End, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
    {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
};

// A key on the output of a whole Bible under the default options (one joined paragraph of
// 3.7 MB), pressed right after the output changed in the way of the argument, while the view
// has not laid out all of it: the key's time runs until the events it caused have been handled.
void BM_OutputKey(benchmark::State& state) {
    const auto change = OutputChange(state.range(0));
    Session session(0);
    TextArea* output = session.window->Outputfield();
    const QString converted = defaultOutput(kBible);
    // Two outputs that differ at their start, so that nothing of one's layout serves the other.
    const QString outputs[2] = {converted, QStringLiteral("X") + converted.mid(1)};
    output->setText(outputs[0]);
    output->setFocus();
    Session::drain();
    const QSize size = session.window->size();
    std::vector<double> samples;
    std::vector<double> longest(std::size(kOutputKeys), 0);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        switch (change) {
        case NewOutput:
            output->setText(outputs[(n + 1) % 2]);
            break;
        case Zoom:
            if (n % 2 == 0)
                output->zoomIn(1);
            else
                output->zoomOut(1);
            break;
        case Resize:
            session.window->resize(size + QSize(n % 2 == 0 ? 40 : 0, 0));
            break;
        }
        Session::drain();
        if (output->longTextView()->isLaidOut())
            state.SkipWithError("the view laid out all of the output before the key");
        state.ResumeTiming();
        const size_t k = size_t(n++) % std::size(kOutputKeys);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(output, kOutputKeys[k].key, kOutputKeys[k].modifiers);
        Session::drain();
        const double took = milliseconds(timer);
        state.SetIterationTime(took / 1000);
        samples.push_back(took);
        longest[k] = std::max(longest[k], took);
    }
    report(state, samples);
    for (size_t k = 0; k < std::size(kOutputKeys); ++k)
        state.counters[std::string(kOutputKeys[k].name) + "_max_ms"] = longest[k];
}

// What a screen reader asks of the output (or, when the third argument is 1, of the input
// holding the same one-line text), at places spread over all of it, right after the text
// arrived: the item of a kind (the argument's QAccessible::TextBoundaryType, or -1 for
// the character at a point of the view) at the place, and the one after it.
void BM_AccessibleQuery(benchmark::State& state) {
    Session session(0);
    TextArea* output =
        state.range(2) == 0 ? session.window->Outputfield() : session.window->InputField();
    output->setText(defaultOutput(state.range(0)));
    Session::drain();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(output);
    QAccessibleTextInterface* reader = iface ? iface->textInterface() : nullptr;
    if (!reader) {
        state.SkipWithError("no text interface");
        return;
    }
    const int length = reader->characterCount();
    const auto type = QAccessible::TextBoundaryType(state.range(1));
    QWidget* viewport = output->viewport();
    std::vector<double> samples;
    quint32 n = 0;
    for (auto _ : state) {
        // Places spread over the text, none twice in a row.
        const int at = int((quint64(++n) * 2654435761u) % quint64(length));
        QElapsedTimer timer;
        timer.start();
        int start = 0;
        int end = 0;
        if (state.range(1) < 0) {
            const QPoint point(int(at % quint32(viewport->width())),
                               int(at % quint32(viewport->height())));
            benchmark::DoNotOptimize(reader->offsetAtPoint(viewport->mapToGlobal(point)));
        } else {
            benchmark::DoNotOptimize(reader->textAtOffset(at, type, &start, &end));
            benchmark::DoNotOptimize(reader->textAfterOffset(at, type, &start, &end));
        }
        const double took = milliseconds(timer);
        state.SetIterationTime(took / 1000);
        samples.push_back(took);
    }
    report(state, samples);
}

} // namespace

// Arguments: the input's size, and 1 when it is one line (a joined book), which the input shows
// and edits through its long-text view.
BENCHMARK(BM_Keystroke)
    ->Args({10000, 0})
    ->Args({200000, 0})
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->Args({kBible, 0})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)
    ->Args({200000, 1})
    ->Args({1000000, 1})
    ->Args({kBible, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
// Arguments: the input's size, the kind of item asked for, and the area asked (0: the output,
// 1: the input).
BENCHMARK(BM_AccessibleQuery)
    ->ArgsProduct({{8000, kBible},
                   {QAccessible::CharBoundary, QAccessible::WordBoundary,
                    QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                    QAccessible::ParagraphBoundary, -1},
                   {0, 1}})
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
// Argument: the change just before the key (OutputChange). Three runs of every key.
BENCHMARK(BM_OutputKey)
    ->Arg(NewOutput)
    ->Arg(Zoom)
    ->Arg(Resize)
    ->UseManualTime()
    ->Iterations(3 * int(std::size(kOutputKeys)))
    ->Unit(benchmark::kMillisecond);
#ifdef LECTORIA_CONVERSION_WAITS
BENCHMARK(BM_ConversionAfterPause)
    ->Arg(200000)
    ->Arg(kBible)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
#endif
#ifdef LECTORIA_CONVERSION_WAITS
// The second argument is the form of the text (PasteForm). Form 1 pastes the text as one single
// line (a joined book copied from an output), which goes in by slices as the other forms do,
// while the input's long-text view shows it; it is not run at 100 MB. Forms 2 to 4 end the lines
// with CR, U+2029 and U+2028: each line is a paragraph of its own, as with LF.
// The third argument is 1 when a screen reader asks the input every 10 ms meanwhile.
BENCHMARK(BM_Paste)
    ->Args({kBible, AsGenerated, 0})
    ->Args({kBible, CR, 0})
    ->Args({kBible, ParagraphSeparators, 0})
    ->Args({kBible, LineSeparators, 0})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paste)
    ->Args({100000000, AsGenerated, 0})
    ->Args({100000000, CR, 0})
    ->Args({100000000, ParagraphSeparators, 0})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// One joined line against the same text with its line ends, at three sizes.
BENCHMARK(BM_Paste)
    ->ArgsProduct({{200000, 1000000, kBible}, {AsGenerated, SingleLine}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// Argument: the dropped file's size.
// Arguments: the dropped file's size, and what the input held (1: the same text as one line).
BENCHMARK(BM_Drop)
    ->Args({kBible, 0})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drop)
    ->Args({100000000, 0})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drop)
    ->Args({1000000, 1})
    ->Args({kBible, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
