/*
 * Checks that findControl<T> returns a named descendant of the asked class, including one nested
 * under a child widget. It also checks that findControl<T> raises std::logic_error for a missing
 * name, a wrong class or a null window. controlAs<T> must accept or refuse an object fetched by
 * name under the same rule. Each data row gives a name and whether a check box of that name should
 * be found.
 */
#include "platform/ControlLookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// Every window's accessors find their controls, and its binding takes them, through one checked
// lookup.
class TestControlLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsAControlOfItsKindOrRaises_data();
    void findsAControlOfItsKindOrRaises();
};

void TestControlLookup::findsAControlOfItsKindOrRaises_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("a check box, asked as a check box") << "VNCheckBox" << true;
    QTest::newRow("nested deeper in the window") << "NestedBox" << true;
    QTest::newRow("missing") << "NoSuchBox" << false;
    // The name exists but belongs to a QLabel, so a name match alone is not enough; the class must
    // match too.
    QTest::newRow("a label, asked as a check box") << "RemoveLabel" << false;
    // A QTimer is a child of the window but not a widget at all, and is still refused as a check
    // box.
    QTest::newRow("a timer, asked as a check box") << "CloseTimer" << false;
}

void TestControlLookup::findsAControlOfItsKindOrRaises() {
    QFETCH(QString, name);
    QFETCH(bool, found);
    QWidget window;
    (new QCheckBox(&window))->setObjectName(QStringLiteral("VNCheckBox"));
    (new QLabel(&window))->setObjectName(QStringLiteral("RemoveLabel"));
    (new QTimer(&window))->setObjectName(QStringLiteral("CloseTimer"));
    auto* group = new QWidget(&window);
    (new QCheckBox(group))->setObjectName(QStringLiteral("NestedBox"));
    if (found) {
        QCheckBox* box = findControl<QCheckBox>(&window, name);
        QVERIFY(box);
        QCOMPARE(box->objectName(), name);
    } else {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, findControl<QCheckBox>(&window, name));
    }
    // A null window raises whatever the name, even for rows whose control exists.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, findControl<QCheckBox>(nullptr, name));
    // A window's binding takes what the builder made by the same rule.
    QObject* made = window.findChild<QObject*>(name);
    if (found)
        QCOMPARE(controlAs<QCheckBox>(made), made);
    else
        QVERIFY_THROWS_EXCEPTION(std::logic_error, controlAs<QCheckBox>(made));
}

QTEST_MAIN(TestControlLookup)
#include "tst_controllookup.moc"
