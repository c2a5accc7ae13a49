#include "core/MacPreferences.h"

#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_DARWIN) || defined(Q_OS_WIN)
// The system keeps the settings (the user defaults, the registry): there is no file of ours.
constexpr bool settingsInFile = false;
#else
constexpr bool settingsInFile = true;
#endif

QString noHomeReason() {
    return QStringLiteral(
        "There is no home folder (HOME is not set), so the preferences are kept only until "
        "Lectoria quits.");
}

QString damagedReason() {
    return QStringLiteral("Some lines of the file cannot be read as settings, so Lectoria leaves "
                          "the file as it is and keeps the options only until it quits.");
}

QString tooLargeReason() {
    return QStringLiteral("The file is larger than %1 KB, which no store of Lectoria's is (it "
                          "holds a few hundred bytes), so Lectoria leaves the file as it is and "
                          "keeps the options only until it quits.")
        .arg(MacPreferences::maxFileBytes / 1000);
}

// Makes a folder and those above it, saying why when it can't: QSettings would try as well,
// but tells nothing of the reason.
bool makeFolder(const QString& folder, QString& reason) {
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (!error)
        return true;
    reason = QString::fromLocal8Bit(error.message());
    return false;
}

// QSettings says only that it could not read or write the file. The system's reason is found
// by taking its steps again: the file must open, the folder (of the file a link leads to) must
// take a new file, the file must be writable, and the disk must hold what is written.
QString whyNoAccess(const QString& path, qint64 bytes) {
    if (!settingsInFile)
        return QStringLiteral("The preferences cannot be read or written.");
    const QFileInfo info(path);
    if (info.exists()) {
        FileAccess::Reader reader(path);
        if (!reader.open())
            return reader.errorString();
    }
    QString file = info.canonicalFilePath();
    if (file.isEmpty())
        file = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    QString reason;
    if (!makeFolder(folder, reason))
        return reason;
#ifdef Q_OS_UNIX
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return FileAccess::systemReason(errno);
    if (info.exists() && ::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return FileAccess::systemReason(errno);
#endif
    QTemporaryFile trial(folder + QStringLiteral("/.Lectoria-trial-XXXXXX"));
    errno = 0;
    if (!trial.open())
        return FileAccess::failureReason(trial, errno);
    const QByteArray block(qMin<qint64>(bytes, 1 << 20), ' ');
    for (qint64 done = 0; done < bytes; done += block.size()) {
        errno = 0;
        if (trial.write(block) != block.size() || !trial.flush())
            return FileAccess::failureReason(trial, errno);
    }
    return QStringLiteral("The file cannot be read or written.");
}

// About what QSettings writes for the store now: the file with the table added.
qint64 bytesToWrite(const QString& path, const AppPreferences::Table& table) {
    qint64 bytes = QFileInfo(path).size() + 4096;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        bytes += 2 * (it.key().size() + it.value().size()) + 2;
    return bytes;
}

// QSettings lists a key as the file spells it, but tidies a name it is asked for (slashes at the
// ends or doubled): a key listed in another form cannot be asked for, or names another key.
// Writing the file would mix such a pair up with the pair of the tidied name.
bool askable(QSettings& settings, const QString& name) {
    settings.beginGroup(name);
    const bool tidy = settings.group() == name;
    settings.endGroup();
    return tidy && !name.isEmpty() && settings.contains(name);
}

} // namespace

MacPreferences::MacPreferences(const QString& entryName)
    : AppPreferences(QString(), entryName, QString()), tag(entryName) {
    initialize(QString(), entryName, QString());
}

MacPreferences::~MacPreferences() = default;

QString MacPreferences::userFilePath() {
    if (!settingsInFile)
        return QString();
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
    return location;
}

std::unique_ptr<QSettings> MacPreferences::openSettings() const {
    if (settingsInFile)
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("Lectoria"), QStringLiteral("Lectoria"));
    // The store is the user's own: system-wide settings would be copied into it on a save.
    settings->setFallbacksEnabled(false);
    return settings;
}

QString MacPreferences::refusal() const {
    if (!settingsInFile)
        return QString();
    if (path.isEmpty())
        return noHomeReason();
    QString reason;
    switch (FileAccess::presence(path, reason)) {
    case FileAccess::Presence::Missing:
        return QString();
    case FileAccess::Presence::Other:
        return reason;
    case FileAccess::Presence::RegularFile:
        break;
    }
    return QFileInfo(path).size() > maxFileBytes ? tooLargeReason() : QString();
}

AppPreferences::Table MacPreferences::readGroup(QSettings& settings, bool& whole) const {
    Table group;
    whole = true;
    const QString prefix = tag + u'/';
    for (const QString& name : settings.allKeys()) {
        if (!askable(settings, name))
            whole = false;
        else if (name.startsWith(prefix))
            group.insert(name.mid(prefix.size()), settings.value(name).toString());
    }
    return group;
}

void MacPreferences::onOpen(const QString&, const QString& second, const QString&) {
    tag = second;
    if (settingsInFile) {
        path = userFilePath();
        location = QDir::toNativeSeparators(path);
    } else {
        location = QDir::toNativeSeparators(openSettings()->fileName());
    }
}

void MacPreferences::onLoadPrefs(Table& table, const QString&) {
    table.clear();
    const QString refused = refusal();
    if (!refused.isEmpty())
        throw PreferencesError(refused);
    const auto settings = openSettings();
    // What could be read is used even from a damaged file; the owner keeps such a store in
    // memory, so the file is never written.
    bool whole = true;
    table = readGroup(*settings, whole);
    switch (settings->status()) {
    case QSettings::NoError:
        if (!whole)
            throw PreferencesError(damagedReason());
        return;
    case QSettings::FormatError:
        throw PreferencesError(damagedReason());
    case QSettings::AccessError:
        break;
    }
    table.clear();
    throw PreferencesError(whyNoAccess(path, 0));
}

void MacPreferences::onSavePrefs(const Table& table, const QString&) {
    // A file that is no longer one to write, or that has since been damaged by hand, is left
    // alone for the rest of the run: said once, never written.
    auto refuse = [this](const QString& reason) {
        keepInMemory();
        throw PreferencesError(reason);
    };
    QString refused = refusal();
    if (!refused.isEmpty())
        refuse(refused);
    // A settings object keeps its first error for good, so every save takes a new one. It sees
    // what others wrote since, and first writes what an earlier failed save of this run left
    // pending: with no error, what it reads is what the file holds.
    const auto settings = openSettings();
    bool whole = true;
    const Table stored = readGroup(*settings, whole);
    if (settings->status() == QSettings::FormatError || !whole)
        refuse(damagedReason());
    if (settings->status() != QSettings::NoError)
        throw PreferencesError(whyNoAccess(path, bytesToWrite(path, table)));
    // Only what differs is set: a save that changes nothing leaves the file as it is, and a
    // pair QSettings reads as a list or another type stays one while its text is unchanged.
    QList<QPair<QString, QString>> changes;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const auto found = stored.constFind(it.key());
        if (found == stored.constEnd() || *found != it.value())
            changes.append({it.key(), it.value()});
    }
    if (changes.isEmpty())
        return;
    QString reason;
    if (settingsInFile && !makeFolder(QFileInfo(path).absolutePath(), reason))
        throw PreferencesError(reason);
    // Again just before QSettings writes, since reading took a while. Nothing is set before
    // this, so a refusal leaves no change that the settings object would write when it goes.
    refused = refusal();
    if (!refused.isEmpty())
        refuse(refused);
    for (const auto& [name, value] : changes)
        settings->setValue(tag + u'/' + name, value);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw PreferencesError(whyNoAccess(path, bytesToWrite(path, table)));
}
