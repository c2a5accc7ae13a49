/*
 * Holds one static table of option rows and looks rows up by preference key or by either dialog's
 * box name. Each lookup walks rows() in table order and compares one string column exactly, so the
 * first matching row wins and an unknown name gives null; keys() copies the key column in that
 * same order.
 */
#include "conversion/OptionTable.h"

namespace OptionTable {

// Built once, on the first call, and kept for the program's life, so the returned reference and
// any row pointer taken from it stay valid.
const QList<OptionRow>& rows() {
    using O = ConversionOptions;
    // clang-format off
    static const QList<OptionRow> table = {
        {"leadingVerseNumbers", "Verse numbers", "VNCheckBox", "VNCheckBox", "Verse numbers", true, &O::leadingVerseNumbers},
        {"leadingBookVerse", "Leading book verse", "LeadingCheckBox", "LeadingCheckBox", "Leading book verse", true, &O::leadingBookVerse},
        {"trailingBookVerse", "Trailing book verse", "TrailingCheckBox", "TrailingCheckBox", "Trailing book verse", true, &O::trailingBookVerse},
        {"parensReferences", "(xx) references", "ERParensCheckBox", "ERParensCheckBox", "(xx) references", true, &O::parensReferences},
        {"bracketReferences", "[xx] references", "ERBracketCheckBox", "ERBracketCheckBox", "[xx] references", true, &O::bracketReferences},
        {"blankLines", "Blank lines", "BLCheckBox", "BLCheckBox", "Blank lines", true, &O::blankLines},
        {"multipleSpaces", "Multiple spaces", "MSCheckBox", "MSCheckBox", "Multiple spaces", true, &O::multipleSpaces},
        {"titleLines", "Title lines", "TitleLinesCheckBox", "TitleLinesCheckBox", "Title lines", true, &O::titleLines},
        {"titleLinesWithBlank", "Title lines with blank line", "TitleLinesBlankCheckBox", "TitleLinesBlankCheckBox", "Title lines with blank line", true, &O::titleLinesWithBlank},
        {"joinLines", "Join lines", "JLCheckBox", "JLCheckBox", "Join lines", true, &O::joinLines},
        // The dialog has always read "Changes" here; users know it by that caption.
        {"changecaps", "Change words in all CAPS", "CapsCheckbox", "CapsCheckbox", "Changes words in all CAPS", true, &O::changecaps},
        // The dialog's box is spelled with a lower-case b.
        {"autoConvert", "Auto convert text", "AutoConvertCheckBox", "AutoConvertCheckbox", "Auto convert text", true, nullptr},
        {"autoPaste", "Auto paste to clipboard", "AutoPasteCheckBox", "AutoPasteCheckBox", "Auto paste to clipboard", true, nullptr},
    };
    // clang-format on
    return table;
}

namespace {
// Field is a pointer to one of OptionRow's QString members, and row.*field picks that column. The
// comparison is case-sensitive, so byConverterBox(u"AutoConvertCheckbox") finds no row while
// byPreferencesBox with that spelling finds the autoConvert row.
template <typename Field> const OptionRow* find(QStringView wanted, Field field) {
    for (const OptionRow& row : rows())
        if (row.*field == wanted)
            return &row;
    return nullptr;
}
} // namespace

const OptionRow* byKey(QStringView key) {
    return find(key, &OptionRow::key);
}

const OptionRow* byConverterBox(QStringView name) {
    return find(name, &OptionRow::converterBoxName);
}

const OptionRow* byPreferencesBox(QStringView name) {
    return find(name, &OptionRow::preferencesBoxName);
}

// Builds a fresh list on each call, so a caller may change it without touching the table.
QStringList keys() {
    QStringList list;
    for (const OptionRow& row : rows())
        list.append(row.key);
    return list;
}

} // namespace OptionTable
