// Opening a generated scrapboard into a window, offscreen, as File > Open does: from the
// command to the moment the list holds every scrap, with the first one selected and previewed.
// 10,000 scraps (about 5 MB) should show within 0.1 s, 100,000 within 1 s and 1,000,000 empty
// scraps (5 MB) within 5 s, the peak memory within three times the file size and 64 bytes per
// line ("peak_of_budget" at most 1), also for 20 MB of short lines of text.
#include "BoardApplication.h"
#include "BoardCorpus.h"

#include "core/App.h"
#include "core/Startup.h"
#include "scrapboard/ScrapboardWindow.h"
#include "scrapboard/ScriptureListbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 hugeLineBytes = 200 * 1000 * 1000;

// Runs events until the window's list holds every scrap, however the window fills it.
bool waitUntilShown(ScrapboardWindow* window, qint64 expected) {
    QElapsedTimer clock;
    clock.start();
    QApplication::processEvents();
    while (window->Scriptures()->rowCount() < expected) {
        if (clock.elapsed() > 600'000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
    return true;
}

void open(benchmark::State& state, const QString& path, qint64 expected) {
    double peak = 0;
    bool whole = true;
    for (auto _ : state) {
        state.PauseTiming();
        const BoardCorpus::PeakMemory memory;
        state.ResumeTiming();
        ScrapboardWindow* window = BoardApplication::open(path);
        if (!window) {
            state.SkipWithError("the board did not open");
            return;
        }
        whole = waitUntilShown(window, expected) && whole;
        state.PauseTiming();
        peak = qMax(peak, double(memory.rise()));
        window->close();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (!whole)
        state.SkipWithError("the board did not show every scrap");
    const double size = double(QFileInfo(path).size());
    state.counters["scraps"] = double(expected);
    state.counters["file_bytes"] = size;
    state.counters["peak_per_file_byte"] = peak / size;
    state.counters["peak_of_budget"] = peak / BoardCorpus::memoryBudget(path);
}

void BM_OpenBoardWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("board.lscr");
    BoardCorpus::writeBoard(path, int(state.range(0)));
    open(state, path, state.range(0));
}

void BM_OpenEmptyScrapsWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.lscr");
    BoardCorpus::writeShape(path, BoardCorpus::Shape::EmptyScraps, state.range(0) * 5);
    open(state, path, state.range(0));
}

// A file of 20 MB that is mostly not scrap lines (10 M short lines of text and one scrap line):
// the most rows per byte a file can make, each kept byte for byte.
void BM_OpenShortTextLinesWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.lscr");
    BoardCorpus::writeShape(path, BoardCorpus::Shape::ShortTextLines, 20 * 1000 * 1000);
    ScriptureListDocument doc(path);
    open(state, path, doc.getScrapCount());
}

void BM_OpenHugeLineWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.lscr");
    BoardCorpus::writeHugeLine(path, hugeLineBytes);
    open(state, path, 1);
}

} // namespace

BENCHMARK(BM_OpenBoardWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEmptyScrapsWindow)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenShortTextLinesWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenHugeLineWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    BoardApplication application(argc, argv);
    return application.run(argc, argv);
}
