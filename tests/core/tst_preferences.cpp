#include "conversion/OptionTable.h"
#include "core/App.h"
#include "core/AppPreferences.h"
#include "core/KwDialogs.h"
#include "core/KwString.h"
#include "core/LectoriaMenuBar.h"
#include "core/MacPreferences.h"
#include "platform/Seams.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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
    void unwritableStoreIsReportedOnce();

private:
    App* startApp();
    QString configFile() const;
    QStringList alerts;
    std::unique_ptr<QTemporaryDir> dir;
    App* app = nullptr;
};

void TestPreferences::init() {
    dir = std::make_unique<QTemporaryDir>();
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

void TestPreferences::unwritableStoreIsReportedOnce() {
    // The settings folder's place is taken by a file, so nothing can be written.
    QFile blocker(dir->filePath(QStringLiteral("Lectoria")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    startApp();
    QCOMPARE(alerts, QStringList{QStringLiteral("Unable to save the Lectoria preferences.")});
    AppPreferences* prefs = app->getPrefs();
    QVERIFY(prefs);
    // Every option has its default all the same, and the store is left alone from now on.
    for (const OptionRow& row : OptionTable::rows())
        QCOMPARE(prefs->getPreference(row.key), KwString::Str(row.defaultValue));
    QVERIFY(prefs->isKeptInMemory());
    QVERIFY(QFileInfo(dir->filePath(QStringLiteral("Lectoria"))).isFile());
}

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
