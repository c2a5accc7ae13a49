#include "core/MacPreferences.h"

#include "platform/CoreSeams.h"
#include "platform/FileAccess.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <optional>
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

// How long a load or save waits for another program that holds the store's lock. QSettings holds
// it for as long as it takes to write a file; one held longer belongs to a program that is stuck.
constexpr int lockWaitMs = 3000;
// When a lock whose holder cannot be told is taken as left behind (see lockStore).
constexpr int unknownHolderStaleMs = 1000;

// Why there is no store, when userFilePath() names none.
QString noHomeReason() {
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        return QStringLiteral("There is no home folder (neither HOME nor XDG_CONFIG_HOME is set), "
                              "so the preferences are kept only until Lectoria quits.");
    return QStringLiteral("There is no home folder (neither HOME nor XDG_CONFIG_HOME names a "
                          "folder by its full path), so the preferences are kept only until "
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

QString growsTooLargeReason() {
    return QStringLiteral("Saved, the file would be larger than %1 KB, which no store of "
                          "Lectoria's is (it holds a few hundred bytes), so Lectoria leaves the "
                          "file as it is and keeps the options only until it quits.")
        .arg(MacPreferences::maxFileBytes / 1000);
}

QString othersChangedReason() {
    return QStringLiteral("Saving would change other settings in the file, which Lectoria must "
                          "keep as they are, so Lectoria leaves the file as it is and keeps the "
                          "options only until it quits.");
}

// Makes a folder and those above it, saying why when it can't.
bool makeFolder(const QString& folder, QString& reason) {
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (!error)
        return true;
    reason = QString::fromLocal8Bit(error.message());
    return false;
}

// A folder that only this user can open, for the copies of the store that QSettings reads and
// writes in place of the store; removed with all in it when it goes. A new one for each load
// and save, made from a template whose XXXXXX becomes a new name.
class PrivateFolder {
public:
    explicit PrivateFolder(const QString& templatePath)
        : dir(templatePath), where(QFileInfo(templatePath).absolutePath()) {
        // The system makes it for its owner alone already; said again, in case it did not.
        valid = dir.isValid() &&
                QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    }

    // A new file in the folder holding bytes: a new name each time, since QSettings keeps what
    // it read of a file and may take that for a later file of the same name, size and time.
    // Throws, saying why, when it can't be made.
    QString place(const QByteArray& bytes) {
        if (!valid)
            throw PreferencesError(failure(dir.errorString()));
        const QString name = dir.filePath(QStringLiteral("copy-%1.conf").arg(++count));
        QFile file(name);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(bytes) != bytes.size() || !file.flush())
            throw PreferencesError(failure(FileAccess::failureReason(file, errno)));
        return name;
    }

    // Why a copy could not be made or used.
    QString failure(const QString& why) const {
        return QStringLiteral("Lectoria cannot keep its private copy of the file in %1: %2")
            .arg(QDir::toNativeSeparators(where), why);
    }

private:
    QTemporaryDir dir;
    QString where;
    bool valid = false;
    int count = 0;
};

// Private folders beside the store are named from the store's name, made and removed only under
// its lock: one found there by the lock's holder was left by a run that was killed.
constexpr QLatin1String privateMark(".private-");

QString besideStore(const QString& store) {
    return store + privateMark + QStringLiteral("XXXXXX");
}

void removeLeftFolders(const QString& store) {
    const QDir folder = QFileInfo(store).absoluteDir();
    const QStringList left = folder.entryList(
        {QFileInfo(store).fileName() + privateMark + QStringLiteral("??????")},
        QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::error_code error;
    for (const QString& name : left)
        std::filesystem::remove_all(
            std::filesystem::path(QFile::encodeName(folder.filePath(name)).toStdString()), error);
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

// Every pair QSettings reads, with its value.
QVariantMap allPairs(const QSettings& settings) {
    QVariantMap pairs;
    for (const QString& name : settings.allKeys())
        pairs.insert(name, settings.value(name));
    return pairs;
}

// A value as QSettings' writing leaves it, where that reads the same to a program: a number or a
// Boolean becomes its text, a list of texts a list of values, an empty text may come back null,
// and an empty list comes back as no value.
QVariant tidied(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty() ? QString() : value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        if (value.toList().isEmpty())
            return QVariant();
        QVariantList items;
        for (const QVariant& item : value.toList())
            items.append(tidied(item));
        return items;
    }
    default:
        return value;
    }
}

// Compared as bytes: not every type a stored @Variant may hold compares equal to itself.
QByteArray serialized(const QVariant& value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << tidied(value);
    return bytes;
}

} // namespace

bool MacPreferences::readsTheSame(const QVariant& before, const QVariant& after) {
    return serialized(before) == serialized(after);
}

namespace {

// Whether QSettings reads the pairs of written as expected, up to its own tidying.
bool readsAsExpected(const QVariantMap& expected, const QVariantMap& written) {
    if (expected.keys() != written.keys())
        return false;
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        if (!MacPreferences::readsTheSame(it.value(), written.value(it.key())))
            return false;
    return true;
}

// Why the store's lock could not be taken: in the system's words when it refused (a full disk,
// a read-only folder), taken from errno straight after the attempt.
QString lockReason(const QLockFile& lock, const QString& lockPath, int errorNumber) {
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("Another program is saving the file (it holds %1).")
            .arg(QDir::toNativeSeparators(lockPath));
    case QLockFile::PermissionError:
        return FileAccess::systemReason(errorNumber != 0 ? errorNumber : EACCES);
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    if (errorNumber != 0)
        return FileAccess::systemReason(errorNumber);
    return QStringLiteral("The lock file %1 cannot be made.")
        .arg(QDir::toNativeSeparators(lockPath));
}

// Takes the lock QSettings takes for the store, so that another Lectoria saving at the same time
// neither reads a file half changed nor writes over what this one adds; then removes what a
// killed run left under it. Throws, saying why, when it can't be had.
void lockStore(QLockFile& lock, const QString& store) {
    // Its lock file is read when another holds it: one that is no regular file would stop the
    // program there.
    const QString lockPath = store + QStringLiteral(".lock");
    QString reason;
    if (FileAccess::presence(lockPath, reason) == FileAccess::Presence::Other)
        throw PreferencesError(
            QStringLiteral("The lock file %1: %2").arg(QDir::toNativeSeparators(lockPath), reason));
    // A holder on this computer writes its process number into the lock file as it makes it, and
    // a lock whose process is gone is taken at once. One that holds no number (its maker killed
    // before it wrote one, which a living maker does at once) or another computer's cannot be
    // told: no save holds the lock for a second, so such a lock is taken as left behind once it
    // is a second old, not after Qt's 30 s.
    lock.setStaleLockTime(unknownHolderStaleMs);
    errno = 0;
    if (!lock.tryLock(lockWaitMs))
        throw PreferencesError(lockReason(lock, lockPath, errno));
    removeLeftFolders(store);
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
    // As the XDG base directories have it: XDG_CONFIG_HOME when it is a full path (any other
    // value is ignored), else .config in the home folder.
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(folder)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home))
            return QString();
        folder = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(folder) + QStringLiteral("/Lectoria/Lectoria.conf");
}

QString MacPreferences::storeLocation() const {
    return location;
}

void MacPreferences::refuse(const QString& reason) {
    keepInMemory();
    throw PreferencesError(reason);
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

void MacPreferences::readStore(QSettings& settings, Table& table, const QString& unreadable) {
    // What could be read is used even from a damaged file; the owner keeps such a store in
    // memory, so the file is never written.
    bool whole = true;
    table = readGroup(settings, whole);
    switch (settings.status()) {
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
    throw PreferencesError(unreadable);
}

void MacPreferences::onOpen(const QString&, const QString& second, const QString&) {
    tag = second;
    if (settingsInFile) {
        path = userFilePath();
        location = QDir::toNativeSeparators(path);
    } else {
        location = QDir::toNativeSeparators(QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                                      QStringLiteral("Lectoria"),
                                                      QStringLiteral("Lectoria"))
                                                .fileName());
    }
}

void MacPreferences::onLoadPrefs(Table& table, const QString&) {
    table.clear();
    if (!settingsInFile) {
        loadFromSystem(table);
        return;
    }
    if (path.isEmpty())
        throw PreferencesError(noHomeReason());
    QByteArray bytes;
    QString reason;
    switch (FileAccess::readSmall(path, maxFileBytes, bytes, reason)) {
    case FileAccess::SmallRead::Read:
        break;
    case FileAccess::SmallRead::Missing:
        return;
    case FileAccess::SmallRead::TooLarge:
        throw PreferencesError(tooLargeReason());
    case FileAccess::SmallRead::NotRegular:
    case FileAccess::SmallRead::Failed:
        throw PreferencesError(reason);
    }
    // The copy goes beside the store, under its lock. Reading needs no more than a folder of its
    // own, so where the store's folder takes none (a full disk, a read-only folder) or another
    // program holds the lock, one in the temporary folder does.
    QLockFile lock(path + QStringLiteral(".lock"));
    std::optional<PrivateFolder> folder;
    QString copy;
    try {
        lockStore(lock, path);
        folder.emplace(besideStore(path));
        copy = folder->place(bytes);
    } catch (const PreferencesError&) {
        folder.emplace(QDir::tempPath() + QStringLiteral("/Lectoria-XXXXXX"));
        copy = folder->place(bytes);
    }
    QSettings settings(copy, QSettings::IniFormat);
    readStore(settings, table, folder->failure(FileAccess::systemReason(EIO)));
}

void MacPreferences::onSavePrefs(const Table& table, const QString&) {
    if (!settingsInFile) {
        saveToSystem(table);
        return;
    }
    if (path.isEmpty())
        refuse(noHomeReason());
    QString reason;
    if (!makeFolder(QFileInfo(path).absolutePath(), reason))
        throw PreferencesError(reason);

    QLockFile lock(path + QStringLiteral(".lock"));
    lockStore(lock, path);

    QByteArray bytes;
    switch (FileAccess::readSmall(path, maxFileBytes, bytes, reason)) {
    case FileAccess::SmallRead::Read:
#ifdef Q_OS_UNIX
        // A file made read-only is the user's way to keep it as it is. SaveFile replaces the
        // file by its name, which only the folder's permissions govern, so it is asked here.
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
            throw PreferencesError(FileAccess::systemReason(errno));
#endif
        break;
    case FileAccess::SmallRead::Missing:
        break;
    case FileAccess::SmallRead::TooLarge:
        refuse(tooLargeReason());
    case FileAccess::SmallRead::NotRegular:
        // A file that is no longer one to write is left alone for the rest of the run.
        refuse(reason);
    case FileAccess::SmallRead::Failed:
        throw PreferencesError(reason);
    }

    // QSettings changes a private copy. It reads what others wrote since start-up, and with no
    // error, what it reads is what the file holds.
    PrivateFolder folder(besideStore(path));
    const QString copy = folder.place(bytes);
    QVariantMap expected;
    {
        QSettings settings(copy, QSettings::IniFormat);
        bool whole = true;
        const Table stored = readGroup(settings, whole);
        // Damage added by hand since start-up: said once, never written.
        if (settings.status() == QSettings::FormatError || !whole)
            refuse(damagedReason());
        if (settings.status() != QSettings::NoError)
            throw PreferencesError(folder.failure(FileAccess::systemReason(EIO)));
        // Only what differs is set: a save that changes nothing leaves the file as it is, and a
        // pair QSettings reads as a list or another type stays one while its text is unchanged.
        expected = allPairs(settings);
        bool changed = false;
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            const auto found = stored.constFind(it.key());
            if (found == stored.constEnd() || *found != it.value()) {
                settings.setValue(tag + u'/' + it.key(), it.value());
                expected.insert(tag + u'/' + it.key(), it.value());
                changed = true;
            }
        }
        if (!changed)
            return;
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw PreferencesError(folder.failure(FileAccess::systemReason(EIO)));
    }

    // What QSettings wrote goes to the store only within the bound, and only when QSettings
    // reads it back as it was meant: the other pairs as before, the options as set.
    QByteArray written;
    switch (FileAccess::readSmall(copy, maxFileBytes, written, reason)) {
    case FileAccess::SmallRead::Read:
        break;
    case FileAccess::SmallRead::TooLarge:
        refuse(growsTooLargeReason());
    case FileAccess::SmallRead::Missing:
    case FileAccess::SmallRead::NotRegular:
    case FileAccess::SmallRead::Failed:
        throw PreferencesError(folder.failure(reason));
    }
    const QString check = folder.place(written);
    const QSettings reread(check, QSettings::IniFormat);
    if (!readsAsExpected(expected, allPairs(reread)) || reread.status() != QSettings::NoError)
        refuse(othersChangedReason());

    Seams::betweenReadingAndWritingPreferences(path);
    // Anything but a file put in its place meanwhile is left as it is; SaveFile itself only
    // replaces the name, and never opens what is there.
    if (FileAccess::presence(path, reason) == FileAccess::Presence::Other)
        refuse(reason);
    FileAccess::SaveFile out(path);
    if (!out.open() || !out.write(written) || !out.commit())
        throw PreferencesError(out.reason());
}

void MacPreferences::loadFromSystem(Table& table) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lectoria"),
                       QStringLiteral("Lectoria"));
    // The store is the user's own: system-wide settings would be copied into it on a save.
    settings.setFallbacksEnabled(false);
    readStore(settings, table, QStringLiteral("The preferences cannot be read or written."));
}

void MacPreferences::saveToSystem(const Table& table) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lectoria"),
                       QStringLiteral("Lectoria"));
    settings.setFallbacksEnabled(false);
    bool whole = true;
    const Table stored = readGroup(settings, whole);
    if (settings.status() == QSettings::FormatError || !whole)
        refuse(damagedReason());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const auto found = stored.constFind(it.key());
        if (found == stored.constEnd() || *found != it.value())
            settings.setValue(tag + u'/' + it.key(), it.value());
    }
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw PreferencesError(QStringLiteral("The preferences cannot be read or written."));
}
