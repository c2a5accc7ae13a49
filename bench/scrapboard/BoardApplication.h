#pragma once

#include "core/App.h"
#include "core/Startup.h"
#include "scrapboard/ScrapboardWindow.h"
#include "tests/platform/ShownProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// How the user-interface thread answered while an action ran, from the meter's making to
// finish(): the longest it left a question from another thread waiting (as assistive technology
// or another program asking something waits), and how long after the start a progress window
// showed, or -1. The question is a call posted to the thread's event queue every millisecond, one
// at a time: events sent directly inside the action's own work do not count as answering.
class Responsiveness : public QObject {
public:
    Responsiveness() {
        m_clock.start();
        m_asker = std::thread([this] {
            while (!m_done) {
                const qint64 asked = m_clock.nsecsElapsed();
                m_answered = false;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        noteProgressWindow();
                        m_answered = true;
                    },
                    Qt::QueuedConnection);
                while (!m_answered && !m_done)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (m_answered)
                    m_longest = std::max<qint64>(m_longest, m_clock.nsecsElapsed() - asked);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Responsiveness() override { stop(); }
    Responsiveness(const Responsiveness&) = delete;
    Responsiveness& operator=(const Responsiveness&) = delete;

    // Ends the measure once the action has returned: what it left waiting (the menus' update,
    // painting) is handled as part of it.
    void finish() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        stop();
        QCoreApplication::removePostedEvents(this);
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    double progressAfterMs() const { return m_progressAfter; }

private:
    void stop() {
        m_done = true;
        if (m_asker.joinable())
            m_asker.join();
    }
    void noteProgressWindow() {
        if (m_progressAfter >= 0)
            return;
        if (shownProgress())
            m_progressAfter = double(m_clock.nsecsElapsed()) / 1e6;
    }

    QElapsedTimer m_clock;
    std::thread m_asker;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_answered{false};
    std::atomic<qint64> m_longest{0};
    double m_progressAfter = -1;
};

// Least, median and largest of a benchmark's samples, as counters named after what they measure.
inline void reportSamples(benchmark::State& state, const char* name, std::vector<double> samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(name) + "_min"] = samples.front();
    state.counters[std::string(name) + "_median"] = samples[samples.size() / 2];
    state.counters[std::string(name) + "_max"] = samples.back();
}

// The application as start-up makes it, offscreen unless a platform is named, with its
// preferences kept out of the user's own, for benchmarks that open boards in windows.
class BoardApplication {
public:
    BoardApplication(int& argc, char** argv) : m_platform(choosePlatform()), m_qapp(argc, argv) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        Startup::_InitFileTypes();
        m_app = Startup::_NewAppInstance();
        Startup::_ApplicationAddMenuHandlers(m_app);
        m_app->Event_Open();
    }
    ~BoardApplication() { delete m_app; }
    BoardApplication(const BoardApplication&) = delete;
    BoardApplication& operator=(const BoardApplication&) = delete;

    // The one application, for the benchmarks' own use.
    static App* app() { return theApp(); }

    // Opens a board as File > Open does, read and shown: its window, or null.
    static ScrapboardWindow* open(const QString& path) {
        if (!app()->openAction(path))
            return nullptr;
        return qobject_cast<ScrapboardWindow*>(app()->windows().at(0));
    }

    // Runs the benchmarks the command line names; the exit status for main.
    int run(int argc, char** argv) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

private:
    static bool choosePlatform() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    bool m_platform; // set before the application object reads the platform
    QApplication m_qapp;
    QTemporaryDir m_settings;
    App* m_app = nullptr;
};
