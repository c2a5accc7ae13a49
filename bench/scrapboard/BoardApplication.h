#pragma once

#include "core/App.h"
#include "core/Startup.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The application as start-up makes it, offscreen unless a platform is named, with its
// preferences kept out of the user's own, for benchmarks that open boards in windows.
class BoardApplication {
public:
    BoardApplication(int& argc, char** argv) : m_platform(choosePlatform()), m_qapp(argc, argv) {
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
