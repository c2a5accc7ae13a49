#pragma once

#include <QString>
#include <functional>

// Seams of the widget-free library (the rest are in Seams.h): places where a test holds the
// program to change the world under it.
namespace Seams {

// Runs while the preference store is saved, after its file was read and before what QSettings
// made of it is written back, with the store's path.
using PreferencesSaveHook = std::function<void(const QString& storePath)>;
void setPreferencesSaveHook(PreferencesSaveHook hook);
void betweenReadingAndWritingPreferences(const QString& storePath);

} // namespace Seams
