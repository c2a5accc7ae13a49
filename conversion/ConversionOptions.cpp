#include "conversion/ConversionOptions.h"

namespace {

struct KeyedField {
    const char* key;
    bool ConversionOptions::*field;
};

constexpr KeyedField keyedFields[] = {
    {"leadingVerseNumbers", &ConversionOptions::leadingVerseNumbers},
    {"leadingBookVerse", &ConversionOptions::leadingBookVerse},
    {"trailingBookVerse", &ConversionOptions::trailingBookVerse},
    {"parensReferences", &ConversionOptions::parensReferences},
    {"bracketReferences", &ConversionOptions::bracketReferences},
    {"blankLines", &ConversionOptions::blankLines},
    {"multipleSpaces", &ConversionOptions::multipleSpaces},
    {"titleLines", &ConversionOptions::titleLines},
    {"titleLinesWithBlank", &ConversionOptions::titleLinesWithBlank},
    {"joinLines", &ConversionOptions::joinLines},
    {"changecaps", &ConversionOptions::changecaps},
};

} // namespace

const QStringList& ConversionOptions::keys() {
    static const QStringList names = [] {
        QStringList list;
        for (const KeyedField& entry : keyedFields)
            list.append(QString::fromLatin1(entry.key));
        return list;
    }();
    return names;
}

bool ConversionOptions::set(const QString& key, bool value) {
    for (const KeyedField& entry : keyedFields) {
        if (key == QLatin1String(entry.key)) {
            this->*entry.field = value;
            return true;
        }
    }
    return false;
}
