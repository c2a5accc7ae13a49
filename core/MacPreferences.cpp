#include "core/MacPreferences.h"

#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#if defined(Q_OS_DARWIN) || defined(Q_OS_WIN)

namespace {
std::unique_ptr<QSettings> openUserSettings() {
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("Lectoria"), QStringLiteral("Lectoria"));
    // The store is the user's own: system-wide files would be copied into it on the first save.
    settings->setFallbacksEnabled(false);
    return settings;
}

// Reads every key of the settings, so that a damaged entry anywhere shows in the status.
bool readsCleanly(QSettings& settings) {
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
    for (const QString& name : settings.allKeys())
        settings.value(name);
    return settings.status() == QSettings::NoError;
}
} // namespace

QString MacPreferences::userFilePath() {
    return openUserSettings()->fileName();
}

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
        throw PreferencesError("The preferences cannot be read.");
    Table loaded;
    userPrefs->beginGroup(tag);
    for (const QString& name : userPrefs->allKeys())
        loaded.insert(name, userPrefs->value(name).toString());
    userPrefs->endGroup();
    if (userPrefs->status() != QSettings::NoError)
        throw PreferencesError("The preferences cannot be read.");
    table = loaded;
}

void MacPreferences::onSavePrefs(const Table& table, const QString&) {
    // A settings object keeps its first error for good: every save starts with a fresh one.
    userPrefs = openUserSettings();
    if (!readsCleanly(*userPrefs))
        throw PreferencesError("The preferences cannot be read.");
    userPrefs->beginGroup(tag);
    userPrefs->remove(QString());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        userPrefs->setValue(it.key(), it.value());
    userPrefs->endGroup();
    userPrefs->sync();
    if (userPrefs->status() != QSettings::NoError)
        throw PreferencesError("The preferences cannot be written.");
}

#else

namespace {
const char* noHomeReason() {
    return "There is no home folder (HOME is not set), so the preferences are kept only until "
           "Lectoria quits.";
}
} // namespace

QString MacPreferences::userFilePath() {
    // Without a home folder QSettings would make its folder at the file system's root.
    if (qEnvironmentVariableIsEmpty("HOME"))
        return QString();
    // Only a settings object tells where QSettings keeps the user's settings, and it reads its
    // file at once, which must not happen to ours before it is checked (a FIFO would block).
    // One for a name nobody uses has no file to read, and lives in the same folder.
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral("Lectoria-settings-folder"), QString());
    return QFileInfo(probe.fileName()).path() + QStringLiteral("/Lectoria/Lectoria.conf");
}

QString MacPreferences::storeLocation() const {
    return QDir::toNativeSeparators(path);
}

void MacPreferences::onOpen(const QString&, const QString& second, const QString&) {
    tag = second;
    path = userFilePath();
    if (path.isEmpty())
        throw PreferencesError(noHomeReason());
}

void MacPreferences::readFile(PreferencesFile::Contents& contents) const {
    contents = PreferencesFile::Contents();
    QString reason;
    switch (FileAccess::presence(path, reason)) {
    case FileAccess::Presence::Missing:
        return;
    case FileAccess::Presence::Other:
        throw PreferencesError(reason);
    case FileAccess::Presence::RegularFile:
        break;
    }
    QByteArray bytes;
    if (!FileAccess::readAtMost(path, maxFileBytes, bytes, reason) ||
        !PreferencesFile::parse(bytes, tag, contents, reason))
        throw PreferencesError(reason);
}

bool MacPreferences::unchangedSinceRead() const {
    QString reason;
    switch (FileAccess::presence(path, reason)) {
    case FileAccess::Presence::Missing:
        return !readExisted;
    case FileAccess::Presence::Other:
        return false;
    case FileAccess::Presence::RegularFile:
        break;
    }
    const QFileInfo info(path);
    return readExisted && info.size() == readSize && info.lastModified() == readModified;
}

void MacPreferences::noteFileState() {
    QString reason;
    readExisted = FileAccess::presence(path, reason) == FileAccess::Presence::RegularFile;
    const QFileInfo info(path);
    readSize = readExisted ? info.size() : -1;
    readModified = readExisted ? info.lastModified() : QDateTime();
}

void MacPreferences::onLoadPrefs(Table& table, const QString&) {
    table.clear();
    if (path.isEmpty())
        throw PreferencesError(noHomeReason());
    noteFileState();
    readFile(read);
    table = std::move(read.values);
    read.values.clear();
}

void MacPreferences::onSavePrefs(const Table& table, const QString&) {
    if (path.isEmpty())
        throw PreferencesError(noHomeReason());
    // When someone else changed the file since, read it again: what they wrote outside the group
    // is kept, and a file that no longer reads cleanly or is no longer a regular file is not
    // written over.
    PreferencesFile::Contents current;
    if (unchangedSinceRead())
        current = read;
    else
        readFile(current);
    current.values.clear();
    const QByteArray bytes = PreferencesFile::compose(current, tag, table);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The save file writes beside the file a link leads to, so the link stays a link.
    FileAccess::SaveFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw PreferencesError(file.reason());
    read = std::move(current);
    noteFileState();
}

#endif

MacPreferences::MacPreferences(const QString& tag)
    : AppPreferences(QString(), tag, QString()), tag(tag) {
    initialize(QString(), tag, QString());
}

MacPreferences::~MacPreferences() = default;
