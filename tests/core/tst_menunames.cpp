// Handlers are registered by item name: a name the menu bar lacks would leave a grey item and a
// handler nobody reaches, so registration refuses it and every registered name is checked here.

#include "AppFixture.h"
#include "OpenedWindow.h"

#include "platform/ControlHooks.h"
#include "platform/MenuItems.h"
#include "platform/PlatformWindow.h"

#include <QtTest>

class TestMenuNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }
    void commandsAreTheBarsItems();
    void everyRegisteredNameIsAnItem_data();
    void everyRegisteredNameIsAnItem();
    void registrationRefusesOtherNames_data();
    void registrationRefusesOtherNames();
    void registrationWithoutMenuBarKnowsTheNames();

private:
    AppFixture f;
};

// A name registered by the application, a window or one of its controls is a command of the bar,
// or one of the commands kept off the menu on purpose.
static void verifyRegistered(const QStringList& names, const QString& who) {
    for (const QString& name : names) {
        const QAction* item = sharedLectoriaMenuBar()->findItem(name);
        const bool isItem = item && !item->isSeparator() && !item->menu();
        QVERIFY2(isItem || MenuItems::isOffMenu(name), qPrintable(who + ": " + name));
        QVERIFY2(!(isItem && MenuItems::isOffMenu(name)), qPrintable(who + ": " + name));
    }
}

void TestMenuNames::commandsAreTheBarsItems() {
    QStringList bar, named;
    // The Window menu lists the open windows, which are no commands.
    const QMenu* windowMenu = sharedLectoriaMenuBar()->findItem(MenuItems::WindowMenu)->menu();
    for (QAction* item : sharedLectoriaMenuBar()->allItems())
        if (!item->isSeparator() && !item->menu() && !windowMenu->actions().contains(item))
            bar << item->objectName();
    for (QLatin1StringView name : MenuItems::commands)
        named << name;
    bar.sort();
    named.sort();
    QCOMPARE(named, bar);
    for (QLatin1StringView name : MenuItems::offMenu)
        QVERIFY(!sharedLectoriaMenuBar()->findItem(name));
}

void TestMenuNames::everyRegisteredNameIsAnItem_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("converter") << QString(MenuItems::FileNewLectoriaWindow);
    QTest::newRow("scrapboard") << QString(MenuItems::FileNewScrapWindow);
    QTest::newRow("preferences") << QString(MenuItems::FilePreferences);
    QTest::newRow("help") << QString(MenuItems::HelpLectoriaHelp);
    QTest::newRow("about") << QString(MenuItems::HelpAboutLectoria);
}

void TestMenuNames::everyRegisteredNameIsAnItem() {
    QFETCH(QString, command);
    verifyRegistered(f.app->menuHandlers().names(), QStringLiteral("application"));
    inWindowOpenedBy(f, command, [&](QWidget* window) {
        if (auto* platformWindow = qobject_cast<PlatformWindow*>(window))
            verifyRegistered(platformWindow->menuHandlers().names(), window->objectName());
        for (ControlHooks* hooks : window->findChildren<ControlHooks*>())
            verifyRegistered(hooks->menuHandlers().names(), hooks->parent()->objectName());
    });
}

void TestMenuNames::registrationRefusesOtherNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("an item") << QString(MenuItems::EditCopy) << true;
    QTest::newRow("kept off the menu") << QString(MenuItems::FileSaveOutput) << true;
    QTest::newRow("misspelt") << QStringLiteral("EditCopyy") << false;
    QTest::newRow("another case") << QStringLiteral("editcopy") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a menu") << QString(MenuItems::EditMenu) << false;
    QTest::newRow("a separator") << QString(MenuItems::UntitledItem) << false;
}

void TestMenuNames::registrationRefusesOtherNames() {
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QWidget control;
    HandlerTable window;
    for (HandlerTable* table : {&window, &ControlHooks::of(&control)->menuHandlers()}) {
        if (taken) {
            table->addHandler(name, [] { return true; });
            QVERIFY(table->has(name));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                     table->addHandler(name, [] { return true; }));
            QVERIFY(!table->has(name));
        }
    }
}

// Before the application has its menu bar, the names are checked against MenuItems alone.
void TestMenuNames::registrationWithoutMenuBarKnowsTheNames() {
    f.stop();
    HandlerTable table;
    table.addHandler(MenuItems::FileSave, [] { return true; });
    table.addHandler(MenuItems::FileSaveOutput, [] { return true; });
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             table.addHandler(QStringLiteral("FileSav"), [] { return true; }));
    QCOMPARE(table.names().size(), 2);
    f.start();
}

QTEST_MAIN(TestMenuNames)
#include "tst_menunames.moc"
