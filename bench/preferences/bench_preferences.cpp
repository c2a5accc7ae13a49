// The preference part of start-up (the application's Open event), on stores of growing size:
// a normal one (a few hundred bytes) should add nothing measurable, and an 86 MB one at most
// 5 s. The large stores hold their bulk as further pairs in the program's own group, in another
// group, or in one long value; one of them also lacks an option, so that start-up saves the
// whole file.
#include "conversion/OptionTable.h"
#include "core/App.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

enum Bulk { InOwnGroup = 0, InOtherGroup = 1, InOneValue = 2 };

// A store of about megabytes MB; 0 makes one with the thirteen options only.
bool writeStore(const QString& path, qint64 megabytes, Bulk bulk, bool lacksOption) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 target = megabytes * 1000 * 1000;
    auto filler = [&](QByteArray& out) {
        const QByteArray text = " a value of some length as a long-used store may hold";
        for (qint64 n = 0; out.size() < target; ++n)
            out += "setting" + QByteArray::number(n).rightJustified(9, '0') + '=' +
                   QByteArray::number(n) + text + '\n';
    };
    QByteArray out;
    out.reserve(target + 4096);
    out += "[Lectoria2]\n";
    for (const QString& key : OptionTable::keys())
        if (!(lacksOption && key == QLatin1String("joinLines")))
            out += key.toUtf8() + (key == QLatin1String("autoPaste") ? "=false\n" : "=true\n");
    if (bulk == InOwnGroup) {
        filler(out);
    } else if (bulk == InOneValue) {
        out += "note=";
        out += QByteArray(target, 'x');
        out += '\n';
    } else {
        out += "\n[Other]\n";
        filler(out);
    }
    return file.write(out) == out.size() && file.flush();
}

void BM_StartUpPreferences(benchmark::State& state) {
    const qint64 megabytes = state.range(0);
    const auto bulk = Bulk(state.range(1));
    const bool lacksOption = state.range(2) != 0;
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString path = dir.filePath(QStringLiteral("Lectoria/Lectoria.conf"));
    QDir().mkpath(dir.filePath(QStringLiteral("Lectoria")));
    int alerts = 0;
    Seams::setAlertAnswerer([&alerts](const Seams::Alert&) {
        ++alerts;
        return false;
    });
    bool stored = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeStore(path, megabytes, bulk, lacksOption)) {
            state.SkipWithError("the store could not be written");
            break;
        }
        state.ResumeTiming();
        auto* app = new App();
        app->Event_Open();
        stored =
            stored && app->getPrefs() &&
            app->getPrefs()->getPreference(QStringLiteral("autoPaste")) == QLatin1String("false");
        delete app;
    }
    Seams::setAlertAnswerer({});
    if (alerts != 0 || !stored)
        state.SkipWithError("the store was not read as written");
    state.counters["store_bytes"] = double(QFileInfo(path).size());
}

} // namespace

// Arguments: megabytes, where the bulk is (0 further pairs of the program's own group, 1 another
// group, 2 one long value), whether an option is missing.
BENCHMARK(BM_StartUpPreferences)
    ->Args({0, InOwnGroup, 0})
    ->Args({0, InOwnGroup, 1})
    ->Args({8, InOwnGroup, 0})
    ->Args({86, InOwnGroup, 0})
    ->Args({86, InOtherGroup, 0})
    ->Args({86, InOneValue, 0})
    ->Args({86, InOwnGroup, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
