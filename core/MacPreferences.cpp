#include "core/MacPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

namespace {
std::unique_ptr<QSettings> openUserSettings() {
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("Lectoria"), QStringLiteral("Lectoria"));
    // The store is the user's own: system-wide files would be copied into it on the first save.
    settings->setFallbacksEnabled(false);
    return settings;
}

// Off macOS and Windows the store is a text file that Qt reads as UTF-8. Qt reads other
// bytes without complaint but as replacement characters, and the next write would keep
// those: such a file does not read cleanly.
bool holdsOnlyUtf8(const QString& path) {
#if defined(Q_OS_DARWIN) || defined(Q_OS_WIN)
    Q_UNUSED(path);
    return true;
#else
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return true; // a store that isn't there, or can't be opened, QSettings reports itself
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    return !decoder.hasError();
#endif
}

// Reads every key of the settings, so that a damaged line anywhere shows in the status: a
// later write rewrites the whole store, damaged lines included. Sections are parsed only
// when first asked for, so the status is only final after this.
bool readsCleanly(QSettings& settings) {
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    for (const QString& name : settings.allKeys())
        settings.value(name);
    return settings.status() == QSettings::NoError && holdsOnlyUtf8(settings.fileName());
}
} // namespace

MacPreferences::MacPreferences(const QString& tag)
    : AppPreferences(QString(), tag, QString()), tag(tag) {
    initialize(QString(), tag, QString());
}

MacPreferences::~MacPreferences() = default;

QString MacPreferences::storeLocation() const {
    return userPrefs ? QDir::toNativeSeparators(userPrefs->fileName()) : QString();
}

void MacPreferences::onOpen(const QString&, const QString& second, const QString&) {
    tag = second;
    userPrefs = openUserSettings();
}

void MacPreferences::onLoadPrefs(Table& table, const QString&) {
    if (!userPrefs)
        throw PreferencesError("no preferences store");
    table.clear();
    if (!readsCleanly(*userPrefs))
        throw PreferencesError("the preferences store cannot be read");
    Table loaded;
    userPrefs->beginGroup(tag);
    const QStringList keys = userPrefs->allKeys();
    for (const QString& name : keys)
        loaded.insert(name, userPrefs->value(name).toString());
    userPrefs->endGroup();
    if (userPrefs->status() != QSettings::NoError)
        throw PreferencesError("the preferences store cannot be read");
    table = loaded;
}

void MacPreferences::onSavePrefs(const Table& table, const QString&) {
    // A settings object keeps its first error for good: every save starts with a fresh one, so
    // a failure that has passed (a full disk, a folder made read-only) does not last the run.
    userPrefs = openUserSettings();
    // What was written by someone else since and cannot be read is not written over either.
    if (!readsCleanly(*userPrefs))
        throw PreferencesError("the preferences store cannot be read");
    userPrefs->beginGroup(tag);
    userPrefs->remove(QString());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        userPrefs->setValue(it.key(), it.value());
    userPrefs->endGroup();
    userPrefs->sync();
    if (userPrefs->status() != QSettings::NoError)
        throw PreferencesError("the preferences store cannot be written");
}
