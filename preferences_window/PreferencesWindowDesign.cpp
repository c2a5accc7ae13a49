#include "preferences_window/PreferencesWindowDesign.h"

#include "conversion/OptionTable.h"

#include <stdexcept>

namespace PreferencesWindowDesign {

using WindowDesign::Kind;
using namespace WindowDesign::Edges;

namespace {
// An option's box: its caption comes from the option table, found by the dialog's own name for
// the box (the dialog's captions differ from the converter's in places). Placed at a fixed spot,
// named by its caption, without a tip.
WindowDesign::Control optionBox(const char* name, QRect frame, int tabIndex) {
    const OptionRow* option = OptionTable::byPreferencesBox(QString::fromLatin1(name));
    if (!option)
        throw std::logic_error(std::string("no option shown by ") + name);
    return {name, Kind::CheckBox, option->preferencesCaption, frame, {}, tabIndex, "", ""};
}
} // namespace

const WindowDesign::Window& design() {
    // Creation order, and with it the tab order, is not the order on screen. Every control is
    // named by its caption.
    // clang-format off
    static const WindowDesign::Window window{"Preferences", {466, 465}, {466, 465}, {466, 465}, {
        {"DefaultLabel", Kind::Label, "Default values for a new window.", {20, 14, 426, 20}, L | T | R, 1, "", ""},
        {"CloseItButton", Kind::DefaultPushButton, "Close", {366, 425, 80, 20}, R | B, 2, "", ""},
        optionBox("AutoPasteCheckBox", {61, 403, 173, 20}, 3),
        optionBox("AutoConvertCheckbox", {61, 371, 138, 20}, 4),
        optionBox("CapsCheckbox", {61, 307, 191, 20}, 5),
        optionBox("JLCheckBox", {61, 275, 80, 20}, 6),
        {"FormattingLabel", Kind::Label, "Formatting:", {44, 243, 100, 20}, {}, 7, "", ""},
        {"ActionsLabel", Kind::Label, "Actions:", {44, 339, 100, 20}, {}, 8, "", ""},
        optionBox("ERBracketCheckBox", {61, 205, 191, 20}, 9),
        optionBox("ERParensCheckBox", {61, 173, 191, 20}, 10),
        optionBox("TrailingCheckBox", {61, 141, 147, 20}, 11),
        optionBox("LeadingCheckBox", {61, 109, 147, 20}, 12),
        optionBox("VNCheckBox", {61, 78, 173, 20}, 13),
        optionBox("TitleLinesBlankCheckBox", {264, 173, 187, 20}, 14),
        optionBox("TitleLinesCheckBox", {264, 141, 100, 20}, 15),
        optionBox("MSCheckBox", {264, 109, 124, 20}, 16),
        optionBox("BLCheckBox", {264, 78, 93, 20}, 17),
        {"ActionsLabel1", Kind::Label, "Actions:", {44, 46, 100, 20}, {}, 18, "", ""},
    }};
    // clang-format on
    return window;
}

} // namespace PreferencesWindowDesign
