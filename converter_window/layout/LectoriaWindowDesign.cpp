/*
 * Builds the converter window's design once, as a function-local static holding a fixed list of 24
 * control rows in creation order. Check box captions are not written here but looked up in the
 * option table by box name. An option box with no table row throws std::logic_error during that
 * construction, so the static stays uninitialised and the next call to design() tries the whole
 * list again.
 */
#include "converter_window/layout/LectoriaWindowDesign.h"

#include "conversion/OptionTable.h"

#include <stdexcept>

namespace LectoriaWindowDesign {

using WindowDesign::Kind;
using namespace WindowDesign::Edges;

namespace {

// An option box's caption comes from the option table, like its key.
QString optionCaption(const char* boxName) {
    // The row is found by the check box's own name, so a box renamed here must be renamed in the
    // option table too.
    const OptionRow* row = OptionTable::byConverterBox(QString::fromLatin1(boxName));
    // A missing row throws instead of yielding an empty caption, so a mismatch between the design
    // and the table shows on the first design() call.
    if (!row)
        throw std::logic_error(std::string("no option shown by ") + boxName);
    return row->caption;
}
} // namespace

// Tab indexes don't follow list order: FieldSplitter, the 22nd row, takes index 2 between the two
// text areas, and the right-column boxes start at 3. Each rectangle is in the content area at the
// design size.
const WindowDesign::Window& design() {
    // clang-format off
    static const WindowDesign::Window window{"Lectoria", {579, 557}, {579, 557}, {32000, 32000}, {
        {"InputField", Kind::TextArea, "", {20, 14, 313, 224}, L | T | R | B, 0, "Input scripture", "Input"},
        {"Outputfield", Kind::ReadOnlyTextArea, "", {20, 252, 313, 241}, L | R | B, 1, "Reformatted scripture", "Output"},
        {"VNCheckBox", Kind::CheckBox, optionCaption("VNCheckBox"), {366, 33, 173, 20}, T | R, 3, "", ""},
        {"ERParensCheckBox", Kind::CheckBox, optionCaption("ERParensCheckBox"), {366, 126, 191, 20}, T | R, 4, "", ""},
        {"RemoveLabel", Kind::Label, "Remove:", {345, 9, 57, 20}, T | R, 5, "", ""},
        {"ConvertButton", Kind::DefaultPushButton, "Convert", {477, 517, 80, 20}, T | R, 6, "", ""},
        {"AutoPasteCheckBox", Kind::CheckBox, optionCaption("AutoPasteCheckBox"), {366, 477, 173, 20}, T | R, 7, "", ""},
        {"BLCheckBox", Kind::CheckBox, optionCaption("BLCheckBox"), {366, 189, 93, 20}, T | R, 8, "", ""},
        {"JLCheckBox", Kind::CheckBox, optionCaption("JLCheckBox"), {366, 348, 80, 20}, T | R, 9, "", ""},
        {"ERBracketCheckBox", Kind::CheckBox, optionCaption("ERBracketCheckBox"), {366, 157, 191, 20}, T | R, 10, "", ""},
        {"ActionsLabel", Kind::Label, "Actions:", {345, 413, 57, 20}, T | R, 11, "", ""},
        {"AutoConvertCheckBox", Kind::CheckBox, optionCaption("AutoConvertCheckBox"), {366, 445, 138, 20}, T | R, 12, "", ""},
        {"FormattingLabel", Kind::Label, "Formatting:", {345, 316, 80, 20}, T | R, 13, "", ""},
        {"MSCheckBox", Kind::CheckBox, optionCaption("MSCheckBox"), {366, 220, 124, 20}, T | R, 14, "", ""},
        {"TitleLinesCheckBox", Kind::CheckBox, optionCaption("TitleLinesCheckBox"), {366, 252, 93, 20}, T | R, 15, "", ""},
        {"ClearButton", Kind::PushButton, "Clear", {379, 517, 80, 20}, T | R, 16, "", ""},
        {"TitleLinesBlankCheckBox", Kind::CheckBox, optionCaption("TitleLinesBlankCheckBox"), {366, 284, 191, 20}, T | R, 17, "", ""},
        {"LeadingCheckBox", Kind::CheckBox, optionCaption("LeadingCheckBox"), {366, 64, 165, 20}, T | R, 18, "", ""},
        {"TrailingCheckBox", Kind::CheckBox, optionCaption("TrailingCheckBox"), {366, 95, 147, 20}, T | R, 19, "", ""},
        {"CitationField", Kind::TextField, "", {123, 516, 210, 22}, L | R | B, 20, "", "Citation"},
        {"CitationLabel", Kind::Label, "Citation:", {64, 517, 55, 20}, L | B, 21, "", ""},
        {"FieldSplitter", Kind::Splitter, "", {20, 243, 313, 5}, L | R | B, 2, "", "Divider"},
        {"CapsCheckbox", Kind::CheckBox, optionCaption("CapsCheckbox"), {366, 381, 185, 20}, T | R, 22, "", ""},
        {"DragButton", Kind::BevelButton, "", {20, 505, 32, 32}, L | B, 23, "Drag and Drop Scripture and Citation", "Drag the result"},
    }};
    // clang-format on
    return window;
}

} // namespace LectoriaWindowDesign
