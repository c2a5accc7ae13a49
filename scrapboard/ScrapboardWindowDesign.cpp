#include "scrapboard/ScrapboardWindowDesign.h"

namespace ScrapboardWindowDesign {

using WindowDesign::Kind;
using namespace WindowDesign::Edges;

const WindowDesign::Window& design() {
    // The list takes what a taller window adds; the bar, the preview and the bottom row keep
    // their distance to the bottom edge. The bar is the 10-point grip with the gaps above and
    // below it, so the list ends where it starts and the preview starts where it ends.
    // clang-format off
    static const WindowDesign::Window window{"Scrapboard", {533, 530}, {533, 530}, {32000, 32000}, {
        {"Scriptures", Kind::ListBox, "", {20, 14, 493, 285}, L | T | R | B, 0, "Scriptures", "Scriptures"},
        {"PreviewField", Kind::ReadOnlyTextArea, "", {20, 318, 493, 163}, L | R | B, 1, "Preview", "Preview"},
        {"PaneSplitter", Kind::Splitter, "", {20, 299, 493, 19}, L | R | B, 2, "", "Divider"},
        {"StylePopup", Kind::PopupMenu, "", {252, 493, 114, 20}, L | B, 3, "", "Style", {"(xxx)", "xxx:", "None"}},
        {"StyleLabel", Kind::Label, "Style:", {209, 494, 38, 20}, L | B, 4, "", ""},
        {"LocationLabel", Kind::Label, "Location:", {20, 494, 57, 20}, L | B, 5, "", ""},
        {"LocationPopup", Kind::PopupMenu, "", {83, 493, 114, 20}, L | B, 6, "", "Location", {"After", "Before", "None"}},
    }};
    // clang-format on
    return window;
}

} // namespace ScrapboardWindowDesign
