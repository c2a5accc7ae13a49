// Throughput of the conversion pipeline with every option on, over about 4 MB of generated
// web-copied scripture, as many lines and as one single line.

#include "ScriptureCorpus.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray& corpus() {
    static const QByteArray text = ScriptureCorpus::generate(4 << 20);
    return text;
}

void convert(benchmark::State& state, const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    const ConversionOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(ConversionPipeline::convertText(text, options));
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

void BM_ConvertLines(benchmark::State& state) {
    convert(state, corpus());
}

void BM_ConvertSingleLine(benchmark::State& state) {
    convert(state, ScriptureCorpus::asSingleLine(corpus()));
}

// What lectoria-convert does around the pipeline: decode UTF-8, convert, encode.
void BM_ConvertLinesFromUtf8(benchmark::State& state) {
    const ConversionOptions options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ConversionPipeline::convertText(QString::fromUtf8(corpus()), options).toUtf8());
    }
    state.SetBytesProcessed(state.iterations() * corpus().size());
}

} // namespace

BENCHMARK(BM_ConvertLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSingleLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLinesFromUtf8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
