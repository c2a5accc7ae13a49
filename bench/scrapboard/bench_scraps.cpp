// Load and save of large scraps documents: 10,000 and 100,000 scraps of a few hundred bytes each
// (a load must grow linearly), and one scrap of a single 200 MB line. Each load also reports the
// peak memory it took above what was in use before, per byte of file ("peak_per_file_byte").
#include "BoardCorpus.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 hugeLineBytes = 200 * 1000 * 1000;

void BM_SaveScraps(benchmark::State& state) {
    QTemporaryDir dir;
    ScriptureListDocument doc = BoardCorpus::makeDocument(int(state.range(0)));
    const QString path = dir.filePath("bench.lscr");
    doc.setFolderItem(path);
    for (auto _ : state)
        doc.saveScraps();
    state.counters["scraps"] = double(doc.getScrapCount());
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void load(benchmark::State& state, const QString& path, qint64 expected) {
    qint64 loaded = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const BoardCorpus::PeakMemory memory;
        state.ResumeTiming();
        {
            ScriptureListDocument doc(path);
            loaded = doc.getScrapCount();
            benchmark::DoNotOptimize(loaded);
            state.PauseTiming();
        }
        peak = qMax(peak, double(memory.rise()));
        state.ResumeTiming();
    }
    if (loaded != expected)
        state.SkipWithError("the document did not load back whole");
    const double size = double(QFileInfo(path).size());
    state.counters["scraps"] = double(loaded);
    state.counters["file_bytes"] = size;
    state.counters["peak_per_file_byte"] = peak / size;
    state.SetBytesProcessed(state.iterations() * qint64(size));
}

void BM_LoadScraps(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.lscr");
    BoardCorpus::writeBoard(path, int(state.range(0)));
    load(state, path, state.range(0));
}

void BM_LoadHugeLine(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.lscr");
    BoardCorpus::writeHugeLine(path, hugeLineBytes);
    load(state, path, 1);
}

} // namespace

BENCHMARK(BM_SaveScraps)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScraps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeLine)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
