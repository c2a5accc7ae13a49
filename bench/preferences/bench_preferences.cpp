// Start-up with a preference store of every awkward shape, up to the largest store the program
// reads, against start-up with a normal store: each may add at most 50 ms. Measured as fresh
// processes (preferences_startup, the store-dependent part of start-up), so nothing QSettings
// keeps in memory from one run helps the next. Each iteration starts one process on the normal
// store and one on the shape's, one after the other; "added_ms" is the difference of the whole
// processes and "added_open_ms" that of their Open events (which is where the store is read;
// it leaves out most of the noise of starting a process), reported as min, median and max over
// the repetitions. A shape that lacks an option makes start-up save the
// whole store, and is set against a normal store that lacks the option too; one over the bound is
// refused at once.
#include "conversion/OptionTable.h"
#include "core/MacPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

enum Shape {
    Normal,
    NormalLackingAnOption,
    PairsInOwnGroup,
    PairsOutOfOrder,
    ListValues,
    OneLongList,
    QuotedValues,
    PairsInOtherGroup,
    ManyGroups,
    ManyEmptyGroups,
    DeepKeys,
    OneLongValue,
    LacksAnOption,
    OverTheBound,
};

// The thirteen options (autoPaste off), then bulk until the file is just within size bytes.
QByteArray store(Shape shape, qint64 size) {
    QByteArray out = "[Lectoria2]\n";
    for (const QString& key : OptionTable::keys())
        if (!((shape == LacksAnOption || shape == NormalLackingAnOption) &&
              key == QLatin1String("joinLines")))
            out += key.toUtf8() + (key == QLatin1String("autoPaste") ? "=false\n" : "=true\n");
    auto fill = [&](const std::function<QByteArray(qint64)>& line) {
        for (qint64 n = 0;; ++n) {
            const QByteArray next = line(n);
            if (out.size() + next.size() > size)
                break;
            out += next;
        }
    };
    auto number = [](qint64 n) { return QByteArray::number(n); };
    switch (shape) {
    case Normal:
    case NormalLackingAnOption:
        break;
    case PairsInOwnGroup:
    case LacksAnOption:
        fill([&](qint64 n) { return "setting" + number(n) + "=value\n"; });
        break;
    case PairsOutOfOrder:
        fill([&](qint64 n) { return "setting" + number((n * 7919) % 1000003) + "=value\n"; });
        break;
    case ListValues:
        fill([&](qint64 n) { return "list" + number(n) + "=a, b, c, d, e, f, g\n"; });
        break;
    case OneLongList:
        out += "list=";
        fill([](qint64) { return QByteArray("a,"); });
        break;
    case QuotedValues:
        fill([&](qint64 n) { return "quoted" + number(n) + "=\"a, \\\"b\\\"; c\"\n"; });
        break;
    case PairsInOtherGroup:
        out += "[Other]\n";
        fill([&](qint64 n) { return "setting" + number(n) + "=value\n"; });
        break;
    case ManyGroups:
        fill([&](qint64 n) { return "[group" + number(n) + "]\nsetting=value\n"; });
        break;
    case ManyEmptyGroups:
        fill([&](qint64 n) { return "[" + number(n) + "]\n"; });
        break;
    case DeepKeys:
        fill([&](qint64 n) { return "a\\b\\c\\d\\e\\f\\g\\h\\" + number(n) + "=value\n"; });
        break;
    case OneLongValue:
        out += "note=" + QByteArray(size - out.size() - 6, 'x') + '\n';
        break;
    case OverTheBound:
        fill([&](qint64 n) { return "setting" + number(n) + "=value\n"; });
        break;
    }
    return out;
}

struct Run {
    double ms = 0;     // the whole process
    double openMs = 0; // its Open event
    bool asExpected = false;
};

// One fresh start-up on the store in home's settings folder.
Run startUp(const QString& home, const QByteArray& expectedOutput) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    const QString helper =
        QCoreApplication::applicationDirPath() + QStringLiteral("/preferences_startup");
    QElapsedTimer clock;
    clock.start();
    process.start(helper, {});
    const bool finished = process.waitForFinished(60'000);
    Run run;
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    run.asExpected =
        finished && process.exitCode() == 0 && lines.size() == 2 && lines[0] == expectedOutput;
    if (run.asExpected)
        run.openMs = lines[1].toDouble() / 1000;
    return run;
}

bool writeStore(const QString& home, const QByteArray& bytes) {
    QDir().mkpath(home + QStringLiteral("/Lectoria"));
    QFile file(home + QStringLiteral("/Lectoria/Lectoria.conf"));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void startUpWith(benchmark::State& state, Shape shape, Shape baseline) {
    // A store that lacks an option leaves room for it: a save never carries a store past the
    // bound.
    const qint64 size = shape == OverTheBound    ? 20 * MacPreferences::maxFileBytes
                        : shape == LacksAnOption ? MacPreferences::maxFileBytes - 64
                                                 : MacPreferences::maxFileBytes;
    const QByteArray bytes = store(shape, size);
    const QByteArray normalBytes = store(baseline, size);
    QTemporaryDir normalHome;
    QTemporaryDir shapeHome;
    const QByteArray expected =
        shape == OverTheBound ? "alerts=1 autoPaste=true" : "alerts=0 autoPaste=false";
    bool asExpected = true;
    Run normal;
    Run shaped;
    for (auto _ : state) {
        if (!writeStore(normalHome.path(), normalBytes) || !writeStore(shapeHome.path(), bytes)) {
            state.SkipWithError("the stores could not be written");
            break;
        }
        normal = startUp(normalHome.path(), "alerts=0 autoPaste=false");
        shaped = startUp(shapeHome.path(), expected);
        asExpected = asExpected && normal.asExpected && shaped.asExpected;
        state.SetIterationTime(shaped.ms / 1000);
    }
    if (!asExpected)
        state.SkipWithError("start-up did not read the store as written");
    state.counters["store_bytes"] = double(bytes.size());
    state.counters["normal_ms"] = normal.ms;
    state.counters["added_ms"] = shaped.ms - normal.ms;
    state.counters["open_ms"] = shaped.openMs;
    state.counters["added_open_ms"] = shaped.openMs - normal.openMs;
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Each against a normal store; a store that lacks an option against a normal one that lacks
    // it too, since both make start-up save; and what that save costs by itself.
    const std::tuple<const char*, Shape, Shape> shapes[] = {
        {"pairs_in_own_group", PairsInOwnGroup, Normal},
        {"pairs_out_of_order", PairsOutOfOrder, Normal},
        {"list_values", ListValues, Normal},
        {"one_long_list", OneLongList, Normal},
        {"quoted_values", QuotedValues, Normal},
        {"pairs_in_other_group", PairsInOtherGroup, Normal},
        {"many_groups", ManyGroups, Normal},
        {"many_empty_groups", ManyEmptyGroups, Normal},
        {"deep_keys", DeepKeys, Normal},
        {"one_long_value", OneLongValue, Normal},
        {"lacks_an_option", LacksAnOption, NormalLackingAnOption},
        {"over_the_bound", OverTheBound, Normal},
        {"saving_a_normal_store", NormalLackingAnOption, Normal},
    };
    for (const auto& [name, shape, baseline] : shapes)
        benchmark::RegisterBenchmark((std::string("StartUp/") + name).c_str(), startUpWith, shape,
                                     baseline)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(21)
            ->ComputeStatistics("min", minimum)
            ->ComputeStatistics("max", maximum)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
