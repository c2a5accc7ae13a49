// Load and save of a scraps document of 10,000 scraps, each a passage of a few hundred bytes.
#include "scrapboard/ScriptureListDocument.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int scrapCount = 10000;

const char* const verses[] = {
    "In the beginning God created the heaven and the earth.",
    "And the earth was without form, and void; and darkness was upon the face of the deep. "
    "And the Spirit of God moved upon the face of the waters.",
    "And God said, Let there be light: and there was light.",
    "The LORD is my shepherd; I shall not want.",
    "He maketh me to lie down in green pastures: he leadeth me beside the still waters.",
    "Yea, though I walk through the valley of the shadow of death, I will fear no evil: for "
    "thou art with me; thy rod and thy staff they comfort me.",
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth "
    "in him should not perish, but have everlasting life.",
    "In the beginning was the Word, and the Word was with God, and the Word was God.",
    "Charity suffereth long, and is kind; charity envieth not; charity vaunteth not itself, "
    "is not puffed up,",
    "Trust in the LORD with all thine heart; and lean not unto thine own understanding.",
    "Blessed are the meek: for they shall inherit the earth.",
    "Ask, and it shall be given you; seek, and ye shall find; knock, and it shall be opened "
    "unto you:",
};
const char* const books[] = {"Genesis", "Psalms", "John",   "1 Corinthians", "Proverbs",
                             "Matthew", "Isaiah", "Romans", "Revelation"};

// Passages of two to four verses, so each scrap's text is a few hundred bytes.
ScriptureListDocument makeDocument() {
    ScriptureListDocument doc;
    const int verseCount = int(std::size(verses));
    for (int i = 0; i < scrapCount; ++i) {
        const int chapter = 1 + i % 50;
        const int first = 1 + i % 30;
        const int length = 2 + i % 3;
        QString text;
        for (int v = 0; v < length; ++v) {
            if (v > 0)
                text += i % 2 ? u' ' : u'\n';
            text += QString::fromUtf8(verses[(i + v * 5) % verseCount]);
        }
        const QString citation = QStringLiteral("%1 %2:%3-%4")
                                     .arg(QString::fromUtf8(books[i % std::size(books)]))
                                     .arg(chapter)
                                     .arg(first)
                                     .arg(first + length - 1);
        doc.addScrap(citation, text);
    }
    return doc;
}

void BM_SaveScraps(benchmark::State& state) {
    QTemporaryDir dir;
    ScriptureListDocument doc = makeDocument();
    const QString path = dir.filePath("bench.lscr");
    doc.setFolderItem(path);
    for (auto _ : state)
        doc.saveScraps();
    state.counters["scraps"] = double(doc.getScrapCount());
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_LoadScraps(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.lscr");
    {
        ScriptureListDocument doc = makeDocument();
        doc.setFolderItem(path);
        doc.saveScraps();
    }
    qint64 loaded = 0;
    for (auto _ : state) {
        ScriptureListDocument doc(path);
        loaded = doc.getScrapCount();
        benchmark::DoNotOptimize(loaded);
    }
    if (loaded != scrapCount)
        state.SkipWithError("the document did not load back whole");
    state.counters["scraps"] = double(loaded);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_SaveScraps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScraps)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
