#include "AppFixture.h"
#include "FifoWithRescue.h"
#include "SmallDisk.h"

#include "conversion/OptionTable.h"
#include "converter_window/LectoriaWindow.h"
#include "core/App.h"
#include "core/AppPreferences.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "core/LectoriaMenuBar.h"
#include "core/MacPreferences.h"
#include "platform/CoreSeams.h"
#include "platform/FileAccess.h"
#include "platform/MenuItems.h"
#include "platform/Seams.h"
#include "preferences_window/PreferencesWindow.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {
// A store that counts saves and can be told to fail them, kept in memory.
class MemoryPreferences : public AppPreferences {
public:
    explicit MemoryPreferences(Table initial = {}) : AppPreferences({}, {}, {}), stored(initial) {
        initialize({}, {}, {});
    }
    Table stored;
    int saves = 0;
    bool failSave = false;
    using AppPreferences::decryptData;
    using AppPreferences::encryptData;

protected:
    void onLoadPrefs(Table& table, const QString&) override { table = stored; }
    void onSavePrefs(const Table& table, const QString&) override {
        if (failSave)
            throw PreferencesError("disk full");
        stored = table;
        ++saves;
    }
};
} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void namesAreTrimmed();
    void missingNameReadsEmptyAndCreatesNothing();
    void setWithoutSaveMarksDirty();
    void failedSaveKeepsValueAndDirty();
    void severalValuesAreSavedTogetherOrNotAtAll();
    void storeKeptInMemoryWritesNothing();
    void addKeepsStoredValue();
    void addStoresDefault_data();
    void addStoresDefault();
    void integerReading_data();
    void integerReading();
    void booleanReading_data();
    void booleanReading();
    void colourAndStringRoundTrip();
    void cipherIsItsOwnInverse();

    void firstStartWritesThirteenTrueKeys();
    void storedValuesSurviveStartUp_data();
    void storedValuesSurviveStartUp();
    void missingKeyIsAddedAlone();
    void extraPairsAreKeptOnSave();
    void unreadableStoreIsReportedAndNotOverwritten();

    void storeShapes_data();
    void storeShapes();
    void backslashAtTheEnd_data();
    void backslashAtTheEnd();
    void failedSaveNamesTheReason_data();
    void failedSaveNamesTheReason();
    void noHomeFolder_data();
    void noHomeFolder();
    void noFifoBlocks_data();
    void noFifoBlocks();
    void saveHoldsTheStoreLock();
    void temporaryFolderPlaysNoPart_data();
    void temporaryFolderPlaysNoPart();
    void leftByAKilledSave_data();
    void leftByAKilledSave();
    void fileRoundTripsThroughSettings();
    void changesByOthersSinceStartUp();

private:
    App* startApp();
    QString configFile() const;
    QStringList alerts;
    std::unique_ptr<QTemporaryDir> dir;
    App* app = nullptr;
};

void TestPreferences::init() {
    dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir->path());
    alerts.clear();
    Seams::setAlertAnswerer([this](const Seams::Alert& a) {
        alerts << a.message;
        return false;
    });
}

void TestPreferences::cleanup() {
    delete app;
    app = nullptr;
    resetSharedLectoriaMenuBar();
    Seams::setAlertAnswerer({});
    dir.reset();
}

App* TestPreferences::startApp() {
    app = new App();
    app->setExitHook([](int) {});
    app->setSharedMenuBar(sharedLectoriaMenuBar());
    // Only the preference part of Open; no window is wanted here.
    app->Event_Open();
    return app;
}

QString TestPreferences::configFile() const {
    return dir->filePath(QStringLiteral("Lectoria/Lectoria.conf"));
}

void TestPreferences::namesAreTrimmed() {
    MemoryPreferences p;
    p.setPreference(QStringLiteral(" autoPaste "), QStringLiteral("false"), false);
    QCOMPARE(p.getPreference(QStringLiteral("autoPaste")), QStringLiteral("false"));
    QVERIFY(p.preferenceExists(QStringLiteral("autoPaste ")));
    QVERIFY(!p.preferenceExists(QStringLiteral("AUTOPASTE")));
}

void TestPreferences::missingNameReadsEmptyAndCreatesNothing() {
    MemoryPreferences p;
    QCOMPARE(p.getPreference(QStringLiteral("nothing")), QString());
    QVERIFY(!p.preferenceExists(QStringLiteral("nothing")));
    QVERIFY(!p.isDirty());
}

void TestPreferences::setWithoutSaveMarksDirty() {
    MemoryPreferences p;
    p.setPreference(QStringLiteral("k"), QStringLiteral("v"), false);
    QVERIFY(p.isDirty());
    QCOMPARE(p.saves, 0);
    p.savePreferences();
    QVERIFY(!p.isDirty());
    QCOMPARE(p.stored.value(QStringLiteral("k")), QStringLiteral("v"));
}

void TestPreferences::failedSaveKeepsValueAndDirty() {
    MemoryPreferences p;
    p.failSave = true;
    QVERIFY_THROWS_EXCEPTION(PreferencesError,
                             p.setPreference(QStringLiteral("k"), QStringLiteral("v"), true));
    QCOMPARE(p.getPreference(QStringLiteral("k")), QStringLiteral("v"));
    QVERIFY(p.isDirty());
    bool value = true;
    QVERIFY_THROWS_EXCEPTION(PreferencesError,
                             p.addBooleanPreference(QStringLiteral("b"), value, false, true));
    QCOMPARE(value, true); // left as it was
}

void TestPreferences::severalValuesAreSavedTogetherOrNotAtAll() {
    MemoryPreferences p({{QStringLiteral("a"), QStringLiteral("1")}});
    const QList<QPair<QString, QString>> values = {{QStringLiteral("a"), QStringLiteral("2")},
                                                   {QStringLiteral(" b "), QStringLiteral("3")}};
    p.failSave = true;
    QVERIFY_THROWS_EXCEPTION(PreferencesError, p.setPreferences(values));
    // Nothing changed in memory: the old value, and no new name.
    QCOMPARE(p.getPreference(QStringLiteral("a")), QStringLiteral("1"));
    QVERIFY(!p.preferenceExists(QStringLiteral("b")));
    QVERIFY(p.isDirty());
    p.failSave = false;
    p.setPreferences(values);
    QCOMPARE(p.saves, 1);
    QCOMPARE(p.stored, (AppPreferences::Table{{QStringLiteral("a"), QStringLiteral("2")},
                                              {QStringLiteral("b"), QStringLiteral("3")}}));
    QVERIFY(!p.isDirty());
}

void TestPreferences::storeKeptInMemoryWritesNothing() {
    MemoryPreferences p;
    p.keepInMemory();
    p.failSave = true; // would throw if it were asked
    p.setPreference(QStringLiteral("k"), QStringLiteral("v"), true);
    p.setPreferences({{QStringLiteral("k"), QStringLiteral("w")}});
    bool value = false;
    p.addBooleanPreference(QStringLiteral("b"), value, true, true);
    QCOMPARE(p.saves, 0);
    QVERIFY(p.stored.isEmpty());
    QCOMPARE(p.getPreference(QStringLiteral("k")), QStringLiteral("w"));
    QCOMPARE(value, true);
    QVERIFY(p.isDirty());
}

void TestPreferences::addKeepsStoredValue() {
    MemoryPreferences p({{QStringLiteral("autoPaste"), QStringLiteral("false")}});
    bool value = true;
    p.addBooleanPreference(QStringLiteral("autoPaste"), value, true, true);
    QCOMPARE(value, false);
    QCOMPARE(p.saves, 0);
    QVERIFY(!p.isDirty());
}

void TestPreferences::addStoresDefault_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved at once") << true;
    QTest::newRow("kept in memory") << false;
}

void TestPreferences::addStoresDefault() {
    QFETCH(bool, save);
    MemoryPreferences p;
    qint64 number = 0;
    p.addIntegerPreference(QStringLiteral("n"), number, -42, save);
    QCOMPARE(number, qint64(-42));
    QCOMPARE(p.getPreference(QStringLiteral("n")), QStringLiteral("-42"));
    QCOMPARE(p.saves, save ? 1 : 0);
    QCOMPARE(p.isDirty(), !save);
    double d = 0;
    p.addDoublePreference(QStringLiteral("d"), d, 2.5, save);
    QCOMPARE(d, 2.5);
}

void TestPreferences::integerReading_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("digits then letters") << "123abc" << qint64(123);
    QTest::newRow("no number") << "abc" << qint64(0);
    QTest::newRow("negative fraction truncates") << "-3.9" << qint64(-3);
    QTest::newRow("large exact") << "9007199254740993" << qint64(9007199254740993LL);
    QTest::newRow("empty") << "" << qint64(0);
}

void TestPreferences::integerReading() {
    QFETCH(QString, stored);
    QFETCH(qint64, expected);
    MemoryPreferences p({{QStringLiteral("n"), stored}});
    qint64 value = 7;
    p.addIntegerPreference(QStringLiteral("n"), value, 99, true);
    QCOMPARE(value, expected);
}

void TestPreferences::booleanReading_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("yes") << "yes" << false;
}

void TestPreferences::booleanReading() {
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    MemoryPreferences p({{QStringLiteral("b"), stored}});
    bool value = !expected;
    p.addBooleanPreference(QStringLiteral("b"), value, true, true);
    QCOMPARE(value, expected);
}

void TestPreferences::colourAndStringRoundTrip() {
    MemoryPreferences p;
    KwColor colour;
    p.addColorPreference(QStringLiteral("c"), colour, KwColor{255, 128, 0, 9}, false);
    QCOMPARE(colour, (KwColor{255, 128, 0, 0}));
    QCOMPARE(p.getPreference(QStringLiteral("c")), QStringLiteral("255 128 0"));
    QString text;
    p.addStringPreference(QStringLiteral("s"), text, QStringLiteral("hello"), false);
    QCOMPARE(text, QStringLiteral("hello"));
}

void TestPreferences::cipherIsItsOwnInverse() {
    MemoryPreferences p;
    const QString data = QString::fromUtf8("Grace & peace — 𝔊 \u0000 end");
    const QString secret = p.encryptData(data, QStringLiteral("key"));
    QVERIFY(secret != data);
    QCOMPARE(p.decryptData(secret, QStringLiteral("key")), data);
    // A fresh cipher per call: the same input gives the same output.
    QCOMPARE(p.encryptData(data, QStringLiteral("key")), secret);
}

void TestPreferences::firstStartWritesThirteenTrueKeys() {
    startApp();
    QVERIFY(alerts.isEmpty());
    QSettings s(configFile(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Lectoria2"));
    QCOMPARE(s.childKeys().size(), 13);
    for (const OptionRow& row : OptionTable::rows()) {
        QVERIFY(row.defaultValue);
        QCOMPARE(s.value(row.key).toString(), QStringLiteral("true"));
    }
    QVERIFY(!app->getPrefs()->isDirty());
}

// Each option stored "false" by itself: start-up keeps it, and writes nothing.
void TestPreferences::storedValuesSurviveStartUp_data() {
    QTest::addColumn<QString>("key");
    for (const QString& key : OptionTable::keys())
        QTest::newRow(qPrintable(key)) << key;
}

void TestPreferences::storedValuesSurviveStartUp() {
    QFETCH(QString, key);
    {
        QSettings s(configFile(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Lectoria2"));
        for (const QString& each : OptionTable::keys())
            s.setValue(each, each == key ? "false" : "true");
    }
    QFile file(configFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    startApp();
    QVERIFY(alerts.isEmpty());
    for (const QString& each : OptionTable::keys())
        QCOMPARE(app->getPrefs()->getPreference(each),
                 each == key ? QStringLiteral("false") : QStringLiteral("true"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestPreferences::missingKeyIsAddedAlone() {
    {
        QSettings s(configFile(), QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Lectoria2"));
        for (const QString& key : OptionTable::keys())
            if (key != QLatin1String("joinLines"))
                s.setValue(key, "false");
    }
    startApp();
    QSettings s(configFile(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Lectoria2"));
    QCOMPARE(s.value(QStringLiteral("joinLines")).toString(), QStringLiteral("true"));
    QCOMPARE(s.value(QStringLiteral("blankLines")).toString(), QStringLiteral("false"));
}

void TestPreferences::extraPairsAreKeptOnSave() {
    {
        QSettings s(configFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Lectoria2/windowColour"), "1 2 3");
    }
    startApp();
    app->getPrefs()->setPreference(QStringLiteral("joinLines"), QStringLiteral("false"), true);
    QSettings s(configFile(), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("Lectoria2/windowColour")).toString(), QStringLiteral("1 2 3"));
    QCOMPARE(s.value(QStringLiteral("Lectoria2/joinLines")).toString(), QStringLiteral("false"));
}

void TestPreferences::unreadableStoreIsReportedAndNotOverwritten() {
    // A settings file that exists but cannot be read: a folder in its place.
    QVERIFY(QDir().mkpath(configFile()));
    startApp();
    QCOMPARE(alerts, QStringList{QStringLiteral("Unable to open the Lectoria preferences.")});
    // The run goes on with the defaults in memory...
    for (const QString& key : OptionTable::keys())
        QCOMPARE(app->getPrefs()->getPreference(key), QStringLiteral("true"));
    // ...and never writes over the store, nor reports it again.
    app->getPrefs()->setPreference(QStringLiteral("autoConvert"), QStringLiteral("false"), true);
    QCOMPARE(app->getPrefs()->getPreference(QStringLiteral("autoConvert")),
             QStringLiteral("false"));
    QVERIFY(app->getPrefs()->isDirty());
    QVERIFY(QFileInfo(configFile()).isDir());
    QCOMPARE(alerts.size(), 1);
}

namespace {
// What a path is on disk, enough to tell that nothing replaced it or wrote to it.
struct Snapshot {
    QString linkTarget; // empty when the path is no link
    int type = -1;      // S_IFMT bits of what the path leads to; -1 when nothing is there
    quint64 device = 0; // the device a device node stands for
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds; compared only for files too large to compare
    QByteArray bytes;    // a small regular file's content

    bool operator==(const Snapshot& o) const {
        return linkTarget == o.linkTarget && type == o.type && device == o.device &&
               size == o.size && bytes == o.bytes && (size <= smallFile || modified == o.modified);
    }
    static constexpr qint64 smallFile = 1 << 20;
};

QDebug operator<<(QDebug debug, const Snapshot& s) {
    return debug << "link" << s.linkTarget << "type" << Qt::oct << s.type << Qt::dec << "size"
                 << s.size << s.bytes.left(80);
}

char* toString(const Snapshot& s) {
    QString text;
    QDebug(&text) << s;
    return qstrdup(text.toUtf8().constData());
}

Snapshot snapshot(const QString& path) {
    Snapshot s;
#ifdef Q_OS_UNIX
    s.linkTarget = QFileInfo(path).symLinkTarget();
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return s;
    s.type = int(info.st_mode & S_IFMT);
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        s.device = quint64(info.st_rdev);
    if (S_ISREG(info.st_mode)) {
        s.size = qint64(info.st_size);
        s.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        QFile file(path);
        if (s.size <= Snapshot::smallFile && file.open(QIODevice::ReadOnly))
            s.bytes = file.readAll();
    }
#else
    Q_UNUSED(path);
#endif
    return s;
}

// A store with the options (autoPaste off), an extra pair and another group. Written elsewhere
// and copied into place: QSettings keeps what it wrote in memory, and would read that instead of
// the file while the file's size and time stay the same, even after its permissions change.
void writeOptions(const QString& path, const QString& missingKey) {
    QTemporaryDir elsewhere;
    const QString written = elsewhere.filePath(QStringLiteral("written.conf"));
    {
        QSettings s(written, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Lectoria2"));
        for (const QString& key : OptionTable::keys())
            if (key != missingKey)
                s.setValue(key, key == QLatin1String("autoPaste") ? "false" : "true");
        s.setValue(QStringLiteral("windowColour"), QStringLiteral("1 2 3"));
        s.endGroup();
        s.setValue(QStringLiteral("Other/setting"), QStringLiteral("kept"));
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::copy(written, path));
}

// Runs File > Preferences, unticks the option of that key when one is given, and presses Close;
// whether the dialog closed. One that stays open is closed with its close box.
bool closePreferences(AppFixture& f, const QString& untick = QString()) {
    bool closed = false;
    QTimer::singleShot(0, [&closed, &untick] {
        auto* dialog = qobject_cast<PreferencesWindow*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (const OptionRow* row = OptionTable::byKey(untick))
            dialog->optionBox(*row)->setChecked(false);
        QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
        closed = !dialog->isVisible();
        if (!closed)
            dialog->close();
    });
    return f.choose(MenuItems::FilePreferences) && closed;
}

// The boxes of a converter window opened now, through its menu item: which options are off.
QStringList optionsOffInNewWindow(AppFixture& f) {
    const int before = f.windowsOf<LectoriaWindow>().size();
    if (!f.choose(MenuItems::FileNewLectoriaWindow) ||
        f.windowsOf<LectoriaWindow>().size() != before + 1)
        return {QStringLiteral("(no new window)")};
    LectoriaWindow* window = f.windowsOf<LectoriaWindow>().last();
    QStringList off;
    for (const OptionRow& row : OptionTable::rows()) {
        auto* box = window->findChild<QCheckBox*>(row.converterBoxName);
        if (!box || !box->isChecked())
            off << row.key;
    }
    return off;
}
// Every key QSettings reads in the file, with its value. Read from a copy, so that what this
// process's settings objects keep of the file itself cannot stand in for it.
QVariantMap readBySettings(const QString& path) {
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("copy.conf"));
    if (!QFile::copy(path, copy))
        return {{QStringLiteral("(no copy)"), path}};
    const QSettings settings(copy, QSettings::IniFormat);
    QVariantMap all;
    for (const QString& key : settings.allKeys())
        all.insert(key, settings.value(key));
    return all;
}

QString storePath(const AppFixture& f) {
    return f.dir->filePath(QStringLiteral("Lectoria/Lectoria.conf"));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file until the disk it is on has no room left.
bool fillDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    qint64 written = 0;
    while (file.write(block) == block.size() && file.flush())
        written += block.size();
    return written > 0;
}

// An environment variable set for as long as this lives, then put back as it was. The value
// "unset" unsets it, and "~" stands for ours.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value, const QString& ours = QString())
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value == QLatin1String("unset"))
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value == QLatin1String("~") ? ours : value));
    }
    ~ScopedVariable() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// What a folder holds, hidden entries too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}
} // namespace

// Every shape the store's path may have, through start-up and Preferences > Close: what the user
// is told, which options a converter window gets, and what becomes of the file.
void TestPreferences::storeShapes_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("reason");   // part of the open failure's reason; empty: none
    QTest::addColumn<bool>("readsStored"); // the stored "autoPaste=false" reaches the windows
    // Part of the reason of a save refused at start-up, or at the last of the toggles; empty:
    // none. A refused save leaves the file as it was, and the options in memory.
    QTest::addColumn<QString>("saveReason");
    QTest::addColumn<int>("toggles"); // options turned off one by one, a Close each
    QTest::newRow("regular file") << "regular"
                                  << "" << true << QString() << 0;
    QTest::newRow("link to a regular file") << "link to regular"
                                            << "" << true << QString() << 0;
    QTest::newRow("missing") << "missing"
                             << "" << false << QString() << 0;
    QTest::newRow("folder") << "folder"
                            << "Is a directory" << false << QString() << 0;
    QTest::newRow("FIFO") << "fifo"
                          << "Not a regular file" << false << QString() << 0;
    QTest::newRow("device node") << "device"
                                 << "Not a regular file" << false << QString() << 0;
    QTest::newRow("link to a device node") << "link to device"
                                           << "Not a regular file" << false << QString() << 0;
    QTest::newRow("link to a FIFO") << "link to fifo"
                                    << "Not a regular file" << false << QString() << 0;
    QTest::newRow("unreadable") << "unreadable"
                                << "Permission denied" << false << QString() << 0;
    QTest::newRow("as large as allowed") << "at the bound"
                                         << "" << true << QString() << 0;
    QTest::newRow("over the bound")
        << "huge" << QStringLiteral("larger than %1 KB").arg(MacPreferences::maxFileBytes / 1000)
        << false << QString() << 0;
    // What QSettings reads of a damaged store is used; the file is left as it is.
    QTest::newRow("damaged") << "damaged"
                             << "cannot be read as settings" << true << QString() << 0;
    QTest::newRow("# comments") << "comments"
                                << "cannot be read as settings" << true << QString() << 0;
    // QSettings lists "multipleSpaces/", but asked for it, reads "multipleSpaces"; written back,
    // the two would be mixed up.
    QTest::newRow("key ending in a slash")
        << "slash"
        << "cannot be read as settings" << true << QString() << 0;
    // QSettings reads the CJK keys cleanly but writes them as %U escapes: the start-up save of
    // the missing option would take the file from 20.5 KB past the bound.
    const QString growsPast =
        QStringLiteral("would be larger than %1 KB").arg(MacPreferences::maxFileBytes / 1000);
    QTest::newRow("foreign group of CJK keys, an option missing") << "cjk"
                                                                  << "" << true << growsPast << 0;
    // As QSettings writes it, 2 bytes short of the bound: each option turned off adds one.
    QTest::newRow("31,998 bytes, three options turned off") << "near the bound"
                                                            << "" << true << growsPast << 3;
    // A group name that is not UTF-8 and a @Variant value that is not one: written back by
    // QSettings, they would read differently.
    QTest::newRow("other pairs a save would change") << "changed by a save"
                                                     << "" << true << "change other settings" << 0;
}

void TestPreferences::storeShapes() {
#ifndef Q_OS_UNIX
    QSKIP("FIFOs, device nodes and links are Unix shapes");
#else
    QFETCH(QString, shape);
    QFETCH(QString, reason);
    QFETCH(bool, readsStored);
    QFETCH(QString, saveReason);
    QFETCH(int, toggles);
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] { f.stop(); });
    const QDir root(f.dir->path());
    QVERIFY(root.mkpath(QStringLiteral("Lectoria")));
    const QString path = root.filePath(QStringLiteral("Lectoria/Lectoria.conf"));
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    std::unique_ptr<FifoWithRescue> fifo;
    if (shape == QLatin1String("regular") || shape == QLatin1String("unreadable")) {
        writeOptions(path, QString());
    } else if (shape == QLatin1String("link to regular")) {
        writeOptions(elsewhere, QStringLiteral("joinLines"));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (shape == QLatin1String("folder")) {
        QVERIFY(root.mkpath(path));
    } else if (shape == QLatin1String("fifo") || shape == QLatin1String("link to fifo")) {
        const bool linked = shape != QLatin1String("fifo");
        fifo = std::make_unique<FifoWithRescue>(linked ? elsewhere : path,
                                                std::chrono::milliseconds(5000));
        QVERIFY(fifo->made());
        if (linked)
            QVERIFY(QFile::link(elsewhere, path));
    } else if (shape == QLatin1String("device") || shape == QLatin1String("link to device")) {
        if (::geteuid() != 0)
            QSKIP("making a device node needs root");
        const bool linked = shape != QLatin1String("device");
        // The same device as /dev/null, made here so that nothing outside the test is at stake.
        QVERIFY(::mknod(QFile::encodeName(linked ? elsewhere : path).constData(), S_IFCHR | 0666,
                        makedev(1, 3)) == 0);
        if (linked)
            QVERIFY(QFile::link(elsewhere, path));
    } else if (shape == QLatin1String("at the bound")) {
        writeOptions(path, QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        const qint64 room = MacPreferences::maxFileBytes - file.size();
        QVERIFY(file.write("\n;" + QByteArray(room - 3, 'x') + '\n') == room);
    } else if (shape == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[Lectoria2]\nautoPaste=false\n") > 0);
        QVERIFY(file.resize(MacPreferences::maxFileBytes + 1)); // sparse: takes no room
    } else if (shape == QLatin1String("damaged")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Lectoria2]\nautoPaste=false\nthis line has no equals sign\n");
    } else if (shape == QLatin1String("comments")) {
        QVERIFY(writeFile(path, "# Lectoria's options\n[Lectoria2]\nautoPaste=false\n# the end\n"));
    } else if (shape == QLatin1String("slash")) {
        QVERIFY(writeFile(path, "[Lectoria2]\nautoPaste=false\nmultipleSpaces=true\n"
                                "multipleSpaces/=false\n"));
    } else if (shape == QLatin1String("cjk")) {
        writeOptions(path, QStringLiteral("joinLines"));
        QByteArray cjk = "[Other]\n";
        for (int n = 1; cjk.size() < 20'000; ++n)
            cjk += QStringLiteral("中文设置%1=值\n").arg(n).toUtf8();
        QVERIFY(writeFile(path, readBytes(path) + cjk));
    } else if (shape == QLatin1String("near the bound")) {
        writeOptions(path, QString());
        const qint64 room = MacPreferences::maxFileBytes - 2 - QFileInfo(path).size();
        QVERIFY(
            writeFile(path, readBytes(path).replace(
                                "Other]\n", "Other]\nnote=" + QByteArray(room - 6, 'x') + "\n")));
        QCOMPARE(QFileInfo(path).size(), MacPreferences::maxFileBytes - 2);
    } else if (shape == QLatin1String("changed by a save")) {
        writeOptions(path, QStringLiteral("joinLines"));
        QVERIFY(writeFile(path, readBytes(path) + "[Ge\xff\xff\xff]\nt=?B\nnumber=@Variant(\\0"
                                                  "\\0\\0\\false\x33\\0\\0\x1c\x30*)\n"));
    }
    if (shape == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    auto restore = qScopeGuard(
        [&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); });
    const Snapshot before = snapshot(path);

    f.app->Event_Open();
    if (!saveReason.isEmpty() && toggles == 0) {
        QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
        const QString explanation = f.alerts[0].explanation;
        QVERIFY2(explanation.startsWith(QDir::toNativeSeparators(path) + QStringLiteral("\n")),
                 qPrintable(explanation));
        QVERIFY2(explanation.contains(saveReason), qPrintable(explanation));
        QCOMPARE(snapshot(path), before);
    } else if (reason.isEmpty()) {
        QCOMPARE(f.alertMessages(), QStringList());
    } else {
        QCOMPARE(f.alertMessages(), QStringList{"Unable to open the Lectoria preferences."});
        const QString explanation = f.alerts[0].explanation;
        QVERIFY2(explanation.startsWith(QDir::toNativeSeparators(path) + QStringLiteral("\n")),
                 qPrintable(explanation));
        QVERIFY2(explanation.contains(reason), qPrintable(explanation));
        QCOMPARE(snapshot(path), before);
    }
    if (shape == QLatin1String("missing")) {
        QSettings s(path, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Lectoria2/autoPaste")).toString(), QStringLiteral("true"));
    }
    if (shape == QLatin1String("link to regular")) {
        // The link stays, and what was missing is saved in the file it leads to.
        QCOMPARE(QFileInfo(path).symLinkTarget(), elsewhere);
        QSettings s(elsewhere, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Lectoria2/joinLines")).toString(), QStringLiteral("true"));
        QCOMPARE(s.value(QStringLiteral("Other/setting")).toString(), QStringLiteral("kept"));
    }
    const Snapshot started = snapshot(path);

    f.alerts.clear();
    QVERIFY(closePreferences(f));
    QCOMPARE(f.alertMessages(), QStringList());
    // Close stores the same thirteen options, which changes nothing in a store that was read,
    // and leaves any other alone.
    QCOMPARE(snapshot(path), started);
    // Each toggle is saved until the one that would carry the file past the bound: that one is
    // refused and the file left as it was; pressed again, Close keeps it in memory.
    QStringList toggled;
    for (const QString& key : OptionTable::keys())
        if (toggled.size() < toggles && key != QLatin1String("autoPaste"))
            toggled << key;
    for (const QString& key : toggled) {
        const Snapshot saved = snapshot(path);
        const bool last = key == toggled.last();
        QCOMPARE(closePreferences(f, key), !last);
        if (!last) {
            QCOMPARE(f.alertMessages(), QStringList());
            continue;
        }
        QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
        QVERIFY2(f.alerts[0].explanation.contains(saveReason), qPrintable(f.alerts[0].explanation));
        QCOMPARE(snapshot(path), saved);
        f.alerts.clear();
        QVERIFY(closePreferences(f, key));
        QCOMPARE(f.alertMessages(), QStringList());
        QCOMPARE(snapshot(path), saved);
    }
    QStringList off;
    for (const QString& key : OptionTable::keys())
        if ((readsStored && key == QLatin1String("autoPaste")) || toggled.contains(key))
            off << key;
    QCOMPARE(optionsOffInNewWindow(f), off);
    if (toggles > 0) {
        // The next start reads the file as the last save that was not refused left it.
        MacPreferences next(QStringLiteral("Lectoria2"));
        QVERIFY2(!next.openFailed(), qPrintable(next.openFailure()));
        for (const QString& key : OptionTable::keys())
            QCOMPARE(next.getPreference(key),
                     key == QLatin1String("autoPaste") ||
                             (toggled.contains(key) && key != toggled.last())
                         ? QStringLiteral("false")
                         : QStringLiteral("true"));
    }
    if (fifo) {
        fifo->finish();
        QVERIFY2(!fifo->rescued(), "the store's FIFO was opened and waited on");
    }
#endif
}

// A line that ends in a backslash with no line end after it: a save must not leave it to run
// on into the pair written after it. After unticking one option and pressing Close, QSettings
// reads that option as saved and every other pair as before.
void TestPreferences::backslashAtTheEnd_data() {
    QTest::addColumn<QByteArray>("store");
    auto options = [](const QByteArray& end, const QString& leaveOut) {
        QByteArray lines = "[Lectoria2]" + end;
        for (const QString& key : OptionTable::keys())
            if (key != leaveOut)
                lines +=
                    key.toUtf8() + (key == QLatin1String("autoPaste") ? "=false" : "=true") + end;
        return lines;
    };
    for (const auto& [name, end] :
         {std::pair{"LF", QByteArray("\n")}, std::pair{"CR", QByteArray("\r")},
          std::pair{"CR LF", QByteArray("\r\n")}}) {
        QTest::addRow("option last, %s", name)
            << options(end, QStringLiteral("joinLines")) + "joinLines=false\\";
        QTest::addRow("hand-written path last, %s", name)
            << options(end, QString()) + "note=C:\\Temp\\";
        QTest::addRow("path last in another group, %s", name)
            << options(end, QString()) + "[Other]" + end + "path=C:\\Temp\\";
    }
}

void TestPreferences::backslashAtTheEnd() {
    QFETCH(QByteArray, store);
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] { f.stop(); });
    const QString path = storePath(f);
    QVERIFY(writeFile(path, store));
    QVariantMap before = readBySettings(path);
    f.app->Event_Open();
    QVERIFY(closePreferences(f, QStringLiteral("leadingBookVerse")));
    QCOMPARE(f.alertMessages(), QStringList());
    QVariantMap after = readBySettings(path);
    QCOMPARE(after.take(QStringLiteral("Lectoria2/leadingBookVerse")).toString(),
             QStringLiteral("false"));
    before.remove(QStringLiteral("Lectoria2/leadingBookVerse"));
    QCOMPARE(after, before);
    QStringList off;
    for (const QString& key : OptionTable::keys())
        if (key == QLatin1String("leadingBookVerse") ||
            before.value(QStringLiteral("Lectoria2/") + key).toString() != QLatin1String("true"))
            off << key;
    QCOMPARE(optionsOffInNewWindow(f), off);
}

// A save that fails names the store and the system's reason, at start-up (which saves the option
// the store lacks) and at each Close that still fails; the first Close that can save does.
void TestPreferences::failedSaveNamesTheReason_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("error");
    QTest::newRow("a file where the store's folder goes") << "file for folder" << ENOTDIR;
    QTest::newRow("settings folder not writable") << "settings folder" << EACCES;
    QTest::newRow("store's folder not writable") << "store folder" << EACCES;
    QTest::newRow("store not writable") << "store" << EACCES;
    QTest::newRow("store's disk full") << "store disk" << ENOSPC;
}

void TestPreferences::failedSaveNamesTheReason() {
#ifndef Q_OS_UNIX
    QSKIP("blocked with Unix permissions");
#else
    QFETCH(QString, block);
    QFETCH(int, error);
    const bool full = block == QLatin1String("store disk");
    if (block != QLatin1String("file for folder") && !full && ::geteuid() == 0)
        QSKIP("root writes anywhere");
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] { f.stop(); });
    const QString path = storePath(f);
    const QString folder = QFileInfo(path).path();
    std::optional<SmallDisk> disk;
    if (full) {
        QVERIFY(QDir().mkpath(folder));
        disk.emplace(folder, "64k");
        if (!disk->mounted())
            QSKIP("This test may not mount a file system");
    }
    const QString filler = folder + QStringLiteral("/filler");
    const bool hasStore = block.startsWith(QLatin1String("store"));
    if (hasStore)
        writeOptions(path, QStringLiteral("joinLines"));
    const QString blocked = block == QLatin1String("store")          ? path
                            : block == QLatin1String("store folder") ? folder
                                                                     : f.dir->path();
    auto setBlocked = [&](bool on) {
        if (block == QLatin1String("file for folder")) {
            QFile blocker(folder);
            return on ? blocker.open(QIODevice::WriteOnly) : blocker.remove();
        }
        if (full)
            return on ? fillDisk(filler) : QFile::remove(filler);
        const auto writable =
            block == QLatin1String("store")
                ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        return QFile::setPermissions(blocked, on ? writable & ~QFileDevice::WriteOwner : writable);
    };
    QVERIFY(setBlocked(true));
    auto unblock = qScopeGuard([&] { setBlocked(false); });
    const QString explanation =
        QDir::toNativeSeparators(path) + QStringLiteral("\n") + FileAccess::systemReason(error);

    f.app->Event_Open();
    QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
    QCOMPARE(f.alerts[0].explanation, explanation);
    QVERIFY(f.app->getPrefs()->isDirty());
    f.alerts.clear();
    QVERIFY(!closePreferences(f, QStringLiteral("autoConvert")));
    QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
    QCOMPARE(f.alerts[0].explanation, explanation);

    QVERIFY(setBlocked(false));
    f.alerts.clear();
    QVERIFY(closePreferences(f, QStringLiteral("autoConvert")));
    QCOMPARE(f.alertMessages(), QStringList());
    QVERIFY(!f.app->getPrefs()->isDirty());
    const QVariantMap saved = readBySettings(path);
    QCOMPARE(saved.value(QStringLiteral("Lectoria2/autoConvert")).toString(), "false");
    QCOMPARE(saved.value(QStringLiteral("Lectoria2/joinLines")).toString(), "true");
    QCOMPARE(saved.value(QStringLiteral("Lectoria2/autoPaste")).toString(),
             hasStore ? "false" : "true");
#endif
}

// The store's folder is XDG_CONFIG_HOME when that is a full path (any other value is ignored), or
// .config in the home folder. With neither nothing is written anywhere: the options live for the
// run, and the alert says which of the two it is.
void TestPreferences::noHomeFolder_data() {
    QTest::addColumn<QString>("home");       // "unset", a value, or "~": a folder of the test's
    QTest::addColumn<QString>("configHome"); // "unset", a value, or "~": the test's folder
    QTest::addColumn<QString>("store");      // where it is saved, in the test's folder; or nowhere
    QTest::addColumn<QString>("reason");     // part of the alert's reason, when nowhere
    const QString unset = QStringLiteral("neither HOME nor XDG_CONFIG_HOME is set");
    const QString relative =
        QStringLiteral("neither HOME nor XDG_CONFIG_HOME names a folder by its full path");
    QTest::newRow("HOME unset") << "unset"
                                << "unset" << QString() << unset;
    QTest::newRow("HOME empty") << ""
                                << "unset" << QString() << unset;
    QTest::newRow("HOME unset, XDG_CONFIG_HOME set") << "unset"
                                                     << "~"
                                                     << "Lectoria/Lectoria.conf" << QString();
    QTest::newRow("XDG_CONFIG_HOME relative, HOME set")
        << "~"
        << "relative-config"
        << "home/.config/Lectoria/Lectoria.conf" << QString();
    QTest::newRow("HOME relative") << "relative-home"
                                   << "unset" << QString() << relative;
    QTest::newRow("HOME and XDG_CONFIG_HOME relative")
        << "relative-home"
        << "relative-config" << QString() << relative;
}

void TestPreferences::noHomeFolder() {
    QFETCH(QString, home);
    QFETCH(QString, configHome);
    QFETCH(QString, store);
    QFETCH(QString, reason);
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] { f.stop(); });
    {
        // The fixture points XDG_CONFIG_HOME at its folder.
        const ScopedVariable homeVariable("HOME", home, f.dir->filePath(QStringLiteral("home")));
        const ScopedVariable configVariable("XDG_CONFIG_HOME", configHome, f.dir->path());
        f.app->Event_Open();
        if (!store.isEmpty()) {
            QCOMPARE(f.alertMessages(), QStringList());
            QVERIFY(closePreferences(f, QStringLiteral("autoConvert")));
        }
    }
    // Nothing is written by a relative name.
    QVERIFY(!QFileInfo::exists(QStringLiteral("relative-config")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("relative-home")));
    if (!store.isEmpty()) {
        QCOMPARE(f.alertMessages(), QStringList());
        const QVariantMap saved = readBySettings(f.dir->filePath(store));
        QCOMPARE(saved.value(QStringLiteral("Lectoria2/autoConvert")).toString(), "false");
        QCOMPARE(saved.value(QStringLiteral("Lectoria2/autoPaste")).toString(), "true");
        return;
    }
    QCOMPARE(f.alertMessages(), QStringList{"Unable to open the Lectoria preferences."});
    QVERIFY2(f.alerts[0].explanation.contains(reason), qPrintable(f.alerts[0].explanation));
    f.alerts.clear();
    QVERIFY(closePreferences(f, QStringLiteral("autoConvert")));
    QCOMPARE(f.alertMessages(), QStringList()); // said once
    QCOMPARE(optionsOffInNewWindow(f), QStringList{QStringLiteral("autoConvert")});
    QVERIFY(QDir(f.dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// No path that Lectoria reads may stop it when it is a FIFO: not where it once looked for the
// settings folder, not the store's lock (read when another program holds it), not the store
// when a FIFO takes its place while a save is between reading it and writing it back (held
// there by the seam). Start-up saves, since the store lacks an option.
void TestPreferences::noFifoBlocks_data() {
    QTest::addColumn<QString>("place");   // in the settings folder
    QTest::addColumn<bool>("duringSave"); // made by the seam; else before start-up
    QTest::addColumn<QString>("reason");  // part of the reason of the save's failure; empty: saved
    QTest::newRow("where the settings folder was probed")
        << "Lectoria-settings-folder.conf" << false << "";
    QTest::newRow("the store's lock")
        << "Lectoria/Lectoria.conf.lock" << false << "Not a regular file";
    QTest::newRow("the store, between reading and writing")
        << "Lectoria/Lectoria.conf" << true << "Not a regular file";
}

void TestPreferences::noFifoBlocks() {
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are Unix files");
#else
    QFETCH(QString, place);
    QFETCH(bool, duringSave);
    QFETCH(QString, reason);
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] {
        Seams::setPreferencesSaveHook({});
        f.stop();
    });
    const QString path = storePath(f);
    writeOptions(path, QStringLiteral("joinLines"));
    const QString fifoPath = f.dir->filePath(place);
    std::unique_ptr<FifoWithRescue> fifo;
    auto makeFifo = [&] {
        QFile::remove(fifoPath);
        fifo = std::make_unique<FifoWithRescue>(fifoPath);
    };
    if (duringSave)
        Seams::setPreferencesSaveHook([&](const QString& store) {
            if (!fifo && store == path)
                makeFifo();
        });
    else
        makeFifo();
    f.app->Event_Open();
    QVERIFY(fifo && fifo->made());
    fifo->finish();
    QVERIFY2(!fifo->rescued(), "a FIFO was opened and waited on");
    QVERIFY(QFileInfo(fifoPath).exists() && !QFileInfo(fifoPath).isFile());
    if (reason.isEmpty()) {
        QCOMPARE(f.alertMessages(), QStringList());
        QCOMPARE(readBySettings(path).value(QStringLiteral("Lectoria2/joinLines")).toString(),
                 QStringLiteral("true"));
    } else {
        QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
        QVERIFY2(f.alerts[0].explanation.contains(reason), qPrintable(f.alerts[0].explanation));
    }
    // The options hold for the run all the same.
    QCOMPARE(optionsOffInNewWindow(f), QStringList{QStringLiteral("autoPaste")});
#endif
}

// From reading the store to writing it back, a save holds the lock QSettings takes for the file,
// so another Lectoria (or any QSettings user) saving meanwhile waits instead of having its pairs
// written over; the lock goes with the save.
void TestPreferences::saveHoldsTheStoreLock() {
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] {
        Seams::setPreferencesSaveHook({});
        f.stop();
    });
    const QString path = storePath(f);
    writeOptions(path, QStringLiteral("joinLines"));
    QList<QLockFile::LockError> others;
    Seams::setPreferencesSaveHook([&](const QString& store) {
        QLockFile other(store + QStringLiteral(".lock"));
        other.tryLock(0);
        others << other.error();
    });
    f.app->Event_Open();
    QCOMPARE(f.alertMessages(), QStringList());
    QCOMPARE(others, QList<QLockFile::LockError>{QLockFile::LockFailedError});
    QLockFile after(path + QStringLiteral(".lock"));
    QVERIFY(after.tryLock(0));
}

// The store's private copies are kept beside it: a temporary folder that takes no file (a file
// in its place, a full disk) changes nothing, and nothing is left in either place.
void TestPreferences::temporaryFolderPlaysNoPart_data() {
    QTest::addColumn<QString>("temporary");
    QTest::newRow("a file") << "file";
    QTest::newRow("full") << "full";
}

void TestPreferences::temporaryFolderPlaysNoPart() {
    QFETCH(QString, temporary);
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] { f.stop(); });
    const QString path = storePath(f);
    writeOptions(path, QStringLiteral("joinLines"));
    const QString folder = f.dir->filePath(QStringLiteral("tmp"));
    std::optional<SmallDisk> disk;
    if (temporary == QLatin1String("file")) {
        QVERIFY(writeFile(folder, "x"));
    } else if (temporary == QLatin1String("full")) {
        QVERIFY(QDir().mkpath(folder));
        disk.emplace(folder, "64k");
        if (!disk->mounted())
            QSKIP("This test may not mount a file system");
        QVERIFY(fillDisk(folder + QStringLiteral("/filler")));
    }
    {
        const ScopedVariable temporaryVariable("TMPDIR", folder);
        f.app->Event_Open();
        QCOMPARE(f.alertMessages(), QStringList());
        QVERIFY(closePreferences(f, QStringLiteral("autoConvert")));
        QCOMPARE(f.alertMessages(), QStringList());
        QCOMPARE(optionsOffInNewWindow(f),
                 (QStringList{QStringLiteral("autoConvert"), QStringLiteral("autoPaste")}));
    }
    const QVariantMap saved = readBySettings(path);
    QCOMPARE(saved.value(QStringLiteral("Lectoria2/joinLines")).toString(), "true");
    QCOMPARE(saved.value(QStringLiteral("Lectoria2/autoConvert")).toString(), "false");
    QCOMPARE(entries(QFileInfo(path).path()), QStringList{QStringLiteral("Lectoria.conf")});
    if (disk)
        QCOMPARE(entries(folder), QStringList{QStringLiteral("filler")});
}

// What a save killed part way leaves beside the store is gone at the next start, which reads and
// saves as usual: the folder of private copies the save had, and a lock made but still empty.
// A lock a running program holds is another matter: it is kept, and the save says so.
void TestPreferences::leftByAKilledSave_data() {
    QTest::addColumn<bool>("copies");  // the folder of copies the save had while it wrote the store
    QTest::addColumn<QString>("lock"); // none, empty (made 5 s ago), held (by a running program)
    QTest::newRow("folder of copies") << true << "none";
    QTest::newRow("empty lock") << false << "empty";
    QTest::newRow("folder of copies and empty lock") << true << "empty";
    QTest::newRow("lock a running program holds") << false << "held";
}

void TestPreferences::leftByAKilledSave() {
    QFETCH(bool, copies);
    QFETCH(QString, lock);
    AppFixture f;
    f.start(false);
    auto stop = qScopeGuard([&f] { f.stop(); });
    const QString path = storePath(f);
    const QString lockPath = path + QStringLiteral(".lock");
    const QString folder = QFileInfo(path).path();
    writeOptions(path, QStringLiteral("joinLines"));
    // The folders beside the store, and their files, as the start-up save writes the store.
    QMap<QString, QMap<QString, QByteArray>> during;
    Seams::setPreferencesSaveHook([&](const QString&) {
        for (const QString& name :
             QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QDir sub(QDir(folder).filePath(name));
            for (const QString& file : entries(sub.path()))
                during[name][file] = readBytes(sub.filePath(file));
        }
    });
    auto unhook = qScopeGuard([] { Seams::setPreferencesSaveHook({}); });
    f.app->Event_Open();
    QCOMPARE(f.alertMessages(), QStringList());
    Seams::setPreferencesSaveHook({});
    QCOMPARE(entries(folder), QStringList{QStringLiteral("Lectoria.conf")});

    if (copies) {
        QVERIFY(!during.isEmpty());
        for (auto it = during.constBegin(); it != during.constEnd(); ++it) {
            QVERIFY(!it.value().isEmpty());
            for (auto file = it.value().constBegin(); file != it.value().constEnd(); ++file)
                QVERIFY(
                    writeFile(QDir(folder).filePath(it.key() + u'/' + file.key()), file.value()));
        }
    }
    QLockFile holder(lockPath);
    if (lock == QLatin1String("empty")) {
        QFile empty(lockPath);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        QVERIFY(empty.setFileTime(QDateTime::currentDateTime().addSecs(-5),
                                  QFileDevice::FileModificationTime));
    } else if (lock == QLatin1String("held")) {
        QVERIFY(holder.tryLock(0));
    }
    // A file of the user's own beside the store stays.
    QVERIFY(
        writeFile(QDir(folder).filePath(QStringLiteral("Lectoria.conf.private-notes")), "mine"));

    const QStringList left = entries(folder);
    MacPreferences next(QStringLiteral("Lectoria2"));
    QVERIFY2(!next.openFailed(), qPrintable(next.openFailure()));
    QCOMPARE(next.getPreference(QStringLiteral("autoPaste")), QStringLiteral("false"));
    const QStringList kept = {QStringLiteral("Lectoria.conf"),
                              QStringLiteral("Lectoria.conf.private-notes")};
    if (lock != QLatin1String("held"))
        QCOMPARE(entries(folder), kept);
    QString failure;
    try {
        next.setPreference(QStringLiteral("autoConvert"), QStringLiteral("false"), true);
    } catch (const PreferencesError& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (lock == QLatin1String("held")) {
        QCOMPARE(failure, QStringLiteral("Another program is saving the file (it holds %1).")
                              .arg(QDir::toNativeSeparators(lockPath)));
        QCOMPARE(entries(folder), left);
        return;
    }
    QCOMPARE(failure, QString());
    QCOMPARE(readBySettings(path).value(QStringLiteral("Lectoria2/autoConvert")).toString(),
             QStringLiteral("false"));
    QCOMPARE(entries(folder), kept);
}

// The file stays one QSettings reads and writes: texts QSettings wrote read back the same, a
// save without changes writes the same bytes, and a changed option is read by QSettings.
void TestPreferences::fileRoundTripsThroughSettings() {
    const QList<QPair<QString, QString>> texts = {
        {"plain", "true"},
        {"semicolon", "a;b"},
        {"comma", "a,b"},
        {"equals", "x=y"},
        {"spaces", "  lead and tail  "},
        {"controls", QStringLiteral("line\nbreak\ttab\r\a\x01"
                                    "0f")},
        {"at", "@at"},
        {"quotes and backslash", "say \"hi\" \\ there"},
        {"unicode", QString::fromUtf8("ünïcödé — 𝔊")},
        {"empty", ""},
        {"slash/inside", "nested"},
        {QString::fromUtf8("Äpfel"), "named"},
    };
    {
        QSettings s(configFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("top"), 1);
        s.beginGroup(QStringLiteral("Lectoria2"));
        for (const auto& [name, text] : texts)
            s.setValue(name, text);
        s.setValue(QStringLiteral("list"), QStringList{"one", "two"});
        s.setValue(QStringLiteral("bytes"), QByteArray("\x01\x02", 2));
        s.setValue(QStringLiteral("number"), 42);
        s.endGroup();
        s.setValue(QStringLiteral("Other/setting"), QStringLiteral("kept"));
    }
    QFile file(configFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();

    MacPreferences prefs(QStringLiteral("Lectoria2"));
    QVERIFY(!prefs.openFailed());
    for (const auto& [name, text] : texts)
        QCOMPARE(prefs.getPreference(name), text);
    QCOMPARE(prefs.getPreference(QStringLiteral("number")), QStringLiteral("42"));
    prefs.savePreferences();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), written);
    file.close();

    prefs.setPreference(QStringLiteral("autoPaste"), QStringLiteral("false"), false);
    prefs.setPreference(QStringLiteral("plain"), QStringLiteral("a, \"b\"; c"), true);
    QSettings s(configFile(), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("top")).toInt(), 1);
    QCOMPARE(s.value(QStringLiteral("Other/setting")).toString(), QStringLiteral("kept"));
    s.beginGroup(QStringLiteral("Lectoria2"));
    QCOMPARE(s.value(QStringLiteral("autoPaste")).toString(), QStringLiteral("false"));
    QCOMPARE(s.value(QStringLiteral("plain")).toString(), QStringLiteral("a, \"b\"; c"));
    for (const auto& [name, text] : texts)
        if (name != QLatin1String("plain"))
            QCOMPARE(s.value(name).toString(), text);
    QCOMPARE(s.value(QStringLiteral("list")).toStringList(), (QStringList{"one", "two"}));
    QCOMPARE(s.value(QStringLiteral("bytes")).toByteArray(), QByteArray("\x01\x02", 2));
    QCOMPARE(s.value(QStringLiteral("number")).toInt(), 42);
    QCOMPARE(s.status(), QSettings::NoError);
}

// What others did to the file after start-up: a group they added is kept by the next Close; a
// store that has since become a FIFO is named in one alert, never opened nor replaced, and the
// options are kept for the run.
void TestPreferences::changesByOthersSinceStartUp() {
    AppFixture f;
    f.start();
    auto stop = qScopeGuard([&f] { f.stop(); });
    const QString path = storePath(f);
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Other/added"), QStringLiteral("later"));
    }
    QVERIFY(closePreferences(f, QStringLiteral("joinLines")));
    QVariantMap saved = readBySettings(path);
    QCOMPARE(saved.value(QStringLiteral("Other/added")).toString(), QStringLiteral("later"));
    QCOMPARE(saved.value(QStringLiteral("Lectoria2/joinLines")).toString(),
             QStringLiteral("false"));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::remove(path));
    FifoWithRescue fifo(path);
    QVERIFY(fifo.made());
    QVERIFY(!closePreferences(f, QStringLiteral("autoConvert")));
    QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
    QCOMPARE(f.alerts[0].explanation,
             QDir::toNativeSeparators(path) + QStringLiteral("\nNot a regular file"));
    f.alerts.clear();
    QVERIFY(closePreferences(f, QStringLiteral("autoConvert")));
    QCOMPARE(f.alertMessages(), QStringList());
    QCOMPARE(optionsOffInNewWindow(f),
             (QStringList{QStringLiteral("joinLines"), QStringLiteral("autoConvert")}));
    fifo.finish();
    QVERIFY(!fifo.rescued());
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
#endif
}

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
