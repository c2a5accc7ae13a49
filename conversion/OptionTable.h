#pragma once

#include "conversion/ConversionOptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The thirteen options every converter window starts with: one row per option, in the order
// they are registered, loaded and stored. Everything that needs a key, a caption or the box that
// shows an option reads it here, so an option's parts cannot drift apart.
struct OptionRow {
    QString key;                // preference key
    QString caption;            // the converter window's caption
    QString converterBoxName;   // the converter window's check box
    QString preferencesBoxName; // the preferences dialog's check box
    QString preferencesCaption; // the preferences dialog's caption
    bool defaultValue;
    // The conversion switch the option sets; null for the two automatic actions, which steer
    // the window rather than the conversion.
    bool ConversionOptions::*conversionField;
};

namespace OptionTable {

const QList<OptionRow>& rows();

// The row of that key or box name, or null.
const OptionRow* byKey(QStringView key);
const OptionRow* byConverterBox(QStringView name);
const OptionRow* byPreferencesBox(QStringView name);

// The thirteen keys, in table order.
QStringList keys();

} // namespace OptionTable
