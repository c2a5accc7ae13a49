// Any bytes as the preference store, through start-up and a Close of the preferences dialog that
// stores options taken from the input: start-up gives each option as QSettings reads it, and
// either the store is refused and the file stays byte for byte as it was, or after the save
// QSettings reads every other key as before and the thirteen options as saved.
#include "conversion/OptionTable.h"
#include "core/KwString.h"
#include "core/MacPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Says which property broke, then stops the run.
void checkAt(bool condition, int line) {
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
#define check(condition) checkAt((condition), __LINE__)

const QString group = QStringLiteral("Lectoria2");

// In memory where the system offers it: QSettings makes every save durable, which on a disk
// takes milliseconds.
QTemporaryDir& scratch() {
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/fuzz_preferences_file-XXXXXX")
                                 : QDir::tempPath() +
                                       QStringLiteral("/fuzz_preferences_file-XXXXXX"));
    return dir;
}

// A new name each time: QSettings keeps what it read of a file in memory, and would take that
// for a later file of the same name, size and time.
QString freshPath(const QString& name) {
    static quint64 serial = 0;
    return scratch().filePath(QString::number(++serial) + u'-' + name);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Every key QSettings reads in these bytes, with its value.
QVariantMap readBySettings(const QByteArray& bytes) {
    const QString path = freshPath(QStringLiteral("read.conf"));
    check(writeFile(path, bytes));
    QVariantMap all;
    {
        const QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            all.insert(key, settings.value(key));
    }
    QFile::remove(path);
    return all;
}

} // namespace

// A @Variant value may claim a length that needs gigabytes. Without the sanitizer such an
// allocation fails and QSettings goes on; the sanitizer's allocator would stop the run instead.
//
// What one run holds at once is a few megabytes; the sanitizer's own records are what grow. It
// keeps the stack of every allocation and free in a store that never shrinks, and unwinds them by
// frame pointers, which Qt's libraries do not keep: past the caller of malloc it reads whatever
// lies on the stack, so nearly every stack is a new one, and the store grew by kilobytes a run
// without end. Two frames (the allocating function and its caller) are all that can be trusted,
// and they repeat. Besides: freed memory is set aside for 16 MB rather than 256 MB, no single
// allocation may exceed 64 MB (no input is over 40 KB, so a longer claim is one to refuse
// anyway), and unused pages go back to the system.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=64:quarantine_size_mb=16:"
           "allocator_release_to_os_interval_ms=500:malloc_context_size=2";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    // QSettings warns of every value it cannot make out; the checks say what matters.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    check(scratch().isValid());
    // The store's private copies go there too.
    qputenv("TMPDIR", QFile::encodeName(scratch().path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch().filePath(QStringLiteral("home"))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The user's settings folder, where the store is found; the same each time, since the
    // environment keeps every value it was ever given. QSettings never reads the store itself,
    // so nothing it kept of an earlier store can stand in for this one.
    const QString home = scratch().filePath(QStringLiteral("home"));
    const QString path = home + QStringLiteral("/Lectoria/Lectoria.conf");
    check(QDir().mkpath(QFileInfo(path).path()) && writeFile(path, bytes));

    // The options the dialog stores, one bit of the input's hash each.
    const size_t bits = qHash(bytes, 7);
    QList<QPair<QString, QString>> chosen;
    for (const OptionRow& row : OptionTable::rows())
        chosen.append({row.key, KwString::Str(((bits >> chosen.size()) & 1) != 0)});

    QVariantMap before = readBySettings(bytes);
    // A store over the bound is not read at all: the options are at their defaults.
    const bool oversized = bytes.size() > MacPreferences::maxFileBytes;
    bool refused = false;
    {
        // Start-up: every option registered with its default, then what was missing saved. The
        // windows get each option as QSettings reads it, refused store or not.
        MacPreferences prefs(group);
        check(!oversized || prefs.openFailed());
        bool value = false;
        for (const OptionRow& row : OptionTable::rows()) {
            prefs.addBooleanPreference(row.key, value, row.defaultValue, false);
            const QString name = group + u'/' + row.key;
            check(prefs.getPreference(row.key) == (before.contains(name) && !oversized
                                                       ? before.value(name).toString()
                                                       : KwString::Str(row.defaultValue)));
        }
        try {
            if (!prefs.openFailed() && prefs.isDirty())
                prefs.savePreferences();
            // Close of the preferences dialog.
            prefs.setPreferences(chosen);
        } catch (const PreferencesError&) {
            // Only a store it refuses may fail to save here: the folder can be written.
            check(prefs.isKeptInMemory());
        }
        refused = prefs.isKeptInMemory();
    }

    const QByteArray after = readFile(path);
    if (refused) {
        check(after == bytes);
    } else {
        QVariantMap saved = readBySettings(after);
        for (const auto& [key, text] : chosen) {
            const QString name = group + u'/' + key;
            check(saved.take(name).toString() == text);
            before.remove(name);
        }
        check(saved.keys() == before.keys());
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            check(MacPreferences::readsTheSame(it.value(), saved.value(it.key())));
        // What Lectoria wrote, it reads at the next start.
        if (after != bytes)
            check(!MacPreferences(group).openFailed());
    }
    QDir(home).removeRecursively();
    return 0;
}
