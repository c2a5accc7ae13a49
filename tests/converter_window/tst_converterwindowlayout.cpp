// The converter window's frame: its controls as its design table has them, how they follow a
// resize, tab order, help tags and initial values, and the control and menu-item accessors.

#include "ConverterTestSupport.h"
#include "converter_window/layout/BevelButton.h"
#include "converter_window/layout/LectoriaWindowDesign.h"
#include "converter_window/layout/TextArea.h"
#include "core/NamedPictures.h"
#include "platform/ControlSurface.h"
#include "platform/WindowSplitter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
using WindowDesign::Kind;

// The content area's size as the window opens; the sizes after a resize below follow from it.
const QSize kDesign(579, 557);

// Every test reads the same design table, so a control's expected name, kind, frame, help tag and
// tab index all come from one place.
const WindowDesign::Window& design() {
    return LectoriaWindowDesign::design();
}

// The class a control of the kind is made of in this window.
QString classOf(Kind kind) {
    // PushButton and DefaultPushButton share a class, and so do TextArea and ReadOnlyTextArea; the
    // later kind checks tell each pair apart. The default text matches no class name, so a row of
    // any other kind fails the class comparison.
    switch (kind) {
    case Kind::Label:
        return QStringLiteral("QLabel");
    case Kind::CheckBox:
        return QStringLiteral("QCheckBox");
    case Kind::PushButton:
    case Kind::DefaultPushButton:
        return QStringLiteral("QPushButton");
    case Kind::TextField:
        return QStringLiteral("QLineEdit");
    case Kind::TextArea:
    case Kind::ReadOnlyTextArea:
        return QStringLiteral("TextArea");
    case Kind::Splitter:
        return QStringLiteral("WindowSplitter");
    case Kind::BevelButton:
        return QStringLiteral("BevelButton");
    default:
        return QStringLiteral("a kind the converter window does not have");
    }
}

// The central widget is the direct parent of every designed control, so all frames in the table
// are coordinates inside it, not inside the window.
QWidget* content(LectoriaWindow* w) {
    return w->centralWidget();
}

// Grows the window so that its content area is size, and waits until the controls followed.
void resizeContent(LectoriaWindow* w, const QSize& size) {
    // This is what the window adds around its content. If the window is 579 by 600 with content
    // 579 by 557, extra is 0 by 43, so asking for content 679 by 617 resizes the window to 679 by
    // 660.
    const QSize extra = w->size() - content(w)->size();
    w->resize(size + extra);
    // The resize and the controls' new positions may arrive through queued events, so this polls
    // until the content reaches the size or the timeout fails the test.
    QTRY_COMPARE(content(w)->size(), size);
}
} // namespace

class TestConverterWindowLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets fresh support before it runs and has it torn down after.
    // menuItemAccessorsNeedAMenuBar relies on this pairing when it tears down and sets up again
    // itself.
    void init() { support.setUp(); }
    void cleanup() { support.tearDown(); }

    // Each _data slot fills rows for the test slot of the same name, and QtTest runs that test
    // once per row.
    void controlsStandAtTheirDesign_data();
    void controlsStandAtTheirDesign();
    void exactlyTheDesignedControls();
    void captionsAndInitialValues();
    void tabOrderFollowsTabIndexes();
    void contentAreaHasTheDesignSizeAsMinimum();
    void titleIsNumbered();
    void controlsFollowLockedEdges_data();
    void controlsFollowLockedEdges();
    void shrinkingBackRestoresTheDesign();
    void dragButtonShowsThePictureAndStartsDisabled();
    void textAreasAndFieldSettings();

    // These tests check what the window's accessors return rather than its layout.
    void controlAccessorsFindTheirOwnControls();
    void menuItemAccessorsReachTheSharedItems_data();
    void menuItemAccessorsReachTheSharedItems();
    void menuItemsAreSharedBetweenWindows();
    void menuItemAccessorsNeedAMenuBar();

private:
    // Shared by every slot: it makes the windows and hands out the shared menu items that the
    // accessors are compared against.
    ConverterTestSupport support;
};

// Each row is named after its control, so a failure names the control that differs from the table.
void TestConverterWindowLayout::controlsStandAtTheirDesign_data() {
    QTest::addColumn<QString>("name");
    for (const WindowDesign::Control& row : design().controls)
        QTest::newRow(qPrintable(row.name)) << row.name;
}

// Each row of the window's design table, checked against the control the window built from it.
void TestConverterWindowLayout::controlsStandAtTheirDesign() {
    QFETCH(QString, name);
    // The table row is looked up by name again, because only the name travels through the data
    // column.
    const WindowDesign::Control& row = WindowDesign::row(design(), name);
    LectoriaWindow* w = support.newWindow();
    QWidget* control = w->findChild<QWidget*>(name);
    QVERIFY(control);
    // If the class differs, QCOMPARE stops the test here, so the static_casts further down only
    // run on a control of the checked class.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), classOf(row.kind));
    // A control nested inside another widget would fail here even if its geometry happened to
    // match.
    QCOMPARE(control->parentWidget(), content(w));
    // The comparison is exact, so a control that is off by a single pixel from its table frame
    // fails.
    QCOMPARE(control->geometry(), row.frame);
    QCOMPARE(control->toolTip(), row.helpTag);
    QCOMPARE(control->accessibleName(), row.accessibleName);
    QVERIFY(control->isVisible());
    // Everything starts usable but the drag button, which waits for an output.
    QCOMPARE(control->isEnabled(), name != QLatin1String("DragButton"));

    // What the kind promises.
    switch (row.kind) {
    // Check boxes, labels, push buttons and text fields carry their caption as text. Text areas
    // have no caption to compare.
    case Kind::CheckBox:
        QCOMPARE(static_cast<QCheckBox*>(control)->text(), row.caption);
        break;
    case Kind::Label:
        QCOMPARE(static_cast<QLabel*>(control)->text(), row.caption);
        break;
    case Kind::PushButton:
    case Kind::DefaultPushButton:
        QCOMPARE(static_cast<QPushButton*>(control)->text(), row.caption);
        // Exactly one kind is meant to be the default button. For any other push button, isDefault
        // must be false.
        QCOMPARE(static_cast<QPushButton*>(control)->isDefault(),
                 row.kind == Kind::DefaultPushButton);
        break;
    case Kind::TextField:
        QCOMPARE(static_cast<QLineEdit*>(control)->text(), row.caption);
        break;
    case Kind::TextArea:
    case Kind::ReadOnlyTextArea:
        QCOMPARE(static_cast<TextArea*>(control)->isReadOnly(), row.kind == Kind::ReadOnlyTextArea);
        break;
    // Splitters and bevel buttons have no caption or read-only state to check here.
    default:
        break;
    }
}

void TestConverterWindowLayout::exactlyTheDesignedControls() {
    LectoriaWindow* w = support.newWindow();
    QStringList names;
    // FindDirectChildrenOnly leaves out the widgets that controls build inside themselves, such as
    // a text area's scroll bars. The list follows the content area's child order.
    for (QWidget* child : content(w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.append(child->objectName());
    // Made in the order of the table, and nothing else on the content area.
    QStringList designed;
    for (const WindowDesign::Control& row : design().controls)
        designed.append(row.name);
    // Comparing whole lists catches an extra widget, a missing one and one made out of table
    // order.
    QCOMPARE(names, designed);
    // Names are exact, letter case included.
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("OutputField")));
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("CapsCheckBox")));
}

void TestConverterWindowLayout::captionsAndInitialValues() {
    LectoriaWindow* w = support.newWindow();
    // Each accessor is paired with the caption it must show. Every one of these boxes also starts
    // checked.
    const QList<QPair<QCheckBox*, QString>> boxes = {
        {w->VNCheckBox(), "Verse numbers"},
        {w->LeadingCheckBox(), "Leading book verse"},
        {w->TrailingCheckBox(), "Trailing book verse"},
        {w->ERParensCheckBox(), "(xx) references"},
        {w->ERBracketCheckBox(), "[xx] references"},
        {w->BLCheckBox(), "Blank lines"},
        {w->MSCheckBox(), "Multiple spaces"},
        {w->TitleLinesCheckBox(), "Title lines"},
        {w->TitleLinesBlankCheckBox(), "Title lines with blank line"},
        {w->JLCheckBox(), "Join lines"},
        {w->CapsCheckbox(), "Change words in all CAPS"},
        {w->AutoConvertCheckBox(), "Auto convert text"},
        {w->AutoPasteCheckBox(), "Auto paste to clipboard"}};
    for (const auto& [box, caption] : boxes) {
        QCOMPARE(box->text(), caption);
        QVERIFY(box->isChecked());
    }
    QCOMPARE(w->RemoveLabel()->text(), QStringLiteral("Remove:"));
    QCOMPARE(w->FormattingLabel()->text(), QStringLiteral("Formatting:"));
    QCOMPARE(w->ActionsLabel()->text(), QStringLiteral("Actions:"));
    QCOMPARE(w->CitationLabel()->text(), QStringLiteral("Citation:"));
    QCOMPARE(w->ConvertButton()->text(), QStringLiteral("Convert"));
    QCOMPARE(w->ClearButton()->text(), QStringLiteral("Clear"));
    QVERIFY(w->ConvertButton()->isDefault());
    QVERIFY(!w->ClearButton()->isDefault());
    // All three text controls start empty.
    QVERIFY(w->InputField()->text().isEmpty());
    QVERIFY(w->Outputfield()->text().isEmpty());
    QVERIFY(w->CitationField()->text().isEmpty());
    // Neither side of the splitter may be dragged below 100.
    QCOMPARE(w->FieldSplitter()->MinBeforeArea(), 100);
    QCOMPARE(w->FieldSplitter()->MinAfterArea(), 100);
}

void TestConverterWindowLayout::tabOrderFollowsTabIndexes() {
    LectoriaWindow* w = support.newWindow();
    // The placed controls that Tab reaches, by tab index; the table lists them in the order
    // they are made.
    QList<WindowDesign::Control> rows = design().controls;
    // A stable sort keeps the table's order among controls with equal tab indexes. That order is
    // the one Qt's chain follows for them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.tabIndex < b.tabIndex; });
    QStringList expected;
    for (const WindowDesign::Control& row : rows)
        if (w->findChild<QWidget*>(row.name)->focusPolicy() & Qt::TabFocus)
            expected.append(row.name);
    QStringList chain;
    QWidget* next = w->findChild<QWidget*>(expected.first());
    // The guard ends the walk if the focus chain cycles without producing every expected name. The
    // comparison then fails instead of the test hanging.
    for (int guard = 0; guard < 500 && chain.size() < expected.size(); ++guard) {
        // The focus chain also passes through widgets that are not designed controls, such as
        // menus or a control's inner widgets, and these are skipped.
        if (expected.contains(next->objectName()) && next->parentWidget() == content(w))
            chain.append(next->objectName());
        next = next->nextInFocusChain();
    }
    QCOMPARE(chain, expected);

    // Tab moves the focus out of both text areas, into the output area too, and then to the
    // divider between them, as its tab index says.
    w->InputField()->setFocus();
    // setFocus only takes effect once the window is active, so the test waits for it.
    QTRY_VERIFY(w->InputField()->hasFocus());
    QTest::keyClick(w->InputField(), Qt::Key_Tab);
    QTRY_VERIFY(w->Outputfield()->hasFocus());
    // The input area is still empty after Tab, which shows the key moved focus instead of typing a
    // tab character.
    QVERIFY(w->InputField()->text().isEmpty());
    QTest::keyClick(w->Outputfield(), Qt::Key_Tab);
    QTRY_VERIFY(w->FieldSplitter()->hasFocus());
    QTest::keyClick(w->FieldSplitter(), Qt::Key_Tab);
    // After the splitter, Tab reaches the first check box of the right column.
    QTRY_VERIFY(w->VNCheckBox()->hasFocus());
}

void TestConverterWindowLayout::contentAreaHasTheDesignSizeAsMinimum() {
    LectoriaWindow* w = support.newWindow();
    QCOMPARE(content(w)->size(), kDesign);
    QCOMPARE(content(w)->minimumSize(), kDesign);
    // The maximum must be exactly this value.
    QCOMPARE(content(w)->maximumSize(), QSize(32000, 32000));
    // The window as a whole can't be made smaller than its content's minimum.
    QVERIFY(w->minimumSizeHint().width() >= kDesign.width());
    QVERIFY(w->minimumSizeHint().height() >= kDesign.height());
    // 200 by 200 is below the minimum, so the window is expected to be held at its least size.
    w->resize(200, 200);
    // Once what the resize queued is handled, the window stands at its least size.
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), w->minimumSize());
    QVERIFY(content(w)->width() >= kDesign.width());
    QVERIFY(content(w)->height() >= kDesign.height());
    // The input area stays at its design frame of 313 by 224, the size it grows from by 100 by 60
    // in controlsFollowLockedEdges.
    QCOMPARE(w->InputField()->geometry(), QRect(20, 14, 313, 224));
}

void TestConverterWindowLayout::titleIsNumbered() {
    QCOMPARE(support.newWindow(1)->windowTitle(), QStringLiteral("Lectoria 1"));
    // The title takes its number from the first argument, whatever the second argument is.
    QCOMPARE(support.newWindow(12, false)->windowTitle(), QStringLiteral("Lectoria 12"));
}

void TestConverterWindowLayout::controlsFollowLockedEdges_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("grown"); // after growing the content by 100 wide and 60 high
    // Each row stores the frame a control must have once the content is 679 by 617.
    const auto row = [](const char* name, QRect r) { QTest::newRow(name) << name << r; };
    // Locked left, top, right and bottom: grows both ways.
    row("InputField", {20, 14, 413, 284});
    // Locked left, right and bottom: wider and lower, same height.
    row("Outputfield", {20, 312, 413, 241});
    // The splitter keeps its 5-pixel height and moves down from y 243 to 303.
    row("FieldSplitter", {20, 303, 413, 5});
    // The field moves from y 516 to 576 and widens from 210 to 310, while its left edge stays at
    // 123.
    row("CitationField", {123, 576, 310, 22});
    // Locked left and bottom: moves down only.
    row("CitationLabel", {64, 577, 55, 20});
    // The drag button keeps x 20 and its 32 by 32 size, moving from y 505 to 565.
    row("DragButton", {20, 565, 32, 32});
    // Locked top and right: the whole right column moves right and stays at its height, the
    // two push buttons included.
    row("VNCheckBox", {466, 33, 173, 20});
    // Right-locked controls add 100 to x and keep their y, so this box moves from x 366 to 466.
    row("CapsCheckbox", {466, 381, 185, 20});
    row("AutoPasteCheckBox", {466, 477, 173, 20});
    row("RemoveLabel", {445, 9, 57, 20});
    row("FormattingLabel", {445, 316, 80, 20});
    row("ActionsLabel", {445, 413, 57, 20});
    // The button moves from x 477 to 577. Its y stays at 517 because its top, not its bottom, is
    // locked.
    row("ConvertButton", {577, 517, 80, 20});
    row("ClearButton", {479, 517, 80, 20});
}

void TestConverterWindowLayout::controlsFollowLockedEdges() {
    QFETCH(QString, name);
    QFETCH(QRect, grown);
    LectoriaWindow* w = support.newWindow();
    // Adding 100 by 60 to the design size of 579 by 557 gives content of 679 by 617.
    resizeContent(w, kDesign + QSize(100, 60));
    QCOMPARE(w->findChild<QWidget*>(name)->geometry(), grown);
}

void TestConverterWindowLayout::shrinkingBackRestoresTheDesign() {
    LectoriaWindow* w = support.newWindow();
    // Geometries are keyed by name, so the second pass can compare each control with its own
    // start.
    QHash<QString, QRect> before;
    for (QWidget* child : content(w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before.insert(child->objectName(), child->geometry());
    // A large step, a middle step and a return to the design size would expose any drift that
    // builds up from one resize to the next.
    resizeContent(w, QSize(1100, 850));
    resizeContent(w, QSize(700, 600));
    resizeContent(w, kDesign);
    for (QWidget* child : content(w)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(child->geometry(), before.value(child->objectName()));
}

void TestConverterWindowLayout::dragButtonShowsThePictureAndStartsDisabled() {
    LectoriaWindow* w = support.newWindow();
    BevelButton* button = w->DragButton();
    // Comparing with DragArrow's own nullness keeps the check true whether or not the picture
    // loads.
    QCOMPARE(button->icon().isNull(), DragArrow().isNull());
    QVERIFY(button->text().isEmpty());
    QCOMPARE(button->size(), QSize(32, 32));
    // The button can take focus by Tab, as tabOrderFollowsTabIndexes expects.
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    // Enabled in the design, but the output is empty when the window opens.
    QVERIFY(!button->isEnabled());
    // A missing picture leaves the button without an icon.
    button->setPicture(QPixmap());
    // An empty pixmap clears the icon rather than leaving the previous one in place.
    QVERIFY(button->icon().isNull());
}

void TestConverterWindowLayout::textAreasAndFieldSettings() {
    LectoriaWindow* w = support.newWindow();
    for (TextArea* area : {w->InputField(), w->Outputfield()}) {
        // With tabChangesFocus set, Tab leaves an area instead of being typed into it, which the
        // focus checks in tabOrderFollowsTabIndexes depend on.
        QVERIFY(area->tabChangesFocus());
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(area->focusPolicy() & Qt::TabFocus);
    }
    QVERIFY(!w->InputField()->isReadOnly());
    QVERIFY(w->Outputfield()->isReadOnly());
    // CitationField is the single-line field, and it stays editable.
    QVERIFY(!w->CitationField()->isReadOnly());
    // Only the input area takes drops.
    QVERIFY(w->InputField()->acceptDrops());
    QVERIFY(!w->Outputfield()->acceptDrops());
}

void TestConverterWindowLayout::controlAccessorsFindTheirOwnControls() {
    LectoriaWindow* a = support.newWindow(1);
    LectoriaWindow* b = support.newWindow(2, false);
    // Repeated calls return the same control, and two windows never share one.
    QCOMPARE(a->InputField(), a->InputField());
    QVERIFY(a->InputField() != b->InputField());
    QCOMPARE(a->Outputfield()->objectName(), QStringLiteral("Outputfield"));
    QCOMPARE(a->CapsCheckbox()->objectName(), QStringLiteral("CapsCheckbox"));
    // The accessor returns the same object as a typed lookup by the control's name.
    QCOMPARE(a->FieldSplitter(), a->findChild<WindowSplitter*>(QStringLiteral("FieldSplitter")));

    // A control of another kind under the name is an error, not a null to stumble over later.
    a->VNCheckBox()->setObjectName(QStringLiteral("VNCheckBox_"));
    // The real check box has been renamed, so the only widget under the name is now a label. The
    // accessor must throw rather than return null.
    auto* impostor = new QLabel(content(a));
    impostor->setObjectName(QStringLiteral("VNCheckBox"));
    QVERIFY_THROWS_EXCEPTION(std::exception, a->VNCheckBox());
}

void TestConverterWindowLayout::menuItemAccessorsReachTheSharedItems_data() {
    QTest::addColumn<QString>("name");
    // A role of -1 means the item's menu role is not checked.
    QTest::addColumn<int>("role");
    const char* plain[] = {"HelpMenu",
                           "HelpLectoriaHelp",
                           "HelpGoToBibleGateway",
                           "WindowMenu",
                           "ScrapMenu",
                           "ScrapAddScrap",
                           "UntitledSeparator1",
                           "ScrapClearTarget",
                           "ScrapMakeTarget",
                           "EditMenu",
                           "EditSelectAll",
                           "UntitledItem",
                           "EditClearAll",
                           "EditClearField",
                           "UntitledMenu0",
                           "EditClear",
                           "EditPaste",
                           "EditCopy",
                           "EditCut",
                           "UntitledMenu1",
                           "EditUndo",
                           "FileMenu",
                           "FileRevert",
                           "FileSaveAs",
                           "FileSave",
                           "FileCloseAll",
                           "FileClose",
                           "UntitledSeparator",
                           "FileOpen",
                           "FileNewScrapWindow",
                           "FileNewLectoriaWindow"};
    for (const char* name : plain) {
        // A menu's own item carries no role that matters: only what is in the menus is checked.
        const bool menuTitle = QByteArray(name).endsWith("Menu");
        QTest::newRow(name) << name << (menuTitle ? -1 : int(QAction::NoRole));
    }
    // These three items carry the roles Qt uses to place About, Preferences and Quit items.
    QTest::newRow("HelpAboutLectoria") << "HelpAboutLectoria" << int(QAction::AboutRole);
    QTest::newRow("FilePreferences") << "FilePreferences" << int(QAction::PreferencesRole);
    QTest::newRow("FileQuit") << "FileQuit" << int(QAction::QuitRole);
}

void TestConverterWindowLayout::menuItemAccessorsReachTheSharedItems() {
    QFETCH(QString, name);
    QFETCH(int, role);
    LectoriaWindow* w = support.newWindow();
    QAction* item = nullptr;
    // Each accessor by its own name.
    const QHash<QString, std::function<QAction*()>> accessors = {
        {"HelpMenu", [w] { return w->HelpMenu(); }},
        {"HelpLectoriaHelp", [w] { return w->HelpLectoriaHelp(); }},
        {"HelpAboutLectoria", [w] { return w->HelpAboutLectoria(); }},
        {"HelpGoToBibleGateway", [w] { return w->HelpGoToBibleGateway(); }},
        {"WindowMenu", [w] { return w->WindowMenu(); }},
        {"ScrapMenu", [w] { return w->ScrapMenu(); }},
        {"ScrapAddScrap", [w] { return w->ScrapAddScrap(); }},
        {"UntitledSeparator1", [w] { return w->UntitledSeparator1(); }},
        {"ScrapClearTarget", [w] { return w->ScrapClearTarget(); }},
        {"ScrapMakeTarget", [w] { return w->ScrapMakeTarget(); }},
        {"EditMenu", [w] { return w->EditMenu(); }},
        {"EditSelectAll", [w] { return w->EditSelectAll(); }},
        {"UntitledItem", [w] { return w->UntitledItem(); }},
        {"EditClearAll", [w] { return w->EditClearAll(); }},
        {"EditClearField", [w] { return w->EditClearField(); }},
        {"UntitledMenu0", [w] { return w->UntitledMenu0(); }},
        {"EditClear", [w] { return w->EditClear(); }},
        {"EditPaste", [w] { return w->EditPaste(); }},
        {"EditCopy", [w] { return w->EditCopy(); }},
        {"EditCut", [w] { return w->EditCut(); }},
        {"UntitledMenu1", [w] { return w->UntitledMenu1(); }},
        {"EditUndo", [w] { return w->EditUndo(); }},
        {"FileMenu", [w] { return w->FileMenu(); }},
        {"FileQuit", [w] { return w->FileQuit(); }},
        {"FilePreferences", [w] { return w->FilePreferences(); }},
        {"FileRevert", [w] { return w->FileRevert(); }},
        {"FileSaveAs", [w] { return w->FileSaveAs(); }},
        {"FileSave", [w] { return w->FileSave(); }},
        {"FileCloseAll", [w] { return w->FileCloseAll(); }},
        {"FileClose", [w] { return w->FileClose(); }},
        {"UntitledSeparator", [w] { return w->UntitledSeparator(); }},
        {"FileOpen", [w] { return w->FileOpen(); }},
        {"FileNewScrapWindow", [w] { return w->FileNewScrapWindow(); }},
        {"FileNewLectoriaWindow", [w] { return w->FileNewLectoriaWindow(); }},
    };
    // The hash holds 31 plain names plus the three role rows. A duplicate key in the initializer
    // would leave fewer than 34 entries and fail here.
    QCOMPARE(accessors.size(), 34);
    // A name missing from the hash yields an empty std::function, and calling it throws
    // std::bad_function_call.
    item = accessors.value(name)();
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    if (role >= 0)
        QCOMPARE(int(item->menuRole()), role);
    // Every item except UntitledItem must be the very object that support hands out under the same
    // name.
    if (name != QLatin1String("UntitledItem"))
        QCOMPARE(item, support.item(name.toLatin1().constData()));
}

void TestConverterWindowLayout::menuItemsAreSharedBetweenWindows() {
    LectoriaWindow* a = support.newWindow(1);
    LectoriaWindow* b = support.newWindow(2);
    // Both windows return one shared item, so enabling or disabling it through one window shows in
    // the other.
    QCOMPARE(a->ScrapAddScrap(), b->ScrapAddScrap());
    a->ScrapAddScrap()->setEnabled(true);
    QVERIFY(b->ScrapAddScrap()->isEnabled());
    a->ScrapAddScrap()->setEnabled(false);
    QVERIFY(!b->ScrapAddScrap()->isEnabled());
}

void TestConverterWindowLayout::menuItemAccessorsNeedAMenuBar() {
    // Without an application there is no shared menu bar to put on the window.
    support.tearDown();
    // The window is built directly on the stack without support, so it is destroyed when the test
    // returns.
    LectoriaWindow w(1);
    // A menu item accessor throws when there is no menu bar to find the item in.
    QVERIFY_THROWS_EXCEPTION(std::exception, w.EditCopy());
    // Its controls are all there all the same.
    QVERIFY(w.InputField());
    QVERIFY(w.VNCheckBox()->isChecked());
    // Setting up again gives cleanup's tearDown a live setup to release.
    support.setUp();
}

// QTEST_MAIN creates the application object and runs each private slot in turn, calling init
// before and cleanup after each one.
QTEST_MAIN(TestConverterWindowLayout)
#include "tst_converterwindowlayout.moc"
