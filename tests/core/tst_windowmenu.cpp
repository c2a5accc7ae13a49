/*
 * Tests the Window menu, which the application builds from its open windows. Each test opens
 * scrapboard windows with chosen titles through open(), then reads the menu's actions through
 * entries(). entries() runs the application's menu enabling before each read, and the tests rely
 * on that pass to rebuild the menu from the current windows. The fixture f is started before each
 * test and stopped after it. Between them the tests cover the disabled "None" entry, order by
 * title, the check mark, hidden and modal windows, choosing an entry, and ampersands.
 */
#include "AppFixture.h"

#include "core/WindowMenuUtilities.h"
#include "preferences_window/PreferencesWindow.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QMenu>

class TestWindowMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void noWindowGivesNone();
    void entriesInTitleOrder_data();
    void entriesInTitleOrder();
    void checkMarkFollowsFrontWindow();
    void hiddenWindowsAreLeftOut();
    void choosingAnEntryBringsItsWindowForward();
    void ampersandShownLiterally();
    void rebuildingTwiceGivesTheSameEntries();

private:
    struct Entry {
        QString text;
        bool enabled;
        bool checked;
    };
    // Menu enabling runs first so that the menu is rebuilt from the windows as they are now. Each
    // call therefore rebuilds the menu afresh, and rebuildingTwiceGivesTheSameEntries relies on
    // that.
    QList<Entry> entries() {
        f.app->runMenuEnabling();
        QList<Entry> list;
        for (QAction* a : WindowMenu()->menu()->actions())
            list.append({a->text(), a->isEnabled(), a->isChecked()});
        return list;
    }
    QStringList captions() {
        QStringList c;
        for (const Entry& e : entries())
            c << e.text;
        return c;
    }
    // Each call makes a new ScrapboardWindow built with 0, gives it the title and shows it. The
    // tests treat the window opened last as the one in front.
    PlatformWindow* open(const QString& title) {
        auto* w = new ScrapboardWindow(0);
        w->setWindowTitle(title);
        w->show();
        return w;
    }
    AppFixture f;
};

void TestWindowMenu::noWindowGivesNone() {
    const auto list = entries();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].text, QStringLiteral("None"));
    QVERIFY(!list[0].enabled);
    QVERIFY(!list[0].checked);
}

void TestWindowMenu::entriesInTitleOrder_data() {
    QTest::addColumn<QStringList>("titles"); // opened in this order, the last in front
    QTest::addColumn<QStringList>("expected");
    // Titles compare as text, not as numbers. "Lectoria 10" and "Lectoria 2" first differ at the
    // digit after "Lectoria 1" versus "Lectoria 2", so 10 sorts first.
    QTest::newRow("text order, 10 before 2")
        << QStringList{"Lectoria 2", "Lectoria 10", "Lectoria 1"}
        << QStringList{"Lectoria 1", "Lectoria 10", "Lectoria 2"};
    QTest::newRow("titles with full stops")
        << QStringList{"Notes v1.2", "Acts 2.1-4"} << QStringList{"Acts 2.1-4", "Notes v1.2"};
    QTest::newRow("equal titles both listed")
        << QStringList{"Psalms", "Psalms"} << QStringList{"Psalms", "Psalms"};
    // An empty title still gets an entry of its own, and it sorts ahead of "B".
    QTest::newRow("empty title") << QStringList{"", "B"} << QStringList{"", "B"};
}

void TestWindowMenu::entriesInTitleOrder() {
    QFETCH(QStringList, titles);
    QFETCH(QStringList, expected);
    for (const QString& t : titles)
        open(t);
    QCOMPARE(captions(), expected);
}

void TestWindowMenu::checkMarkFollowsFrontWindow() {
    open(QStringLiteral("Alpha"));
    open(QStringLiteral("Beta"));
    open(QStringLiteral("Gamma")); // in front
    // Counts the checked entries to prove there is exactly one mark and that it sits on Gamma.
    int checked = 0;
    for (const Entry& e : entries()) {
        QVERIFY(e.enabled);
        if (e.checked) {
            ++checked;
            QCOMPARE(e.text, QStringLiteral("Gamma"));
        }
    }
    QCOMPARE(checked, 1);
}

void TestWindowMenu::hiddenWindowsAreLeftOut() {
    open(QStringLiteral("Shown"));
    PlatformWindow* hidden = open(QStringLiteral("Hidden"));
    hidden->hide();
    QCOMPARE(captions(), QStringList{QStringLiteral("Shown")});
    // A modal dialog is never listed, and the mark stays on the front document window.
    PreferencesWindow dialog;
    dialog.show();
    // One entry: the hidden window stays out, the dialog is not listed, and the shown window keeps
    // the mark.
    const auto list = entries();
    QCOMPARE(list.size(), 1);
    QVERIFY(list[0].checked);
}

void TestWindowMenu::choosingAnEntryBringsItsWindowForward() {
    PlatformWindow* back = open(QStringLiteral("Back"));
    open(QStringLiteral("Front"));
    // windows().at(0) is the front window, so before the trigger it must be the last one opened.
    QCOMPARE(f.app->windows().at(0)->windowTitle(), QStringLiteral("Front"));
    f.app->runMenuEnabling();
    QAction* entry = nullptr;
    for (QAction* a : WindowMenu()->menu()->actions())
        if (a->text() == QLatin1String("Back"))
            entry = a;
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(f.app->windows().at(0), back);
    for (const Entry& e : entries())
        QCOMPARE(e.checked, e.text == QLatin1String("Back"));
}

void TestWindowMenu::ampersandShownLiterally() {
    open(QStringLiteral("Faith & Works"));
    f.app->runMenuEnabling();
    // With one window the first action is its entry. Its text doubles the '&' so the menu shows
    // the sign literally, while iconText keeps the title as typed.
    QAction* entry = WindowMenu()->menu()->actions().first();
    QCOMPARE(entry->text(), QStringLiteral("Faith && Works"));
    QCOMPARE(entry->iconText(), QStringLiteral("Faith & Works"));
}

void TestWindowMenu::rebuildingTwiceGivesTheSameEntries() {
    open(QStringLiteral("One"));
    open(QStringLiteral("Two"));
    // Two rebuilds in a row give the same list, and it still has two entries, so a rebuild adds no
    // duplicates.
    const QStringList first = captions();
    QCOMPARE(captions(), first);
    QCOMPARE(first.size(), 2);
}

QTEST_MAIN(TestWindowMenu)
#include "tst_windowmenu.moc"
