#pragma once

#include <QString>

namespace ResourcesFolder {

// The folder that holds the pictures and help pages: <exe>/../Resources in the build tree,
// <exe>/../share/lectoria once installed. Empty when neither exists.
QString path();

// Lets tests point the program at a folder of their own; an empty text restores the default.
void setOverride(const QString& folder);

} // namespace ResourcesFolder
