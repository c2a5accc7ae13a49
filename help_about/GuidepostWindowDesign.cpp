#include "help_about/GuidepostWindowDesign.h"

namespace GuidepostWindowDesign {

using WindowDesign::Kind;
using namespace WindowDesign::Edges;

const WindowDesign::Window& design() {
    // The view keeps covering the whole content area at every size. The toolbar has no frame:
    // it belongs to the window's frame, not to the content area.
    // clang-format off
    static const WindowDesign::Window window{"", {680, 478}, {64, 64}, {32000, 32000}, {
        {"HelpViewer", Kind::HTMLViewer, "", {0, 0, 680, 478}, L | T | R | B, 0, "", "Help"},
        {"HelpViewerToolbarInstance", Kind::Toolbar, "", {}, {}, 1, "", "Help toolbar"},
    }};
    // clang-format on
    return window;
}

} // namespace GuidepostWindowDesign
