/*
 * Maps preference keys to option fields through those option table rows that carry a field
 * pointer.
 */
#include "conversion/ConversionOptions.h"

#include "conversion/OptionTable.h"

const QStringList& ConversionOptions::keys() {
    static const QStringList names = [] {
        QStringList list;
        for (const OptionRow& row : OptionTable::rows())
            if (row.conversionField)
                list.append(row.key);
        return list;
    }();
    return names;
}

bool ConversionOptions::set(const QString& key, bool value) {
    const OptionRow* row = OptionTable::byKey(key);
    if (!row || !row->conversionField)
        return false;
    // The row's member pointer picks the field that takes the value.
    this->*row->conversionField = value;
    return true;
}
