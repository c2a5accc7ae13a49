// Load and save of large scraps documents: 10,000 and 100,000 scraps of a few hundred bytes each
// (a load must grow linearly), one scrap of a single 200 MB line, and 20 MB files of every shape
// of BoardCorpus. Each load also reports the peak memory it took above what was in use before,
// per byte of file ("peak_per_file_byte") and as a share of its budget of three times the file
// size and 64 bytes per line ("peak_of_budget", at most 1).
#include "BoardCorpus.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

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
    state.counters["peak_of_budget"] = peak / BoardCorpus::memoryBudget(path);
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

void BM_LoadShape(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("shape.lscr");
    const auto shape = BoardCorpus::Shape(state.range(0));
    BoardCorpus::writeShape(path, shape, 20 * 1000 * 1000);
    state.SetLabel(BoardCorpus::shapeName(shape));
    qint64 expected = 0;
    {
        ScriptureListDocument doc(path);
        expected = doc.getScrapCount();
    }
    load(state, path, expected);
}

// A board of a million scraps read and kept: the memory the document then holds above what was
// in use before ("added_mb"), and the peak of the load. The scraps are short (a citation and the
// start of a verse), of one character each ("1" and "a"), or empty: the last two show what a
// scrap costs beyond its text, which must stay within 80 MB a million.
enum class MillionShape { Short, OneCharacter, Empty };

void BM_MillionScrapsMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("million.lscr");
    switch (MillionShape(state.range(0))) {
    case MillionShape::Short:
        state.SetLabel("short scraps");
        BoardCorpus::writeShortScraps(path, 1'000'000);
        break;
    case MillionShape::OneCharacter:
        // Each line is 12 characters and its line end.
        state.SetLabel("one-character scraps");
        BoardCorpus::writeShape(path, BoardCorpus::Shape::ShortScraps, 13'000'000);
        break;
    case MillionShape::Empty:
        // Each line is "AA==" and its line end.
        state.SetLabel("empty scraps");
        BoardCorpus::writeShape(path, BoardCorpus::Shape::EmptyScraps, 5'000'000);
        break;
    }
    std::vector<double> added, peaks;
    for (auto _ : state) {
        const BoardCorpus::PeakMemory memory;
        ScriptureListDocument doc(path);
        added.push_back(double(memory.now()) / 1e6);
        peaks.push_back(double(memory.rise()) / 1e6);
        if (doc.getScrapCount() != 1'000'000)
            state.SkipWithError("the document did not load back whole");
    }
    std::sort(added.begin(), added.end());
    std::sort(peaks.begin(), peaks.end());
    state.counters["added_mb_min"] = added.front();
    state.counters["added_mb_median"] = added[added.size() / 2];
    state.counters["added_mb_max"] = added.back();
    state.counters["peak_mb_median"] = peaks[peaks.size() / 2];
}

} // namespace

BENCHMARK(BM_MillionScrapsMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadShape)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveScraps)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScraps)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeLine)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
