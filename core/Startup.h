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

// Queues the application's first events: Open, then one scrapboard per path the desktop handed
// over (each path that is not a readable scraps document gets "Unable to open file." naming it),
// and a new converter window when no board opened, paths given or not.
void queueFirstEvents(App* app, const QStringList& paths);

// The whole start-up and the event loop; returns the exit status.
int _Main(int argc, char** argv);

} // namespace Startup
