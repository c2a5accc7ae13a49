// The one way windows are built: a design table made into controls on a content surface.

#include "platform/ControlSurface.h"
#include "platform/WindowDesign.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <memory>

using WindowDesign::Kind;
using namespace WindowDesign::Edges;

namespace {

// A small window whose creation order differs from its tab order.
WindowDesign::Window sample() {
    // Each row gives name, kind, caption, frame, edge locks, tab index, help tag and accessible
    // name, and the pop-up adds its items. The tab indexes run 3, 1, 2, 0, 4, 5 against the row
    // order, so a wrong tab order shows. The timer row has an empty frame and no locks.
    return {"Sample",
            {300, 200},
            {300, 200},
            {32000, 32000},
            {
                {"NameLabel", Kind::Label, "Name:", {10, 10, 60, 20}, L | T, 3, "", ""},
                {"NameField",
                 Kind::TextField,
                 "",
                 {80, 10, 200, 22},
                 L | T | R,
                 1,
                 "Your name",
                 "Name"},
                {"KeepBox", Kind::CheckBox, "Keep", {10, 50, 100, 20}, L | T, 2, "", ""},
                {"StylePopup",
                 Kind::PopupMenu,
                 "",
                 {10, 80, 100, 20},
                 L | B,
                 0,
                 "",
                 "Style",
                 {"(xxx)", "xxx:", "None"}},
                {"OKButton", Kind::DefaultPushButton, "OK", {200, 170, 80, 20}, R | B, 4, "", ""},
                {"Ticker", Kind::Timer, "", {}, {}, 5, "", ""},
            }};
}

// Holds one built window. The window is owned here. The surface and controls are plain pointers
// into its child tree and die with it. Controls come back in row order, so index k matches the
// design's row k.
struct Built {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ControlSurface* surface = nullptr;
    QList<QObject*> controls;
};

// The surface has to exist before build runs, because build places widgets on it. An empty make
// means the builder makes every kind itself.
Built buildSample(const WindowDesign::Window& design = sample(),
                  const std::function<QObject*(const WindowDesign::Control&)>& make = {}) {
    Built b;
    b.surface = WindowDesign::makeSurface(design, b.window.get());
    b.controls = WindowDesign::build(design, b.surface, b.window.get(), make);
    return b;
}
} // namespace

// Each slot builds its own window, so no state passes from one test to the next.
class TestWindowDesign : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyRowBecomesItsControl_data();
    void everyRowBecomesItsControl();
    void commonKindsStartAsDesigned();
    void tabFollowsTabIndexesNotCreationOrder();
    void theWindowMakesItsOwnKindsFirst();
    void faultsInATableRaise_data();
    void faultsInATableRaise();
    void surfaceMayShrinkToItsLeastSizeAndComeBack();
    void controlsGrowToTheStyleHeight_data();
    void controlsGrowToTheStyleHeight();
};

// Each index picks a row of sample(). The class name is the exact one the builder is expected to
// make for that kind.
void TestWindowDesign::everyRowBecomesItsControl_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("className");
    QTest::newRow("label") << 0 << "QLabel";
    QTest::newRow("text field") << 1 << "QLineEdit";
    QTest::newRow("check box") << 2 << "QCheckBox";
    QTest::newRow("pop-up menu") << 3 << "QComboBox";
    QTest::newRow("default button") << 4 << "QPushButton";
    QTest::newRow("timer") << 5 << "QTimer";
}

// Widgets are checked against every field of their row. The timer is no widget, so only its parent
// is checked.
void TestWindowDesign::everyRowBecomesItsControl() {
    QFETCH(int, index);
    QFETCH(QString, className);
    const WindowDesign::Window design = sample();
    Built b = buildSample(design);
    QCOMPARE(b.controls.size(), design.controls.size());
    const WindowDesign::Control& row = design.controls[index];
    QObject* control = b.controls[index];
    QCOMPARE(control->objectName(), row.name);
    // The class name must match exactly, so a subclass in place of the plain Qt class fails this
    // row.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    if (auto* widget = qobject_cast<QWidget*>(control)) {
        QCOMPARE(widget->parentWidget(), b.surface);
        QCOMPARE(widget->geometry(), row.frame);
        // The surface keeps the locks that placing a widget gave it. They are read back here
        // instead of from the widget.
        QCOMPARE(b.surface->locks(widget), row.locks);
        QCOMPARE(widget->toolTip(), row.helpTag);
        QCOMPARE(widget->accessibleName(), row.accessibleName);
    } else {
        QCOMPARE(control->parent(), b.window.get()); // not on the surface, but owned
    }
}

// The label's caption, the box starting ticked, the first pop-up item shown and the
// default-but-not-autoDefault button are each checked against sample(). The surface's least and
// largest sizes come from the design.
void TestWindowDesign::commonKindsStartAsDesigned() {
    Built b = buildSample();
    QCOMPARE(b.window->findChild<QLabel*>("NameLabel")->text(), QStringLiteral("Name:"));
    QVERIFY(b.window->findChild<QCheckBox*>("KeepBox")->isChecked());
    auto* popup = b.window->findChild<QComboBox*>("StylePopup");
    QCOMPARE(popup->count(), 3);
    QCOMPARE(popup->currentText(), QStringLiteral("(xxx)"));
    auto* ok = b.window->findChild<QPushButton*>("OKButton");
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->autoDefault());
    QCOMPARE(b.surface->objectName(), QStringLiteral("ContentArea"));
    QCOMPARE(b.surface->minimumSize(), QSize(300, 200));
    QCOMPARE(b.surface->maximumSize(), QSize(32000, 32000));
}

// Real Tab presses from the first tab stop: the pop-up (0), the field (1), the box (2); the label
// (3) takes no focus; then the button (4) and round again.
void TestWindowDesign::tabFollowsTabIndexesNotCreationOrder() {
    // Key presses go to the focus widget, so the window must be shown and active before any Tab is
    // sent.
    Built b = buildSample();
    b.window->resize(300, 200);
    b.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.window.get()));
    b.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
    auto* popup = b.window->findChild<QWidget*>("StylePopup");
    popup->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), popup);
    // Four presses come back to StylePopup, which proves the chain wraps around. The label never
    // appears because it takes no focus, and the timer is not a widget.
    for (const char* next : {"NameField", "KeepBox", "OKButton", "StylePopup"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
}

// The make callback answers first for every row. Any object it returns is used, and nullptr leaves
// that row to the builder.
void TestWindowDesign::theWindowMakesItsOwnKindsFirst() {
    WindowDesign::Window design = sample();
    // This toolbar row has an empty frame and no locks, yet the build is accepted. In
    // faultsInATableRaise a built label with neither raises.
    design.controls.append({"Tools", Kind::Toolbar, "", {}, {}, 6, "Tools", "Tools"});
    QWidget* toolbarOwner = nullptr;
    Built b;
    b.surface = WindowDesign::makeSurface(design, b.window.get());
    // The lambda captures this by reference, so it only has to be set before build calls the
    // lambda.
    toolbarOwner = b.window.get();
    b.controls = WindowDesign::build(design, b.surface, b.window.get(),
                                     [&](const WindowDesign::Control& row) -> QObject* {
                                         if (row.kind == Kind::Toolbar)
                                             return new QToolBar(toolbarOwner);
                                         if (row.kind == Kind::Label)
                                             return new QLabel(QStringLiteral("own"));
                                         return nullptr; // the builder's own kinds
                                     });
    // The label made by the callback keeps its own text instead of the row's caption "Name:". It
    // is still found under the window by the row's name.
    QCOMPARE(b.window->findChild<QLabel*>("NameLabel")->text(), QStringLiteral("own"));
    auto* tools = b.window->findChild<QToolBar*>("Tools");
    QVERIFY(tools);
    QCOMPARE(tools->parentWidget(), b.window.get()); // left where its maker put it
    QCOMPARE(tools->accessibleName(), QStringLiteral("Tools"));
    QVERIFY(b.window->findChild<QLineEdit*>("NameField")); // a common kind still made
}

// Fault 2 tests the row lookup. Faults 0, 1 and 3 each make build raise.
void TestWindowDesign::faultsInATableRaise_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("a kind nobody makes") << 0;
    QTest::newRow("a widget with neither frame nor place") << 1;
    QTest::newRow("a row asked for by a name the table lacks") << 2;
    QTest::newRow("a window settling a control its row does not make") << 3;
}

// Each fault is applied to a fresh copy of sample(), so only one thing is wrong at a time.
void TestWindowDesign::faultsInATableRaise() {
    QFETCH(int, fault);
    WindowDesign::Window design = sample();
    if (fault == 0)
        design.controls.append({"List", Kind::ListBox, "", {0, 0, 10, 10}, L | T, 9, "", ""});
    if (fault == 1)
        design.controls.append({"Lost", Kind::Label, "?", {}, {}, 9, "", ""});
    if (fault == 2) {
        // A name missing from the table raises std::logic_error, and a name that is there returns
        // its row. The test returns early because no build is needed.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, WindowDesign::row(design, "Missing"));
        QCOMPARE(WindowDesign::row(design, "KeepBox").caption, QStringLiteral("Keep"));
        return;
    }
    std::function<QObject*(const WindowDesign::Control&)> make;
    if (fault == 3) {
        // The window takes the box's row for a label, to give it settings of a label.
        make = [](const WindowDesign::Control& row) -> QObject* {
            return row.name == QLatin1String("KeepBox") ? WindowDesign::makeCommonAs<QLabel>(row)
                                                        : nullptr;
        };
    }
    // The window is a local object, so whatever build made before it raised is deleted with it
    // when the test ends.
    QWidget window;
    ControlSurface* surface = WindowDesign::makeSurface(design, &window);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, WindowDesign::build(design, surface, &window, make));
}

// A window designed larger than it may become: its surface lays the controls out below the design
// size, and they come back to their exact frames when it grows again.
void TestWindowDesign::surfaceMayShrinkToItsLeastSizeAndComeBack() {
    WindowDesign::Window design = sample();
    design.leastSize = {64, 64};
    Built b = buildSample(design);
    QCOMPARE(b.surface->minimumSize(), QSize(64, 64));
    b.window->show(); // a hidden widget hears of its resizes only when shown
    // Starting at the design size puts every control at its exact frame before shrinking.
    b.surface->resize(300, 200);
    auto* field = b.window->findChild<QWidget*>("NameField");
    auto* ok = b.window->findChild<QWidget*>("OKButton");
    // The surface goes from 300x200 to 100x80, which is 200 narrower and 120 shorter. NameField is
    // locked left, top and right and keeps its 20-point right margin, so its right edge moves to
    // 80 and its width becomes 0. OKButton is locked right and bottom, so it moves from (200, 170)
    // to (0, 50).
    b.surface->resize(100, 80);
    QCOMPARE(b.surface->layoutSize(), QSize(100, 80));
    QCOMPARE(field->geometry(), QRect(80, 10, 0, 22)); // its width passed below zero
    QCOMPARE(ok->geometry().topLeft(), QPoint(0, 50));
    // The surface itself is 10x10 here, but the layout uses the 64x64 least size.
    b.surface->resize(10, 10); // less than the least size lays out for the least
    QCOMPARE(b.surface->layoutSize(), QSize(64, 64));
    // The frames come back exactly, so the layout is worked out from the design frames each time
    // and not from the last one.
    b.surface->resize(300, 200);
    QCOMPARE(field->geometry(), QRect(80, 10, 200, 22));
    QCOMPARE(ok->geometry(), QRect(200, 170, 80, 20));
}

// The control asks for a height of 40. For "keeps its bottom", a design height of 20 puts the
// bottom at 120, so the top becomes 80. For "keeps its middle", the middle is at 110, so the top
// becomes 90. For "already tall enough", a height of 50 is already above 40, so nothing changes.
void TestWindowDesign::controlsGrowToTheStyleHeight_data() {
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("designHeight");
    QTest::addColumn<int>("expectedTop");
    QTest::addColumn<int>("expectedHeight");
    // A 40-point-high control designed at y 100.
    QTest::newRow("keeps its bottom") << int(Qt::AlignBottom) << 20 << 80 << 40;
    QTest::newRow("keeps its middle") << int(Qt::AlignVCenter) << 20 << 90 << 40;
    QTest::newRow("already tall enough") << int(Qt::AlignBottom) << 50 << 100 << 50;
}

void TestWindowDesign::controlsGrowToTheStyleHeight() {
    QFETCH(int, keep);
    QFETCH(int, designHeight);
    QFETCH(int, expectedTop);
    QFETCH(int, expectedHeight);
    // This surface is built alone with only a design size and has no window or design table.
    ControlSurface surface({300, 200});
    struct AsksForForty : QWidget {
        QSize sizeHint() const override { return {80, 40}; } // what the style asks for
    };
    auto* control = new AsksForForty();
    surface.place(control, QRect(10, 100, 80, designHeight), L | B);
    surface.growToStyleHeight(control, Qt::Alignment(keep));
    // frame() returns the frame the surface keeps for the control after growing.
    QCOMPARE(surface.frame(control), QRect(10, expectedTop, 80, expectedHeight));
}

// QTEST_MAIN makes the QApplication that the widgets need. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWindowDesign)
#include "tst_windowdesign.moc"
