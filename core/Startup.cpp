#include "core/Startup.h"

#include "core/App.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "platform/Guard.h"
#include "platform/MenuItems.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace Startup {

void _EarlyStartup() {
    // Qt 6 draws at high resolution by itself; pictures carry @2x variants for it.
    QCoreApplication::setOrganizationName(QStringLiteral("Lectoria"));
    QCoreApplication::setApplicationName(QStringLiteral("Lectoria"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LECTORIA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lectoria.Lectoria"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.lectoria.Lectoria")));
    _InitFileTypes();
}

void _InitFileTypes() {
    LectoriaFileTypes::_Initialize();
}

App* _NewAppInstance() {
    auto* app = new App();
    app->setSharedMenuBar(sharedLectoriaMenuBar());
    return app;
}

void _ApplicationAddMenuHandlers(App* app) {
    HandlerTable& h = app->menuHandlers();
    h.addHandler(MenuItems::FileNewLectoriaWindow,
                 [app] { return app->_FileNewLectoriaWindow_Action(); });
    h.addHandler(MenuItems::FilePreferences, [app] { return app->_FilePreferences_Action(); });
    h.addHandler(MenuItems::HelpGoToBibleGateway,
                 [app] { return app->_HelpGoToBibleGateway_Action(); });
    h.addHandler(MenuItems::FileOpen, [app] { return app->_FileOpen_Action(); });
    h.addHandler(MenuItems::FileNewScrapWindow,
                 [app] { return app->_FileNewScrapWindow_Action(); });
    h.addHandler(MenuItems::ScrapClearTarget, [app] { return app->_ScrapClearTarget_Action(); });
    h.addHandler(MenuItems::FileCloseAll, [app] { return app->_FileCloseAll_Action(); });
    h.addHandler(MenuItems::HelpAboutLectoria, [app] { return app->_HelpAboutLectoria_Action(); });
    h.addHandler(MenuItems::HelpLectoriaHelp, [app] { return app->_HelpLectoriaHelp_Action(); });
}

void queueFirstEvents(App* app, const QStringList& paths) {
    QTimer::singleShot(0, app, [app, paths] {
        Guard::run([&] {
            app->Event_Open();
            // Each path is tried, and each one that can't be opened is reported by name. A start
            // that opened nothing still opens a window, or the process would run on with none.
            bool opened = false;
            for (const QString& path : paths)
                opened = app->Event_OpenDocument(path) || opened;
            if (!opened)
                app->Event_NewDocument();
        });
    });
}

int _Main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    _EarlyStartup();
    App* app = _NewAppInstance();
    _ApplicationAddMenuHandlers(app);
    // Desktops hand documents over as paths on the command line; nothing else there is read.
    queueFirstEvents(app, qapp.arguments().mid(1));
    const int status = qapp.exec();
    delete app;
    return status;
}

} // namespace Startup
