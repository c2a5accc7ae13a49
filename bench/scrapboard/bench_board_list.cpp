// Working on every row of a big board, offscreen, with assistive technology listening: dropping
// all 10,000 rows back where they stood or scattered rows at the top, deleting all of them or
// every other one (each should take at most 0.2 s), and rebuilding the preview for a selection
// made row by row, which should grow in step with the rows. Also showing a document of a
// million scraps in a list, which should cost next to nothing; and on a board of a million
// scraps, Revert, Delete of one row, Select All, Sort, Save, Copy of all rows, a drag of all
// rows but two to the top by the mouse, another program taking the copied rows (xclip, under
// X), and Save of a 100 MB board, each of which must leave the window answering (never more than
// 100 ms without answering) or show its progress from 0.5 s.
#include "BoardApplication.h"
#include "BoardCorpus.h"

#include "core/App.h"
#include "core/Startup.h"
#include "platform/Seams.h"
#include "scrapboard/ScrapboardWindow.h"
#include "scrapboard/ScriptureListbox.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

qint64 accessibleEvents = 0;

// The drag seam standing in for the desktop's drag loop: whatever is dragged is dropped on the
// list's viewport at pos.
void dropOnListAt(ScriptureListbox* l, QPoint pos) {
    QWidget* target = l->viewport();
    Seams::setDragRunner([target, pos](const Seams::DragRequest& r) {
        auto* data = const_cast<QMimeData*>(r.data);
        QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.dropAction();
    });
}

// Drags the list's selected rows and drops them at a point of its viewport.
void dropSelectedRowsAt(ScriptureListbox* l, QPoint pos) {
    dropOnListAt(l, pos);
    Seams::runDrag(l->viewport(), l->rowsMimeData(), QPixmap(), QRect(), QPoint(), Qt::MoveAction);
    Seams::setDragRunner({});
}

// Presses the mouse on a row of the list, moves it past the drag distance and lets go, as a
// user drags rows: the drag starts as the list starts it, and drops them at dropAt.
void dragRowsByMouse(ScriptureListbox* l, int row, QPoint dropAt) {
    QWidget* target = l->viewport();
    dropOnListAt(l, dropAt);
    const QPoint from = l->visualRect(l->model()->index(row, 1)).center();
    const auto send = [target](QEvent::Type type, QPoint at, Qt::MouseButton button,
                               Qt::MouseButtons held) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& at : {from + QPoint(0, 1), from + QPoint(0, 40)})
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    Seams::setDragRunner({});
}

// Another program takes the clipboard's text, as `xclip -o` does: the bytes it got, or -1 when
// it could not run.
qint64 pasteElsewhere() {
    QProcess xclip;
    qint64 bytes = 0;
    QObject::connect(&xclip, &QProcess::readyReadStandardOutput, &xclip,
                     [&] { bytes += xclip.readAllStandardOutput().size(); });
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    loop.exec();
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return -1;
    return bytes + xclip.readAllStandardOutput().size();
}

// A board of count scraps read from a file, shown.
struct Board {
    explicit Board(int count) {
        const QString path = dir.filePath(QStringLiteral("board.lscr"));
        BoardCorpus::writeBoard(path, count);
        window = BoardApplication::open(path);
        QApplication::processEvents();
    }
    ~Board() {
        window->close();
        delete window;
        QApplication::processEvents();
    }
    ScriptureListbox* list() const { return window->Scriptures(); }

    // Every step-th row selected, each as a range of its own, as clicks with Ctrl make it; the
    // selection is made at once, which the benchmarks do not measure.
    void selectEvery(int step) const {
        ScriptureListbox* l = list();
        QItemSelection selection;
        for (int row = 0; row < l->rowCount(); row += step)
            selection.append(
                QItemSelectionRange(l->model()->index(row, 0), l->model()->index(row, 1)));
        l->clearSelection();
        l->selectionModel()->select(selection, QItemSelectionModel::Select);
    }

    // Drags the list's selected rows and drops them at a point of its viewport, the drag
    // seam standing in for the desktop's drag loop.
    void dropRowsAt(QPoint pos) const { dropSelectedRowsAt(list(), pos); }

    QTemporaryDir dir;
    ScrapboardWindow* window = nullptr;
};

void report(benchmark::State& state, qint64 eventsBefore) {
    state.counters["rows"] = double(state.range(0));
    state.counters["accessible_events"] =
        double(accessibleEvents - eventsBefore) / double(state.iterations());
}

// All rows selected and dropped below the last one: where they already stand.
void BM_DropAllRowsInPlace(benchmark::State& state) {
    const Board board(int(state.range(0)));
    const qint64 events = accessibleEvents;
    for (auto _ : state) {
        state.PauseTiming();
        board.list()->selectAll();
        state.ResumeTiming();
        board.dropRowsAt(QPoint(10, board.list()->viewport()->height() - 2));
    }
    report(state, events);
}

// Every other row dropped on the first row: half the rows change places.
void BM_DropEveryOtherRowAtTop(benchmark::State& state) {
    const Board board(int(state.range(0)));
    const qint64 events = accessibleEvents;
    for (auto _ : state) {
        state.PauseTiming();
        board.selectEvery(2);
        state.ResumeTiming();
        board.dropRowsAt(QPoint(10, 2));
    }
    report(state, events);
}

// Edit > Clear of the selected rows, confirmed.
void deleteSelected(benchmark::State& state, int step) {
    const qint64 events = accessibleEvents;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<Board>(int(state.range(0)));
        if (step == 1)
            board->list()->selectAll();
        else
            board->selectEvery(step);
        state.ResumeTiming();
        board->window->_EditClear_Action();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
    report(state, events);
}

void BM_DeleteAllRows(benchmark::State& state) {
    deleteSelected(state, 1);
}

void BM_DeleteEveryOtherRow(benchmark::State& state) {
    deleteSelected(state, 2);
}

// A change of citation style rebuilds the preview for every row, each selected on its own.
void BM_PreviewRebuild(benchmark::State& state) {
    const Board board(int(state.range(0)));
    board.selectEvery(1);
    QComboBox* style = board.window->StylePopup();
    const qint64 events = accessibleEvents;
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        style->setCurrentIndex(index);
    }
    report(state, events);
}

// A list given a document of count scraps (empty ones, the most rows per byte) shows it and
// draws: the cost must not grow with the scraps, which the list never copies.
void BM_ShowDocument(benchmark::State& state) {
    ScriptureListDocument doc;
    for (qint64 i = 0; i < state.range(0); ++i)
        doc.addScrap(QString(), QString());
    ScriptureListbox list;
    list.resize(500, 400);
    list.show();
    QApplication::processEvents();
    const qint64 events = accessibleEvents;
    for (auto _ : state) {
        list.setDocument(&doc);
        list.selectRow(0);
        list.viewport()->repaint();
        state.PauseTiming();
        list.setDocument(nullptr);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, events);
}

// The whole-board actions on a board of a million short scraps, each run as the user's command
// runs it: the time it takes, its longest stretch without handling events (at most 100 ms) and
// when its progress window showed (-1: none; a long action shows one from 0.5 s). Run each
// action in a process of its own (--benchmark_filter=BM_BigBoard/action:N): closing the last
// board asks the application to quit, after which work is waited for without handling events.
enum class BigAction { Revert, DeleteRow, SelectAll, Sort, Save, CopyAll, DragRows, ServeCopy };

const QString& bigBoardPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("million.lscr"));
        BoardCorpus::writeShortScraps(file, 1'000'000);
        return file;
    }();
    return path;
}

void BM_BigBoard(benchmark::State& state) {
    const auto action = BigAction(state.range(0));
    ScrapboardWindow* window = BoardApplication::open(bigBoardPath());
    if (!window) {
        state.SkipWithError("the board did not open");
        return;
    }
    QApplication::processEvents();
    ScriptureListbox* list = window->Scriptures();
    if (action == BigAction::ServeCopy) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            state.SkipWithError("serving the clipboard needs X (QT_QPA_PLATFORM=xcb) and xclip");
            return;
        }
        list->selectAll();
        window->Scriptures_CopyEvent(list);
    }
    std::vector<double> times, longest, progress;
    int round = 0;
    for (auto _ : state) {
        if (action == BigAction::DeleteRow) {
            list->selectRow(list->rowCount() / 2);
        } else if (action == BigAction::SelectAll) {
            list->clearSelection();
        } else if (action == BigAction::CopyAll) {
            list->selectAll();
        } else if (action == BigAction::DragRows) {
            // All rows but two, which the dragged ones are dropped between: 999,998 rows move.
            list->selectAll();
            list->setRowSelected(0, false);
            list->setRowSelected(list->rowCount() / 2, false);
        }
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        Responsiveness meter;
        switch (action) {
        case BigAction::Revert:
            window->_FileRevert_Action();
            break;
        case BigAction::DeleteRow:
            window->_EditClear_Action();
            break;
        case BigAction::SelectAll:
            list->_EditSelectAll_Action();
            break;
        case BigAction::Sort:
            list->sortRows(0, round++ % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            break;
        case BigAction::Save:
            window->_FileSave_Action();
            break;
        case BigAction::CopyAll:
            window->Scriptures_CopyEvent(list);
            break;
        case BigAction::DragRows:
            dragRowsByMouse(list, 1, QPoint(10, 2));
            break;
        case BigAction::ServeCopy:
            if (pasteElsewhere() <= 0)
                state.SkipWithError("xclip got nothing");
            break;
        }
        meter.finish();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(times.back() / 1e3);
        longest.push_back(meter.longestMs());
        progress.push_back(meter.progressAfterMs());
    }
    window->close();
    delete window;
    QApplication::processEvents();
    reportSamples(state, "ms", times);
    reportSamples(state, "longest_stretch_ms", longest);
    reportSamples(state, "progress_after_ms", progress);
}

// Save of a board of about 100 MB (200,000 scraps of a few verses).
void BM_SaveLargeBoard(benchmark::State& state) {
    const Board board(200'000);
    std::vector<double> times, longest, progress;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Responsiveness meter;
        board.window->_FileSave_Action();
        meter.finish();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(times.back() / 1e3);
        longest.push_back(meter.longestMs());
        progress.push_back(meter.progressAfterMs());
    }
    reportSamples(state, "ms", times);
    reportSamples(state, "longest_stretch_ms", longest);
    reportSamples(state, "progress_after_ms", progress);
}

} // namespace

BENCHMARK(BM_BigBoard)
    ->ArgName("action")
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_SaveLargeBoard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ShowDocument)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropAllRowsInPlace)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropEveryOtherRowAtTop)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAllRows)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteEveryOtherRow)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BoardApplication application(argc, argv);
    // Every question is answered yes.
    Seams::setAlertAnswerer([](const Seams::Alert&) { return true; });
    // Assistive technology listening: the list's changes are told to it as they happen. Only a
    // platform with accessibility makes it active: run under X with
    // QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (the offscreen platform has none,
    // and accessible_events then reads 0).
    QAccessible::installUpdateHandler([](QAccessibleEvent*) { ++accessibleEvents; });
    // The desktop's bridge turns it on once it has reached its bus.
    for (QElapsedTimer clock; !clock.isValid() || clock.elapsed() < 2000;) {
        if (!clock.isValid())
            clock.start();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (QAccessible::isActive())
            break;
    }
    benchmark::AddCustomContext("accessibility", QAccessible::isActive() ? "active" : "inactive");

    return application.run(argc, argv);
}
