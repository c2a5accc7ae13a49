#pragma once

#include <QStringList>

class App;

// Start-up steps in their order: document types, the application object with the shared menu
// bar, the application-wide menu handlers. Each runs once.
namespace Startup {

void _EarlyStartup();
void _InitFileTypes();
App* _NewAppInstance();
void _ApplicationAddMenuHandlers(App* app);

// Queues the application's first events: Open, then a new converter window, or one scrapboard
// per existing file among the paths the desktop handed over.
void queueFirstEvents(App* app, const QStringList& paths);

// The whole start-up and the event loop; returns the exit status.
int _Main(int argc, char** argv);

} // namespace Startup
