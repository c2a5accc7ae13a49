// What assistive technology finds in each window: every control the keyboard can reach has a
// name, and labels are tied to the fields they name.

#include "OpenedWindow.h"

#include "converter_window/LectoriaWindow.h"
#include "converter_window/layout/TextArea.h"
#include "help_about/AboutWindow.h"
#include "help_about/Guidepost.h"
#include "help_about/GuidepostToolbar.h"
#include "help_about/GuidepostWindow.h"
#include "platform/MenuItems.h"
#include "platform/WindowSplitter.h"
#include "preferences_window/PreferencesWindow.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void converterControlsAreNamed_data();
    void converterControlsAreNamed();
    void labelsNameTheirFields_data();
    void labelsNameTheirFields();
    void longOutputKeepsTheOutputName();
    void converterSplitterIsANamedGrip();
    void helpToolbarButtonsAreNamed();

private:
    // Runs a menu command through its shared item, as a click would; fails when it is disabled.
    void choose(const QString& name) { QVERIFY2(f.choose(name), qPrintable(name)); }

    void inWindowOpenedBy(const QString& command, const std::function<void(QWidget*)>& look) {
        ::inWindowOpenedBy(f, command, look);
    }

    static QString accessibleName(QWidget* w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name).trimmed() : QString();
    }

    LectoriaWindow* newConverter() {
        choose(MenuItems::FileNewLectoriaWindow);
        QList<LectoriaWindow*> windows = f.windowsOf<LectoriaWindow>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    AppFixture f;
};

void TestAccessibility::everyFocusableControlHasAName_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("hasControls"); // the About window shows only a picture
    QTest::newRow("converter") << QString(MenuItems::FileNewLectoriaWindow) << true;
    QTest::newRow("scrapboard") << QString(MenuItems::FileNewScrapWindow) << true;
    QTest::newRow("preferences") << QString(MenuItems::FilePreferences) << true;
    QTest::newRow("help") << QString(MenuItems::HelpLectoriaHelp) << true;
    QTest::newRow("about") << QString(MenuItems::HelpAboutLectoria) << false;
}

void TestAccessibility::everyFocusableControlHasAName() {
    QFETCH(QString, command);
    QFETCH(bool, hasControls);
    inWindowOpenedBy(command, [&](QWidget* window) {
        QStringList unnamed;
        int focusable = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window))
                continue;
            ++focusable;
            if (accessibleName(w).isEmpty())
                unnamed << QStringLiteral("%1 (%2)").arg(
                    w->objectName(), QLatin1String(w->metaObject()->className()));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QCOMPARE(focusable > 0, hasControls);
    });
}

// The converter's controls without a caption are named by the window's design; check boxes and
// buttons by their captions.
void TestAccessibility::converterControlsAreNamed_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("input") << "InputField"
                           << "Input";
    QTest::newRow("output") << "Outputfield"
                            << "Output";
    QTest::newRow("citation") << "CitationField"
                              << "Citation";
    QTest::newRow("drag button") << "DragButton"
                                 << "Drag the result";
    QTest::newRow("convert") << "ConvertButton"
                             << "Convert";
    QTest::newRow("option box") << "AutoPasteCheckBox" << QString(); // its caption
}

void TestAccessibility::converterControlsAreNamed() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    LectoriaWindow* w = newConverter();
    QVERIFY(w);
    QWidget* c = w->findChild<QWidget*>(control);
    QVERIFY(c);
    if (auto* box = qobject_cast<QAbstractButton*>(c); box && name.isEmpty())
        name = box->text();
    QVERIFY(!name.isEmpty());
    QCOMPARE(accessibleName(c), name);
}

void TestAccessibility::labelsNameTheirFields_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::newRow("citation") << QString(MenuItems::FileNewLectoriaWindow) << "CitationLabel"
                              << "CitationField";
    QTest::newRow("location") << QString(MenuItems::FileNewScrapWindow) << "LocationLabel"
                              << "LocationPopup";
    QTest::newRow("style") << QString(MenuItems::FileNewScrapWindow) << "StyleLabel"
                           << "StylePopup";
}

void TestAccessibility::labelsNameTheirFields() {
    QFETCH(QString, command);
    QFETCH(QString, label);
    QFETCH(QString, field);
    inWindowOpenedBy(command, [&](QWidget* window) {
        auto* l = window->findChild<QLabel*>(label);
        QWidget* target = window->findChild<QWidget*>(field);
        QVERIFY(l && target);
        QCOMPARE(l->buddy(), target);
        // Assistive technology reads the tie from the field: it is labelled by the label.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
        QVERIFY(iface);
        bool labelled = false;
        for (const auto& [other, relation] : iface->relations(QAccessible::Label))
            labelled = labelled || other->object() == l;
        QVERIFY2(labelled, qPrintable(field));
        // Where the platform names a field by its label's caption and not by its relation,
        // the caption without its colon. (A pop-up is named by its value on Linux.)
        QString caption = l->text();
        caption.remove(QLatin1Char(':'));
        QCOMPARE(target->accessibleName(), caption);
    });
}

// A long result is shown by a view of its own; it is still the output.
void TestAccessibility::longOutputKeepsTheOutputName() {
    LectoriaWindow* w = newConverter();
    QVERIFY(w);
    TextArea* output = w->Outputfield();
    output->setText(QString(TextArea::longText + 1, QLatin1Char('a')));
    QVERIFY(output->showsLongText());
    QCOMPARE(accessibleName(output->longTextView()), QStringLiteral("Output"));
}

// The converter's splitter is a named grip; the keyboard reaches it by Tab only, so a drag on it
// leaves the focus where it was.
void TestAccessibility::converterSplitterIsANamedGrip() {
    LectoriaWindow* w = newConverter();
    QVERIFY(w);
    AppFixture::activate(w);
    QCOMPARE(w->FieldSplitter()->focusPolicy(), Qt::TabFocus);
    w->InputField()->setFocus();
    QTRY_VERIFY(w->InputField()->hasFocus());
    WindowSplitter* splitter = w->FieldSplitter();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(150, 2));
    QTest::mouseMove(splitter, QPoint(150, -20));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(150, -20));
    QVERIFY(w->InputField()->hasFocus());
    QVERIFY(!accessibleName(splitter).isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(splitter)->role(), QAccessible::Grip);
}

// The toolbar's buttons take no focus, but assistive technology still finds and presses them.
void TestAccessibility::helpToolbarButtonsAreNamed() {
    inWindowOpenedBy(MenuItems::HelpLectoriaHelp, [&](QWidget* window) {
        auto* bar = static_cast<GuidepostWindow*>(window)->HelpViewerToolbarInstance();
        QVERIFY(bar);
        const QList<QPair<QAction*, bool>> commands = {
            {bar->ToolItem1, false},
            {bar->ToolItem2, false},
            {bar->ToolItem3, false},
            {bar->ToolItem5, true},
            {bar->ToolItem6, true}}; // the text-size buttons say more
        for (const auto& [item, described] : commands) {
            QWidget* button = bar->widgetForAction(item);
            QVERIFY(button);
            QCOMPARE(accessibleName(button), item->text());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(!iface->text(QAccessible::Description).isEmpty(), described);
        }
    });
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
