/*
 * Checks the layout of the menu bar returned by sharedLectoriaMenuBar: its menus in order with
 * their titles and item counts, each command's position, caption, shortcut, auto-enable flag and
 * menu role, and its separators. It also checks that repeated calls return the same bar. The
 * global accessors (FileSave(), WindowMenu() and others) are checked to find items through the
 * App's shared menu bar and to throw std::logic_error when there is no App or the App has no bar.
 * resetSharedLectoriaMenuBar runs after every test function.
 */
#include "core/App.h"
#include "core/LectoriaMenuBar.h"

#include <QMenu>
#include <QtTest>

class TestMenuBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void menusInOrder();
    void itemTable_data();
    void itemTable();
    void separators();
    void sharedInstance();
    void globalAccessors();
    void globalAccessorsNeedAnApplication();
};

// QtTest calls this after every test function. Some tests hand the shared bar to an App that they
// build, so each test begins from a reset bar.
void TestMenuBar::cleanup() {
    resetSharedLectoriaMenuBar();
}

void TestMenuBar::menusInOrder() {
    const QList<QMenu*> menus = sharedLectoriaMenuBar()->menus();
    QStringList names, captions;
    QList<int> counts;
    for (QMenu* m : menus) {
        names << m->objectName();
        captions << m->title();
        // actions() includes separator actions, so these counts include separators. File's 13
        // entries are positions 0 to 12, of which 3, 6 and 10 are separators. The Window menu has
        // no entries here.
        counts << int(m->actions().size());
    }
    QCOMPARE(names, (QStringList{"FileMenu", "EditMenu", "ScrapMenu", "WindowMenu", "HelpMenu"}));
    // The Window title has no ampersand, so unlike the other menus it has no mnemonic letter.
    QCOMPARE(captions, (QStringList{"&File", "&Edit", "&Scrap", "Window", "&Help"}));
    QCOMPARE(counts, (QList<int>{13, 11, 4, 0, 3}));
}

void TestMenuBar::itemTable_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("autoEnabled");
    QTest::addColumn<int>("role");
    // Roles are kept as int so the column can be compared with int(item->menuRole()) in itemTable.
    const int none = QAction::NoRole;
    // Each row's data tag is the item's object name. itemTable reads it back with currentDataTag
    // to look the item up.
    auto row = [](const char* name, const char* menu, int pos, const char* caption,
                  const char* shortcut, bool autoOn, int role) {
        QTest::newRow(name) << QString::fromLatin1(menu) << pos << QString::fromLatin1(caption)
                            << QString::fromLatin1(shortcut) << autoOn << role;
    };
    // Positions count separators too. The gaps (File 3, 6, 10; Edit 1, 6, 9; Scrap 2) are the
    // separators that separators() counts.
    row("FileNewLectoriaWindow", "FileMenu", 0, "N&ew Lectoria Window", "Ctrl+Shift+N", true, none);
    row("FileNewScrapWindow", "FileMenu", 1, "&New Scrap Window", "Ctrl+N", true, none);
    row("FileOpen", "FileMenu", 2, "&Open...", "Ctrl+O", true, none);
    row("FileClose", "FileMenu", 4, "&Close", "Ctrl+W", true, none);
    row("FileCloseAll", "FileMenu", 5, "Cl&ose All", "", true, none);
    row("FileSave", "FileMenu", 7, "&Save", "Ctrl+S", false, none);
    row("FileSaveAs", "FileMenu", 8, "Save &As...", "Ctrl+Shift+S", true, none);
    row("FileRevert", "FileMenu", 9, "&Revert", "", true, none);
    row("FilePreferences", "FileMenu", 11, "&Preferences", "", true, QAction::PreferencesRole);
    row("FileQuit", "FileMenu", 12, "Quit", "Ctrl+Q", true, QAction::QuitRole);
    row("EditUndo", "EditMenu", 0, "&Undo", "Ctrl+Z", true, none);
    row("EditCut", "EditMenu", 2, "Cu&t", "Ctrl+X", true, none);
    row("EditCopy", "EditMenu", 3, "&Copy", "Ctrl+C", true, none);
    row("EditPaste", "EditMenu", 4, "&Paste", "Ctrl+V", true, none);
    row("EditClear", "EditMenu", 5, "&Delete", "", false, none);
    row("EditClearField", "EditMenu", 7, "Cl&ear", "Ctrl+B", false, none);
    row("EditClearAll", "EditMenu", 8, "Cl&ear All", "Ctrl+Shift+B", false, none);
    row("EditSelectAll", "EditMenu", 10, "Select &All", "Ctrl+A", true, none);
    row("ScrapMakeTarget", "ScrapMenu", 0, "&Make Target", "Ctrl+T", true, none);
    row("ScrapClearTarget", "ScrapMenu", 1, "&Clear Target", "Ctrl+Shift+T", false, none);
    row("ScrapAddScrap", "ScrapMenu", 3, "&Add Scrap", "Ctrl+M", false, none);
    row("HelpGoToBibleGateway", "HelpMenu", 0, "&Go To BibleGateway", "Ctrl+G", true, none);
    row("HelpAboutLectoria", "HelpMenu", 1, "&About Lectoria", "", true, QAction::AboutRole);
    row("HelpLectoriaHelp", "HelpMenu", 2, "Lectoria Help", "Ctrl+H", true, none);
}

void TestMenuBar::itemTable() {
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, autoEnabled);
    QFETCH(int, role);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    LectoriaMenuBar* bar = sharedLectoriaMenuBar();
    QAction* item = bar->findItem(name);
    QVERIFY(item);
    // Menus are found like items: findItem returns the menu's action, whose menu() holds the
    // entries.
    QAction* menuAction = bar->findItem(menu);
    QVERIFY(menuAction && menuAction->menu());
    QCOMPARE(menuAction->menu()->actions().indexOf(item), position);
    QCOMPARE(item->text(), caption);
    // PortableText gives the same "Ctrl+Shift+N" form on every platform. An empty string means the
    // item has no shortcut.
    QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
    // Six commands are not auto-enabled: FileSave, EditClear, EditClearField, EditClearAll,
    // ScrapClearTarget and ScrapAddScrap.
    QCOMPARE(SharedMenuBar::autoEnabled(item), autoEnabled);
    QCOMPARE(int(item->menuRole()), role);
    QVERIFY(item->isVisible());
    QVERIFY(!item->isCheckable());
}

void TestMenuBar::separators() {
    int count = 0;
    for (QAction* item : sharedLectoriaMenuBar()->allItems())
        if (item->isSeparator())
            ++count;
    // 3 in File, 3 in Edit and 1 in Scrap, matching the position gaps in itemTable_data. The
    // lookup by "UntitledItem" returns a separator, and FileSaveOutput is not on the bar at all.
    QCOMPARE(count, 7);
    QVERIFY(sharedLectoriaMenuBar()->findItem(QStringLiteral("UntitledItem"))->isSeparator());
    QVERIFY(!sharedLectoriaMenuBar()->findItem(QStringLiteral("FileSaveOutput")));
}

void TestMenuBar::sharedInstance() {
    // The two calls must return the same pointer, not two equal bars.
    QCOMPARE(sharedLectoriaMenuBar(), sharedLectoriaMenuBar());
}

void TestMenuBar::globalAccessors() {
    // The accessors reach the bar through the application, so they work only while this App exists
    // and holds the shared bar.
    App app;
    app.setSharedMenuBar(sharedLectoriaMenuBar());
    QCOMPARE(WindowMenu()->menu()->objectName(), QStringLiteral("WindowMenu"));
    QCOMPARE(FileSave()->objectName(), QStringLiteral("FileSave"));
    QCOMPARE(EditClear()->text(), QStringLiteral("&Delete"));
    QCOMPARE(EditClearAll()->objectName(), QStringLiteral("EditClearAll"));
    QCOMPARE(ScrapClearTarget()->objectName(), QStringLiteral("ScrapClearTarget"));
}

void TestMenuBar::globalAccessorsNeedAnApplication() {
    // FileSave() throws before any App exists. Once an App exists with no bar set, WindowMenu()
    // throws too.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, FileSave());
    App app; // no menu bar yet
    QVERIFY_THROWS_EXCEPTION(std::logic_error, WindowMenu());
}

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
