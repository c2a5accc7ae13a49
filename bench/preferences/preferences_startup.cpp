// The part of start-up that depends on the preference store, in a process of its own: the
// application object and its Open event (the book table, then the store with the thirteen
// options). The store is the one QSettings finds for the user (XDG_CONFIG_HOME moves it).
// Prints how many alerts start-up gave, the autoPaste option read and how long the Open event
// took in microseconds, and exits with 0.
#include "core/App.h"
#include "core/Startup.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    int alerts = 0;
    Seams::setAlertAnswerer([&alerts](const Seams::Alert&) {
        ++alerts;
        return false;
    });
    Startup::_InitFileTypes();
    App* app = Startup::_NewAppInstance();
    Startup::_ApplicationAddMenuHandlers(app);
    QElapsedTimer clock;
    clock.start();
    app->Event_Open();
    const qint64 openMicroseconds = clock.nsecsElapsed() / 1000;
    const QString autoPaste =
        app->getPrefs() ? app->getPrefs()->getPreference(QStringLiteral("autoPaste")) : QString();
    std::printf("alerts=%d autoPaste=%s\n%lld\n", alerts, qPrintable(autoPaste),
                static_cast<long long>(openMicroseconds));
    return 0;
}
