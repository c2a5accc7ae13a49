// Every window is built one way: its controls are exactly the rows of its design table, standing
// on its content area with the table's locks, tips and accessible names; and a row of any kind the
// builder makes, or the window makes for its own table, can be added to any window's table.

#include "OpenedWindow.h"

#include "converter_window/layout/LectoriaWindowDesign.h"
#include "help_about/AboutWindowDesign.h"
#include "help_about/GuidepostWindowDesign.h"
#include "platform/ControlSurface.h"
#include "platform/MenuItems.h"
#include "preferences_window/PreferencesWindowDesign.h"
#include "scrapboard/ScrapboardWindowDesign.h"

#include <QtTest>

using DesignOf = const WindowDesign::Window& (*)();
Q_DECLARE_METATYPE(DesignOf)

namespace {
// A made control's tip and accessible name are its row's, and it stands on the content area
// exactly when the row gives it a frame. True when it stands there.
bool standsAsItsRow(QWidget* widget, const WindowDesign::Control& row, QWidget* surface) {
    [&] {
        QCOMPARE(widget->toolTip(), row.helpTag);
        QCOMPARE(widget->accessibleName(), row.accessibleName);
        QCOMPARE(widget->parentWidget() == surface, !row.frame.isEmpty());
    }();
    return !row.frame.isEmpty();
}
} // namespace

class TestWindowDesigns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void everyWindowIsItsDesign_data();
    void everyWindowIsItsDesign();
    void aRowOfEachKindBuildsInEveryWindow_data() { everyWindowIsItsDesign_data(); }
    void aRowOfEachKindBuildsInEveryWindow();

private:
    AppFixture f;
};

void TestWindowDesigns::everyWindowIsItsDesign_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<DesignOf>("design");
    QTest::newRow("converter") << QString(MenuItems::FileNewLectoriaWindow)
                               << DesignOf(&LectoriaWindowDesign::design);
    QTest::newRow("scrapboard") << QString(MenuItems::FileNewScrapWindow)
                                << DesignOf(&ScrapboardWindowDesign::design);
    QTest::newRow("preferences") << QString(MenuItems::FilePreferences)
                                 << DesignOf(&PreferencesWindowDesign::design);
    QTest::newRow("help") << QString(MenuItems::HelpLectoriaHelp)
                          << DesignOf(&GuidepostWindowDesign::design);
    QTest::newRow("about") << QString(MenuItems::HelpAboutLectoria)
                           << DesignOf(&AboutWindowDesign::design);
}

void TestWindowDesigns::everyWindowIsItsDesign() {
    QFETCH(QString, command);
    QFETCH(DesignOf, design);
    const WindowDesign::Window& table = design();
    inWindowOpenedBy(f, command, [&](QWidget* window) {
        auto* surface = window->findChild<ControlSurface*>(QStringLiteral("ContentArea"));
        QVERIFY(surface);
        QCOMPARE(surface->minimumSize(), table.leastSize);
        QStringList placed;
        for (const WindowDesign::Control& row : table.controls) {
            auto* control = window->findChild<QObject*>(row.name);
            QVERIFY2(control, qPrintable(row.name));
            auto* widget = qobject_cast<QWidget*>(control);
            if (!widget)
                continue;
            if (!standsAsItsRow(widget, row, surface) || QTest::currentTestFailed())
                continue;
            QCOMPARE(surface->locks(widget), row.locks);
            placed.append(row.name);
        }
        // Nothing stands on the content area that the table does not have, and the controls were
        // made in the table's order.
        QStringList children;
        for (QWidget* child : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            children.append(child->objectName());
        QCOMPARE(children, placed);
    });
}

void TestWindowDesigns::aRowOfEachKindBuildsInEveryWindow() {
    QFETCH(QString, command);
    QFETCH(DesignOf, design);
    using WindowDesign::Kind;
    // The builder's own kinds, then the kinds the window makes for its own table.
    QList<Kind> kinds = {
        Kind::Label,     Kind::CheckBox,  Kind::PushButton, Kind::DefaultPushButton,
        Kind::TextField, Kind::PopupMenu, Kind::Canvas,     Kind::Timer};
    for (const WindowDesign::Control& row : design().controls)
        if (!kinds.contains(row.kind))
            kinds.append(row.kind);
    WindowDesign::Window added = design();
    added.controls.clear();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        // A timer, and a toolbar, stand in no frame of the content area.
        const bool placed = kinds[i] != Kind::Timer && kinds[i] != Kind::Toolbar;
        added.controls.append({QStringLiteral("Added%1").arg(i),
                               kinds[i],
                               QStringLiteral("Added"),
                               placed ? QRect(2, 3, 40, 20) : QRect(),
                               {},
                               int(100 + i),
                               QStringLiteral("Added tip"),
                               QStringLiteral("Added control"),
                               {QStringLiteral("One"), QStringLiteral("Two")}});
    }
    inWindowOpenedBy(f, command, [&](QWidget* window) {
        auto* entered = dynamic_cast<DesignedWindow*>(window);
        QVERIFY(entered);
        auto* surface = window->findChild<ControlSurface*>(QStringLiteral("ContentArea"));
        QVERIFY(surface);
        // Made, then bound by the window's own binding, whatever their kind.
        const QList<QObject*> made = entered->addControls(added);
        QCOMPARE(made.size(), added.controls.size());
        for (qsizetype i = 0; i < made.size(); ++i) {
            const WindowDesign::Control& row = added.controls[i];
            QCOMPARE(made[i]->objectName(), row.name);
            QCOMPARE(window->findChild<QObject*>(row.name), made[i]);
            auto* widget = qobject_cast<QWidget*>(made[i]);
            if (!widget) {
                QCOMPARE(made[i]->parent(), window);
                continue;
            }
            if (!standsAsItsRow(widget, row, surface) || QTest::currentTestFailed())
                continue;
            QCOMPARE(surface->frame(widget), row.frame);
        }
    });
}

QTEST_MAIN(TestWindowDesigns)
#include "tst_windowdesigns.moc"
