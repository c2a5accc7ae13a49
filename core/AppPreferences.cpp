/*
 * Keeps preferences as an in-memory table from trimmed names to text, with typed add operations
 * that store a default when a name is absent and parse the stored text back into the caller's
 * variable. Persistence goes through open, load and save hooks that do nothing here; a subclass
 * runs initialize after its own construction, and once the store is kept in memory every save is
 * skipped. Encryption runs the text's UTF-16 units through a fresh Rc4Cipher built from the key.
 */
#include "core/AppPreferences.h"

#include "core/KwMisc.h"
#include "core/KwString.h"

#include <cmath>
#include <limits>

AppPreferences::AppPreferences(const QString&, const QString&, const QString& key)
    : encryptionKey(key) {}

AppPreferences::~AppPreferences() = default;

void AppPreferences::initialize(const QString& first, const QString& second, const QString& key) {
    // A store that cannot be opened or read cleanly still works in memory, and is never
    // written: a save could replace the user's settings with defaults. The owner learns of it
    // through openFailed().
    try {
        onOpen(first, second, key);
        loadPreferences();
    } catch (const std::exception& failure) {
        m_openFailed = true;
        m_keptInMemory = true;
        m_openFailure = QString::fromUtf8(failure.what());
    } catch (...) {
        // An exception that is not a std::exception leaves openFailure empty, so explain then
        // gives only the location.
        m_openFailed = true;
        m_keptInMemory = true;
    }
}

QString AppPreferences::explain(const std::exception& failure) const {
    return explain(QString::fromUtf8(failure.what()));
}

QString AppPreferences::explain(const QString& reason) const {
    const QString location = storeLocation();
    if (location.isEmpty())
        return reason;
    // With location L and reason R the result is L, a newline, then R; an empty reason gives L
    // alone.
    return reason.isEmpty() ? location : location + QStringLiteral("\n") + reason;
}

QString AppPreferences::prepareName(const QString& name) const {
    // Names that differ only in leading or trailing spaces, such as " a " and "a", share one
    // entry.
    return name.trimmed();
}

QString AppPreferences::getPreference(const QString& name) const {
    return preferences.value(prepareName(name));
}

bool AppPreferences::preferenceExists(const QString& name) const {
    return preferences.contains(prepareName(name));
}

void AppPreferences::setPreference(const QString& name, const QString& value, bool save) {
    // The flag is set even when the value is unchanged, and it stays set when save is false, for a
    // later save.
    dirty = true;
    preferences.insert(prepareName(name), value);
    if (save)
        savePreferences();
}

void AppPreferences::setPreferences(const QList<QPair<QString, QString>>& values) {
    // The table is copied so a failed save can restore it; dirty stays true because
    // savePreferences throws before clearing it.
    const Table before = preferences;
    dirty = true;
    for (const auto& [name, value] : values)
        preferences.insert(prepareName(name), value);
    try {
        savePreferences();
    } catch (...) {
        preferences = before;
        throw;
    }
}

void AppPreferences::savePreferences() {
    // Returns before clearing dirty, so a store kept in memory stays dirty.
    if (m_keptInMemory)
        return;
    onSavePrefs(preferences, encryptionKey);
    dirty = false;
}

void AppPreferences::loadPreferences() {
    onLoadPrefs(preferences, encryptionKey);
}

void AppPreferences::addBooleanPreference(const QString& name, bool& value, bool defaultValue,
                                          bool save) {
    if (!preferenceExists(name))
        setPreference(name, KwString::Str(defaultValue), save);
    // Any stored text other than exactly "true", such as "True" or "1", reads as false.
    value = getPreference(name) == QLatin1String("true");
}

void AppPreferences::addColorPreference(const QString& name, KwColor& value,
                                        const KwColor& defaultValue, bool save) {
    if (!preferenceExists(name))
        setPreference(name, KwString::Str(defaultValue), save);
    value = KwMisc::stringToColor(getPreference(name));
}

void AppPreferences::addDoublePreference(const QString& name, double& value, double defaultValue,
                                         bool save) {
    if (!preferenceExists(name))
        setPreference(name, QString::number(defaultValue, 'g', 17), save);
    value = KwMisc::leadingNumber(getPreference(name));
}

void AppPreferences::addIntegerPreference(const QString& name, qint64& value, qint64 defaultValue,
                                          bool save) {
    if (!preferenceExists(name))
        setPreference(name, QString::number(defaultValue), save);
    const QString text = getPreference(name).trimmed();
    bool exact = false;
    const qint64 whole = text.toLongLong(&exact);
    if (exact) {
        value = whole;
        return;
    }
    // Text that is not a whole number falls back to its leading number, truncated toward zero:
    // "12.9px" gives 12 and "-3.7" gives -3.
    const double number = std::trunc(KwMisc::leadingNumber(text));
    // NaN or infinity gives 0, and values at or beyond 9.2e18, just under 2^63, are clamped, since
    // converting an out-of-range double to qint64 is undefined.
    if (!std::isfinite(number))
        value = 0;
    else if (number >= 9.2e18)
        value = std::numeric_limits<qint64>::max();
    else if (number <= -9.2e18)
        value = std::numeric_limits<qint64>::min();
    else
        value = qint64(number);
}

void AppPreferences::addStringPreference(const QString& name, QString& value,
                                         const QString& defaultValue, bool save) {
    if (!preferenceExists(name))
        setPreference(name, defaultValue, save);
    value = getPreference(name);
}

namespace {
// Every UTF-16 unit travels as two bytes, so any text survives the round trip.
QByteArray unitsToBytes(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
QString bytesToUnits(const QByteArray& bytes) {
    // An odd trailing byte is dropped by the division.
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}
} // namespace

QString AppPreferences::encryptData(const QString& data, const QString& key) {
    // A new cipher on each call starts every transform from the key's initial state, which
    // decryptData relies on to undo the transform by applying it again.
    encoder = std::make_unique<Rc4Cipher>(key.toUtf8());
    return bytesToUnits(encoder->transform(unitsToBytes(data)));
}

QString AppPreferences::decryptData(const QString& data, const QString& key) {
    return encryptData(data, key);
}

// With these empty hooks the base store opens nothing, loads nothing and writes nothing.
void AppPreferences::onOpen(const QString&, const QString&, const QString&) {}
void AppPreferences::onLoadPrefs(Table&, const QString&) {}
void AppPreferences::onSavePrefs(const Table&, const QString&) {}
