#include "help_about/AboutWindowDesign.h"

namespace AboutWindowDesign {

using WindowDesign::Kind;

const WindowDesign::Window& design() {
    // The window takes the splash picture's size when it opens, which may be smaller than the
    // design; nothing is locked to an edge, so the controls stay put. The label stands over the
    // canvas, inside its frame.
    // clang-format off
    static const WindowDesign::Window window{"About Lectoria", {602, 344}, {64, 64}, {32000, 32000}, {
        {"DisplayCanvas", Kind::Canvas, "", {0, 0, 602, 344}, {}, 1, "", "Lectoria"},
        {"VersionNumber", Kind::Label, "Version x.x", {45, 95, 221, 20}, {}, 0, "", ""},
        {"CloseTimer", Kind::Timer, "", {}, {}, 0, "", ""},
    }};
    // clang-format on
    return window;
}

} // namespace AboutWindowDesign
