#pragma once

#include <QString>
#include <QStringList>

// The eleven switches of the conversion pipeline. Each field is named after the preference key
// that stores its default; like those defaults, every option starts on. The converter window
// fills one from its check boxes for every conversion.
struct ConversionOptions {
    bool leadingVerseNumbers = true; // "Verse numbers"
    bool leadingBookVerse = true;    // "Leading book verse"
    bool trailingBookVerse = true;   // "Trailing book verse"
    bool parensReferences = true;    // "(xx) references"
    bool bracketReferences = true;   // "[xx] references"
    bool blankLines = true;          // "Blank lines"
    bool multipleSpaces = true;      // "Multiple spaces"
    bool titleLines = true;          // "Title lines"
    bool titleLinesWithBlank = true; // "Title lines with blank line"
    bool joinLines = true;           // "Join lines": joined with a blank, else one line each
    bool changecaps = true;          // "Change words in all CAPS"

    // The eleven preference keys that steer the conversion, in the order of the option table.
    static const QStringList& keys();

    // Sets the option stored under a preference key (exact spelling); false when no option has
    // that key, and then nothing changes.
    bool set(const QString& key, bool value);

    bool operator==(const ConversionOptions&) const = default;
};
