/*
 * Keeps one process-wide save hook, replaced by each set; the call runs it only when one is set.
 */
#include "platform/CoreSeams.h"

#include <utility>

namespace Seams {

namespace {
PreferencesSaveHook g_preferencesSave;
} // namespace

void setPreferencesSaveHook(PreferencesSaveHook hook) {
    g_preferencesSave = std::move(hook);
}

void betweenReadingAndWritingPreferences(const QString& storePath) {
    if (g_preferencesSave)
        g_preferencesSave(storePath);
}

} // namespace Seams
