// Every window is built one way: its controls are exactly the rows of its design table, standing
// on its content area with the table's locks, tips and accessible names.

#include "OpenedWindow.h"

#include "converter_window/layout/ConverterWindowDesign.h"
#include "help_about/AboutWindowDesign.h"
#include "help_about/GuidepostWindowDesign.h"
#include "platform/ControlSurface.h"
#include "platform/MenuItems.h"
#include "preferences_window/PreferencesWindowDesign.h"
#include "scrapboard/ScrapboardWindowDesign.h"

#include <QtTest>

using DesignOf = const WindowDesign::Window& (*)();
Q_DECLARE_METATYPE(DesignOf)

class TestWindowDesigns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void everyWindowIsItsDesign_data();
    void everyWindowIsItsDesign();

private:
    AppFixture f;
};

void TestWindowDesigns::everyWindowIsItsDesign_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<DesignOf>("design");
    QTest::newRow("converter") << QString(MenuItems::FileNewLectoriaWindow)
                               << DesignOf(&ConverterWindowDesign::design);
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
            QCOMPARE(widget->toolTip(), row.helpTag);
            QCOMPARE(widget->accessibleName(), row.accessibleName);
            if (row.frame.isEmpty()) {
                QVERIFY2(widget->parentWidget() != surface, qPrintable(row.name));
                continue;
            }
            QCOMPARE(widget->parentWidget(), surface);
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

QTEST_MAIN(TestWindowDesigns)
#include "tst_windowdesigns.moc"
