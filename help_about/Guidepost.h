#pragma once

#include "help_about/GuidepostWindow.h"

// Holds the one help window of the run.
namespace Guidepost {

// Shows the help window. The first call creates it on the start page "index.html" of the
// language's folder in the Help folder of the resources; later calls show the same window as the
// user left it. A missing page or resources folder shows an explanation in the window.
void openGuidepost(const QString& language);

// The help window, or null before the first openGuidepost.
GuidepostWindow* helpWindow();

// Where the start page of a language's help pages belongs.
QString startPagePath(const QString& language);

} // namespace Guidepost
