/*
 * Runs an action and hands any exception that escapes it to the application's handler.
 */
#include "platform/Guard.h"

#include "platform/PlatformApplication.h"

#include <QString>
#include <exception>

namespace Guard {

void run(const std::function<void()>& action) {
    QString message;
    try {
        action();
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        // Any other thrown value gives an empty message. Without an application instance, the
        // failure is dropped.
        message = QString();
    }
    if (auto* app = PlatformApplication::instance())
        app->handleUnhandledException(message);
}

} // namespace Guard
