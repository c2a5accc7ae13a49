// The converter window at work: options from the preference store, conversion on demand and as
// the user types, the clipboard copy, drops, the scripture drag, the commands and their enabling,
// the contextual menus, saving, and the splitter with its resize guard.

#include "../core/Script.h"
#include "ConverterTestSupport.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/ExportText.h"
#include "conversion/InputText.h"
#include "converter_window/layout/BevelButton.h"
#include "converter_window/layout/LongTextView.h"
#include "converter_window/layout/TextArea.h"
#include "core/NamedPictures.h"
#include "platform/BackgroundWork.h"
#include "platform/ControlSurface.h"
#include "platform/FileAccess.h"
#include "platform/MenuItems.h"
#include "platform/Seams.h"
#include "platform/WindowSplitter.h"
#include "scrapboard/ScriptureListbox.h"
#include "tests/platform/ShownProgress.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <thread>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define LECTORIA_TEST_XCB 1
#else
#define LECTORIA_TEST_XCB 0
#endif

namespace {

const QString kUntouched = ConverterTestSupport::untouched;

#if LECTORIA_TEST_XCB
// Sends a key press and release to the X window of w, as the X server delivers typing to the
// window that has the keys; false when the key has no key code here.
bool sendXKey(QWidget* w, xcb_keysym_t keysym) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !keysym)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr),
        &std::free);
    if (!mapping)
        return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    xcb_keycode_t code = 0;
    for (int i = 0; i < count * perCode && !code; ++i)
        if (syms[i] == keysym)
            code = xcb_keycode_t(setup->min_keycode + i / perCode);
    if (!code)
        return false;
    const auto window = xcb_window_t(w->window()->winId());
    for (const uint8_t kind : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = kind;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator(setup).data->root;
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(connection, 0, window,
                       kind == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                             : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
    return true;
}
#else
bool sendXKey(QWidget*, int) {
    return false;
}
#endif

// A passage in which every one of the eleven options changes the result, some of them once
// the options that cover them are off.
const QString kScripture = QStringLiteral("GENESIS 1\n"
                                          "\n"
                                          "1 In the beginning [a] God (b) created  the HEAVEN.\n"
                                          "Gen 1:2 And the earth was without form.\n"
                                          "\n"
                                          "And darkness was upon the deep. Gen 1:2\n"
                                          "The Spirit of God\n"
                                          "moved upon the waters.\n"
                                          "3 And God said, Let there be light.");

// The option boxes and the option each one switches.
const QStringList kOptionBoxes = {
    "VNCheckBox",       "LeadingCheckBox",    "TrailingCheckBox",
    "ERParensCheckBox", "ERBracketCheckBox",  "BLCheckBox",
    "MSCheckBox",       "TitleLinesCheckBox", "TitleLinesBlankCheckBox",
    "JLCheckBox",       "CapsCheckbox"};
const QStringList kOptionKeys = {"leadingVerseNumbers", "leadingBookVerse",  "trailingBookVerse",
                                 "parensReferences",    "bracketReferences", "blankLines",
                                 "multipleSpaces",      "titleLines",        "titleLinesWithBlank",
                                 "joinLines",           "changecaps"};

QCheckBox* box(LectoriaWindow* w, const QString& name) {
    return w->findChild<QCheckBox*>(name);
}

ConversionOptions optionsOf(LectoriaWindow* w) {
    ConversionOptions options;
    for (int i = 0; i < kOptionBoxes.size(); ++i)
        options.set(kOptionKeys[i], box(w, kOptionBoxes[i])->isChecked());
    return options;
}

// What the window should show for an input under its boxes as they are now.
QString expectedOutput(LectoriaWindow* w, const QString& input) {
    return ConversionPipeline::convertText(input, optionsOf(w));
}

ControlSurface* surfaceOf(LectoriaWindow* w) {
    return qobject_cast<ControlSurface*>(w->centralWidget());
}

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

void focus(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(control->hasFocus());
}

// Scripture long enough that the window converts it after a pause in the changes.
QString longScripture() {
    QString text;
    for (int chapter = 1; text.size() <= LectoriaWindow::convertAtOnceUpTo; ++chapter)
        text += kScripture + QStringLiteral("\n%1 And it was so.\n\n").arg(chapter);
    return text;
}

// Puts a long passage into the input and lets its conversion land.
void enterLongInput(LectoriaWindow* w, const QString& text) {
    w->InputField()->setText(text);
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    focus(w->InputField());
    w->InputField()->moveCursor(QTextCursor::End);
}

} // namespace

class TestConverterWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { support.setUp(); }
    void cleanup() { support.tearDown(); }

    // Opening and option state
    void optionsComeFromTheStore_data();
    void optionsComeFromTheStore();
    void withoutAStoreTheBoxesStayTicked();
    void openingConvertsAndCopiesNothing();
    void dragButtonFollowsTheOutput_data();
    void dragButtonFollowsTheOutput();

    // Conversion triggers and the clipboard
    void convertsPastedScriptureWithTheDefaults();
    void typingConverts_data();
    void typingConverts();
    void pastingConverts_data();
    void pastingConverts();
    void toolAndWindowReadAlike_data();
    void toolAndWindowReadAlike();
    void everyOptionBoxConvertsAgain_data();
    void everyOptionBoxConvertsAgain();
    void automaticBoxesRunNothing();
    void emptyOrBlankInputCopiesNothing();
    void citationAloneNeitherConvertsNorCopies();
    void convertButton_data();
    void convertButton();
    void returnInTheCitationPressesConvert();

    // Drops and the drag
    void textDropReplacesTheInput_data();
    void textDropReplacesTheInput();
    void textFileDropReadsTheFile();
    void unreadableFileDropChangesNothing_data();
    void unreadableFileDropChangesNothing();
    void longDropConvertsAsTheAreaReadsIt_data();
    void longDropConvertsAsTheAreaReadsIt();
    void laterChangeWinsOverAFileBeingRead_data();
    void laterChangeWinsOverAFileBeingRead();
    void otherFilesAreRefused();
    void dragCarriesExportTextAndScrapPayload_data();
    void dragCarriesExportTextAndScrapPayload();
    void dragFromTheButtonDropsOnAnInput();

    // Commands, enabling, contextual menus, saving
    void clearCommandsByFocus_data();
    void clearCommandsByFocus();
    void clearButtonEmptiesAllFields();
    void editItemsEnabledByFocus_data();
    void editItemsEnabledByFocus();
    void undoItemFollowsEveryEdit_data();
    void undoItemFollowsEveryEdit();
    void addScrapGoesToTheTarget();
    void addScrapEnabling_data();
    void addScrapEnabling();
    void addScrapWithoutTargetOrTextDoesNothing();
    void contextualMenuOffersFiveEntries_data();
    void contextualMenuOffersFiveEntries();
    void contextualMenuItems_data();
    void contextualMenuItems();
    void outputAreaIgnoresMousePresses();
    void saveWritesATextFile_data();
    void saveWritesATextFile();
    void saveAsksBeforeReplacingTheFinalName_data();
    void saveAsksBeforeReplacingTheFinalName();
    void saveCancelledOrFailed();
    void saveOutputHandlerHasNoMenuItem();
    void closeAsksNothing();

    // Long inputs: converted after a pause, and never read stale
    void longInputConvertsAfterAPause();
    void longPasteGoesInBySlices_data();
    void longPasteGoesInBySlices();
    void longEditIsUndoneAndRedoneWhole_data();
    void longEditIsUndoneAndRedoneWhole();
    void longParagraphEditsAsTheTextControlDoes_data();
    void longParagraphEditsAsTheTextControlDoes();
    void editsWaitForALongUndo();
    void keysTypedIntoTheProgressWindowReachTheInput_data();
    void keysTypedIntoTheProgressWindowReachTheInput();
    void readersOfTheOutputSeeTheCurrentInput_data();
    void readersOfTheOutputSeeTheCurrentInput();
    void staleBackgroundResultIsDropped();
    void longOutputIsShownByTheLongTextView();

    // Splitter and resize guard
    void splitterGuard_data();
    void splitterGuard();
    void guardAfterShrinkingTheWindow();
    void splitterDragKeepsItsLeastRooms_data();
    void splitterDragKeepsItsLeastRooms();
    void splitterFollowsTheMouse();

private:
    ConverterTestSupport support;
};

// ---- Opening and option state

void TestConverterWindow::optionsComeFromTheStore_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    const QStringList keys = kOptionKeys + QStringList{"autoConvert", "autoPaste"};
    const QStringList boxes =
        kOptionBoxes + QStringList{"AutoConvertCheckBox", "AutoPasteCheckBox"};
    for (int i = 0; i < keys.size(); ++i)
        QTest::newRow(qPrintable(keys[i] + " false")) << keys[i] << boxes[i] << "false" << false;
    QTest::newRow("blank before true") << "autoPaste"
                                       << "AutoPasteCheckBox"
                                       << " true" << false;
    QTest::newRow("blank after true") << "joinLines"
                                      << "JLCheckBox"
                                      << "true " << false;
    QTest::newRow("capitals") << "changecaps"
                              << "CapsCheckbox"
                              << "TRUE" << false;
    QTest::newRow("other word") << "blankLines"
                                << "BLCheckBox"
                                << "yes" << false;
    QTest::newRow("missing") << "titleLines"
                             << "TitleLinesCheckBox" << QString() << false;
    QTest::newRow("true") << "autoConvert"
                          << "AutoConvertCheckBox"
                          << "true" << true;
}

void TestConverterWindow::optionsComeFromTheStore() {
    QFETCH(QString, key);
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    support.setPreference(key, stored);
    LectoriaWindow* w = support.newWindow();
    for (QCheckBox* b : w->centralWidget()->findChildren<QCheckBox*>())
        QCOMPARE(b->isChecked(), b->objectName() == box ? ticked : true);
}

void TestConverterWindow::withoutAStoreTheBoxesStayTicked() {
    support.tearDown();
    support.setUp(false);
    QVERIFY(!support.app->getPrefs());
    LectoriaWindow* w = support.newWindow();
    const QList<QCheckBox*> boxes = w->centralWidget()->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 13);
    for (QCheckBox* b : boxes)
        QVERIFY2(b->isChecked(), qPrintable(b->objectName()));
}

void TestConverterWindow::openingConvertsAndCopiesNothing() {
    for (const QString& key : kOptionKeys)
        support.setPreference(key, QStringLiteral("false"));
    LectoriaWindow* w = support.newWindow();
    QVERIFY(w->Outputfield()->text().isEmpty());
    QCOMPARE(support.clipboardText(), kUntouched);
    // Options changed in a window stay in that window.
    w->VNCheckBox()->setChecked(true);
    QCOMPARE(support.app->getPrefs()->getPreference("leadingVerseNumbers"),
             QStringLiteral("false"));
    QVERIFY(!support.newWindow(2)->VNCheckBox()->isChecked());
}

void TestConverterWindow::dragButtonFollowsTheOutput_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("blanks and line ends") << " \n\t \n"
                                          << "" << false;
    QTest::newRow("citation only") << ""
                                   << "John 3:16" << false;
    QTest::newRow("text without citation") << "For God so loved."
                                           << "" << true;
    QTest::newRow("text and citation") << "For God so loved."
                                       << "John 3:16" << true;
}

void TestConverterWindow::dragButtonFollowsTheOutput() {
    QFETCH(QString, output);
    QFETCH(QString, citation);
    QFETCH(bool, enabled);
    LectoriaWindow* w = support.newWindow();
    w->Outputfield()->setText(QStringLiteral("something"));
    QVERIFY(w->DragButton()->isEnabled());
    w->Outputfield()->setText(output);
    w->CitationField()->setText(citation);
    QCOMPARE(w->DragButton()->isEnabled(), enabled);
    // Clearing disables it at once.
    w->ClearButton()->click();
    QVERIFY(!w->DragButton()->isEnabled());
}

// ---- Conversion triggers and the clipboard

void TestConverterWindow::convertsPastedScriptureWithTheDefaults() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(
        QStringLiteral("Genesis 1\n\n1 In the beginning God created the heaven and the earth.\n"
                       "2 And the earth was without form, and void."));
    QCOMPARE(w->Outputfield()->text(),
             QStringLiteral("In the beginning God created the heaven and the earth. And the "
                            "earth was without form, and void."));
    QCOMPARE(support.clipboardText(), w->Outputfield()->text());
}

void TestConverterWindow::typingConverts_data() {
    QTest::addColumn<bool>("autoConvert");
    QTest::addColumn<bool>("autoPaste");
    QTest::newRow("both on") << true << true;
    QTest::newRow("auto convert only") << true << false;
    QTest::newRow("auto paste only") << false << true;
    QTest::newRow("both off") << false << false;
}

void TestConverterWindow::typingConverts() {
    QFETCH(bool, autoConvert);
    QFETCH(bool, autoPaste);
    support.setPreference("autoConvert", autoConvert ? "true" : "false");
    support.setPreference("autoPaste", autoPaste ? "true" : "false");
    LectoriaWindow* w = support.newWindow();
    w->CitationField()->setText(QStringLiteral(" Gen 1:3 "));
    focus(w->InputField());
    const QString typed = QStringLiteral("3 And God said, Let there be LIGHT.");
    QTest::keyClicks(w->InputField(), typed);
    QCOMPARE(w->InputField()->text(), typed);
    const QString output = autoConvert ? expectedOutput(w, typed) : QString();
    QCOMPARE(w->Outputfield()->text(), output);
    QVERIFY(!autoConvert || !output.isEmpty());
    QCOMPARE(support.clipboardText(),
             autoConvert && autoPaste
                 ? ExportText::buildExportScripture(output, QStringLiteral("Gen 1:3"))
                 : kUntouched);
}

void TestConverterWindow::pastingConverts_data() {
    QTest::addColumn<bool>("autoPaste");
    QTest::newRow("auto paste on") << true;
    QTest::newRow("auto paste off") << false;
}

void TestConverterWindow::pastingConverts() {
    QFETCH(bool, autoPaste);
    support.setPreference("autoPaste", autoPaste ? "true" : "false");
    LectoriaWindow* w = support.newWindow();
    QGuiApplication::clipboard()->setText(kScripture);
    focus(w->InputField());
    QVERIFY(support.choose(MenuItems::EditPaste));
    QCOMPARE(w->InputField()->text(), kScripture);
    const QString output = expectedOutput(w, kScripture);
    QCOMPARE(w->Outputfield()->text(), output);
    QCOMPARE(support.clipboardText(), autoPaste ? output : kScripture);
}

void TestConverterWindow::toolAndWindowReadAlike_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("off"); // options turned off, by preference key
    QTest::addColumn<QString>("expected");
    QTest::newRow("no-break spaces around a verse number")
        << QString::fromUtf16(u"For God so loved the world,\u00A016\u00A0that he gave his Son.")
        << QStringList() << "For God so loved the world, that he gave his Son.";
    QTest::newRow("line separators")
        << QString::fromUtf16(u"Psalm 23\u2028\u20281 The LORD is my shepherd.\u2028Psalm 24")
        << QStringList() << "The lord is my shepherd.";
    QTest::newRow("paragraph separators, lines kept")
        << QString::fromUtf16(u"Psalm 23\u2029\u20291 The LORD is my shepherd;\u20292 he leads.")
        << QStringList{"joinLines"} << "The lord is my shepherd;\nhe leads.";
    QTest::newRow("CR LF, lines kept")
        << "Genesis 1\r\n\r\n1 In the beginning, God\r\ncreated the heaven.\r\n"
        << QStringList{"joinLines"} << "In the beginning, God\ncreated the heaven.";
    QTest::newRow("a lone CR before a line separator is two line ends")
        << QString::fromUtf16(u"a.\r\u2028b.") << QStringList{"joinLines", "blankLines"}
        << "a.\n\nb.";
    QTest::newRow("a CR before a CR LF pair is two line ends")
        << "a.\r\r\nb." << QStringList{"joinLines", "blankLines"} << "a.\n\nb.";
    QTest::newRow("a byte order mark before a verse number")
        << QString::fromUtf16(u"\uFEFF1 In the beginning God created the heaven.") << QStringList()
        << "In the beginning God created the heaven.";
}

// lectoria-convert and a window given the same text by a paste convert it alike.
void TestConverterWindow::toolAndWindowReadAlike() {
    QFETCH(QString, text);
    QFETCH(QStringList, off);
    QFETCH(QString, expected);
    ConversionOptions options;
    QStringList arguments;
    for (const QString& key : off) {
        QVERIFY(options.set(key, false));
        arguments << "--off" << key;
    }
    // The tool's reading, in the library, and the tool itself.
    QCOMPARE(ConversionPipeline::convertText(InputText::asAreaGivesIt(text), options), expected);
    QProcess tool;
    tool.start(QStringLiteral(LECTORIA_CONVERT_TOOL), arguments);
    QVERIFY(tool.waitForStarted());
    tool.write(text.toUtf8());
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitCode(), 0);
    // The tool ends its output with a line end, as a text file's last line ends.
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), expected + u'\n');
    // The window, pasted into as a user does.
    LectoriaWindow* w = support.newWindow();
    for (const QString& key : off)
        box(w, kOptionBoxes[kOptionKeys.indexOf(key)])->setChecked(false);
    QGuiApplication::clipboard()->setText(text);
    focus(w->InputField());
    QVERIFY(support.choose(MenuItems::EditPaste));
    QCOMPARE(w->Outputfield()->text(), expected);
    QCOMPARE(support.clipboardText(), expected);
    // Convert reads the area the same way.
    w->Outputfield()->setText(QString());
    QTest::mouseClick(w->ConvertButton(), Qt::LeftButton);
    QCOMPARE(w->Outputfield()->text(), expected);
}

void TestConverterWindow::everyOptionBoxConvertsAgain_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("coveredBy"); // a box that hides this one's effect while ticked
    QTest::addColumn<bool>("autoConvert");
    for (const QString& name : kOptionBoxes) {
        QString coveredBy;
        if (name == QLatin1String("TitleLinesBlankCheckBox"))
            coveredBy = QStringLiteral("TitleLinesCheckBox");
        else if (name == QLatin1String("BLCheckBox"))
            coveredBy = QStringLiteral("JLCheckBox");
        QTest::newRow(qPrintable(name + " auto")) << name << coveredBy << true;
        QTest::newRow(qPrintable(name + " manual")) << name << coveredBy << false;
    }
}

void TestConverterWindow::everyOptionBoxConvertsAgain() {
    QFETCH(QString, box);
    QFETCH(QString, coveredBy);
    QFETCH(bool, autoConvert);
    if (!coveredBy.isEmpty())
        support.setPreference(kOptionKeys[kOptionBoxes.indexOf(coveredBy)], "false");
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(kScripture);
    w->CitationField()->setText(QStringLiteral("Genesis 1"));
    const QString before = w->Outputfield()->text();
    QCOMPARE(before, expectedOutput(w, kScripture));
    w->AutoConvertCheckBox()->setChecked(autoConvert);
    QGuiApplication::clipboard()->setText(kUntouched);

    QTest::mouseClick(::box(w, box), Qt::LeftButton);
    QVERIFY(!::box(w, box)->isChecked());
    const QString after = expectedOutput(w, kScripture);
    QVERIFY2(after != before, "the sample passage should show every option");
    if (autoConvert) {
        QCOMPARE(w->Outputfield()->text(), after);
        QCOMPARE(support.clipboardText(),
                 ExportText::buildExportScripture(after, QStringLiteral("Genesis 1")));
    } else {
        QCOMPARE(w->Outputfield()->text(), before);
        QCOMPARE(support.clipboardText(), kUntouched);
    }
}

void TestConverterWindow::automaticBoxesRunNothing() {
    support.setPreference("autoConvert", "false");
    support.setPreference("autoPaste", "false");
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(kScripture);
    QVERIFY(w->Outputfield()->text().isEmpty());
    // Switching them on takes effect at the next trigger only.
    QTest::mouseClick(w->AutoConvertCheckBox(), Qt::LeftButton);
    QTest::mouseClick(w->AutoPasteCheckBox(), Qt::LeftButton);
    QVERIFY(w->AutoConvertCheckBox()->isChecked() && w->AutoPasteCheckBox()->isChecked());
    QVERIFY(w->Outputfield()->text().isEmpty());
    QCOMPARE(support.clipboardText(), kUntouched);
    w->InputField()->appendPlainText(QStringLiteral("4 And God saw the light."));
    QVERIFY(!w->Outputfield()->text().isEmpty());
    QCOMPARE(support.clipboardText(), w->Outputfield()->text());
}

void TestConverterWindow::emptyOrBlankInputCopiesNothing() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("In the beginning."));
    QCOMPARE(support.clipboardText(), QStringLiteral("In the beginning."));
    QGuiApplication::clipboard()->setText(kUntouched);
    // Blanks and line ends only: the copy is asked for, but the result is empty.
    w->InputField()->setText(QStringLiteral("  \n\t\n  "));
    QVERIFY(w->Outputfield()->text().isEmpty());
    QCOMPARE(support.clipboardText(), kUntouched);
    w->InputField()->setText(QStringLiteral("In the beginning."));
    QGuiApplication::clipboard()->setText(kUntouched);
    // Emptying the input empties the output and does not ask for a copy.
    w->InputField()->clear();
    QVERIFY(w->Outputfield()->text().isEmpty());
    QCOMPARE(support.clipboardText(), kUntouched);
}

void TestConverterWindow::citationAloneNeitherConvertsNorCopies() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("In the beginning."));
    QGuiApplication::clipboard()->setText(kUntouched);
    w->Outputfield()->setText(QStringLiteral("stale"));
    focus(w->CitationField());
    QTest::keyClicks(w->CitationField(), QStringLiteral("Gen 1:1"));
    QCOMPARE(w->Outputfield()->text(), QStringLiteral("stale"));
    QCOMPARE(support.clipboardText(), kUntouched);
}

void TestConverterWindow::convertButton_data() {
    QTest::addColumn<bool>("autoPaste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("citation");
    QTest::newRow("paste, with citation") << true << kScripture << "  Genesis 1:1-3 ";
    QTest::newRow("paste, blank citation") << true << kScripture << "   ";
    QTest::newRow("paste, empty result") << true << " \n "
                                         << "";
    QTest::newRow("paste, empty result with citation") << true << ""
                                                       << "Genesis 1";
    QTest::newRow("no paste") << false << kScripture << "Genesis 1";
}

void TestConverterWindow::convertButton() {
    QFETCH(bool, autoPaste);
    QFETCH(QString, input);
    QFETCH(QString, citation);
    // Convert does not look at "Auto convert text".
    support.setPreference("autoConvert", "false");
    support.setPreference("autoPaste", autoPaste ? "true" : "false");
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(input);
    w->CitationField()->setText(citation);
    QVERIFY(w->Outputfield()->text().isEmpty());
    QTest::mouseClick(w->ConvertButton(), Qt::LeftButton);
    const QString output = expectedOutput(w, input);
    QCOMPARE(w->Outputfield()->text(), output);
    // Convert copies also an empty result.
    QCOMPARE(support.clipboardText(),
             autoPaste ? ExportText::buildExportScripture(output, citation) : kUntouched);
}

void TestConverterWindow::returnInTheCitationPressesConvert() {
    support.setPreference("autoConvert", "false");
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    focus(w->CitationField());
    QTest::keyClicks(w->CitationField(), QStringLiteral("Gen 1:1"));
    QTest::keyClick(w->CitationField(), Qt::Key_Return);
    QCOMPARE(w->Outputfield()->text(), QStringLiteral("In the beginning."));
    QCOMPARE(support.clipboardText(), QStringLiteral("In the beginning.\n(Gen 1:1)"));
}

// ---- Drops and the drag

void TestConverterWindow::textDropReplacesTheInput_data() {
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("withFile"); // a readable .txt file rides along with the text
    QTest::newRow("scripture") << kScripture << false;
    QTest::newRow("blanks and line ends kept") << "  1 In the beginning.\n\n" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("text beside a file") << "1 In the beginning." << true;
    QTest::newRow("longer than a paste slice") << longScripture() << false;
}

// Types into the input, then moves the focus away, as before a drop from elsewhere; gives
// what the input then holds.
QString typeIntoInput(LectoriaWindow* w) {
    focus(w->InputField());
    QTest::keyClicks(w->InputField(), QStringLiteral("1 typed text"));
    focus(w->CitationField());
    QGuiApplication::clipboard()->setText(kUntouched);
    return w->InputField()->text();
}

// A drop replaces the input as one edit: Edit > Undo brings back what was typed.
void undoTakesTheDropBack(ConverterTestSupport& support, LectoriaWindow* w, const QString& typed) {
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(w->InputField()->text(), typed);
}

void TestConverterWindow::textDropReplacesTheInput() {
    QFETCH(QString, dropped);
    QFETCH(bool, withFile);
    LectoriaWindow* w = support.newWindow();
    const QString typed = typeIntoInput(w);
    QMimeData data;
    data.setText(dropped);
    if (withFile)
        data.setUrls({QUrl::fromLocalFile(
            writeFile(support.dir->filePath("file.txt"), "file content, not taken"))});
    QVERIFY(dropOnInput(w, &data));
    // A long text goes in by slices, as a long paste does, with the window answering between.
    QCOMPARE(w->InputField()->pasting(), dropped.size() > TextArea::pasteSlice);
    QTRY_VERIFY_WITH_TIMEOUT(!w->InputField()->pasting(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    QCOMPARE(w->InputField()->text(), dropped);
    QCOMPARE(w->InputField()->textCursor().position(), 0);
    const QString output = expectedOutput(w, dropped);
    QCOMPARE(w->Outputfield()->text(), output);
    QCOMPARE(support.clipboardText(), output.isEmpty() ? kUntouched : output);
    undoTakesTheDropBack(support, w, typed);
}

void TestConverterWindow::textFileDropReadsTheFile() {
    LectoriaWindow* w = support.newWindow();
    const QString typed = typeIntoInput(w);
    const QByteArray content = "Genesis 1\r\n\r\n1 In the beginning God created.\r\n";
    const QString path = writeFile(support.dir->filePath("Genesis.TXT"), content);
    const QString second = writeFile(support.dir->filePath("second.txt"), "not read");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(second)});
    // What a file manager puts beside the addresses: the addresses again, as text.
    data.setText(QUrl::fromLocalFile(path).toString() + "\r\n" +
                 QUrl::fromLocalFile(second).toString() + "\r\n");
    QVERIFY(dropOnInput(w, &data));
    // The file is read in the background; the input keeps what it had until its text is in.
    QVERIFY(w->readingDrop());
    QCOMPARE(w->InputField()->text(), typed);
    QTRY_VERIFY_WITH_TIMEOUT(!w->readingDrop(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->InputField()->pasting() && !w->conversionPending(), 10000);
    const QString text = QString::fromUtf8(content);
    // The area keeps the text; line ends come back as the area's own.
    QCOMPARE(w->InputField()->text(), w->InputField()->document()->toPlainText());
    QVERIFY(w->InputField()->text().contains(QStringLiteral("1 In the beginning God")));
    QCOMPARE(w->Outputfield()->text(), expectedOutput(w, text));
    QCOMPARE(support.clipboardText(), w->Outputfield()->text());
    QVERIFY(support.alerts.isEmpty());
    undoTakesTheDropBack(support, w, typed);
}

void TestConverterWindow::unreadableFileDropChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "gone.txt" << FileAccess::systemReason(ENOENT);
    QTest::newRow("a FIFO named like a text file") << "pipe.txt"
                                                   << "Not a regular file";
    QTest::newRow("NUL bytes in a file named like a text file") << "program.txt"
                                                                << "It is not a text file.";
    QTest::newRow("Latin-1") << "latin1.txt"
                             << "It is not UTF-8 text.";
    QTest::newRow("UTF-16 without a mark") << "utf16.txt"
                                           << "It is not a text file.";
    QTest::newRow("UTF-16 with a mark, cut short") << "short16.txt"
                                                   << "It is not UTF-16 text.";
}

// One alert that names the file and says why; the window stays as it was.
void TestConverterWindow::unreadableFileDropChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = support.dir->filePath(name);
    QVERIFY(mkfifo(QFile::encodeName(support.dir->filePath("pipe.txt")).constData(), 0600) == 0);
    // Readable, and mostly text, but with a NUL byte: no text file holds one.
    static const char program[] = "1 In the beginning\n\x7f"
                                  "ELF\x02\x01\x00\xff rest";
    writeFile(support.dir->filePath("program.txt"), QByteArray(program, sizeof program - 1));
    writeFile(support.dir->filePath("latin1.txt"), "1 Au commencement, Dieu cr\xe9\x61.\n");
    writeFile(support.dir->filePath("utf16.txt"), QByteArray("1\x00 \x00I\x00n\x00", 8));
    writeFile(support.dir->filePath("short16.txt"), QByteArray("\xff\xfe"
                                                               "1\x00 \x00I\x00n",
                                                               7));
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    const QString output = w->Outputfield()->text();
    QGuiApplication::clipboard()->setText(kUntouched);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(dropOnInput(w, &data));
    QTRY_VERIFY_WITH_TIMEOUT(!w->readingDrop(), 10000);
    QCOMPARE(support.alerts.size(), 1);
    QCOMPARE(support.alerts[0].message, QStringLiteral("Unable to open file."));
    QCOMPARE(support.alerts[0].explanation, QDir::toNativeSeparators(path) + "\n" + reason);
    QCOMPARE(w->InputField()->text(), QStringLiteral("1 In the beginning."));
    QCOMPARE(w->Outputfield()->text(), output);
    QCOMPARE(support.clipboardText(), kUntouched);
}

void TestConverterWindow::longDropConvertsAsTheAreaReadsIt_data() {
    // A long text that a drop or a paste put in whole is converted from the text as it came,
    // not read back from the area, while the area holds just that again (kept): both must give
    // the same result, whatever line ends and marks the text holds. Once the input holds
    // something else, the area's own text counts; an Undo of what came after, or a Redo of the
    // drop, brings the kept text back into use.
    QTest::addColumn<QString>("how"); // "drop", "paste into empty", "paste after typing"
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QStringList>("then"); // "type", "Undo", "Redo", once the drop is converted
    QTest::addColumn<bool>("kept");
    const QString text = longScripture();
    const QString drop = QStringLiteral("drop");
    QTest::newRow("plain") << drop << text << QStringList() << true;
    QString marks = text;
    marks.replace(QStringLiteral("\n\n"), QStringLiteral("\r\n\u2029"));
    marks.replace(QStringLiteral("And"), QStringLiteral("\u00a0And\u2028"));
    QTest::newRow("CR LF, separators, no-break spaces, a byte order mark")
        << drop << QChar(0xFEFF) + marks + QStringLiteral("\r") << QStringList() << true;
    QTest::newRow("lone CRs and frame marks")
        << drop
        << QString(text)
               .replace(u'\n', u'\r')
               .replace(QStringLiteral("And"), QStringLiteral("\ufdd0And\ufdd1"))
        << QStringList() << true;
    QTest::newRow("typed into after the drop") << drop << text << QStringList{"type"} << false;
    QTest::newRow("typed into, then that undone")
        << drop << text << QStringList{"type", "Undo"} << true;
    QTest::newRow("the drop undone") << drop << text << QStringList{"Undo"} << false;
    QTest::newRow("the drop undone and redone")
        << drop << marks << QStringList{"Undo", "Redo"} << true;
    QTest::newRow("the drop undone, then typed into")
        << drop << text << QStringList{"Undo", "type", "Undo"} << false;
    // Edits made after the Undo, as many steps as the drop's, bring the document back to the
    // drop's undo level with another text. Two long lines make a drop of few steps.
    QTest::newRow("the drop undone, then as many edits made")
        << drop
        << QString(TextArea::pasteSlice + 9, u'a') + u'\n' + QString(TextArea::pasteSlice + 9, u'b')
        << QStringList{"Undo", "edit up to the drop's level"} << false;
    QTest::newRow("pasted into an empty input")
        << "paste into empty" << marks << QStringList() << true;
    QTest::newRow("pasted after typed text")
        << "paste after typing" << text << QStringList() << false;
}

void TestConverterWindow::longDropConvertsAsTheAreaReadsIt() {
    QFETCH(QString, how);
    QFETCH(QString, dropped);
    QFETCH(QStringList, then);
    QFETCH(bool, kept);
    LectoriaWindow* w = support.newWindow();
    TextArea* input = w->InputField();
    if (how == QLatin1String("drop")) {
        typeIntoInput(w);
        QMimeData data;
        data.setText(dropped);
        QVERIFY(dropOnInput(w, &data));
    } else {
        if (how == QLatin1String("paste after typing"))
            typeIntoInput(w);
        focus(input);
        input->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(dropped);
        QVERIFY(support.choose(MenuItems::EditPaste));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!input->pasting() && !w->conversionPending(), 10000);
    const int dropLevel = input->document()->availableUndoSteps();
    focus(input);
    for (const QString& step : then) {
        if (step == QLatin1String("edit up to the drop's level")) {
            // A letter at either end in turn: each is a step of its own.
            for (int n = 0; input->document()->availableUndoSteps() < dropLevel && n < 100; ++n) {
                input->moveCursor(n % 2 ? QTextCursor::End : QTextCursor::Start);
                QTest::keyClick(input, Qt::Key_X);
            }
            QCOMPARE(input->document()->availableUndoSteps(), dropLevel);
        } else if (step == QLatin1String("type")) {
            input->moveCursor(QTextCursor::End);
            QTest::keyClicks(input, QStringLiteral("Typed"));
        } else if (step == QLatin1String("Undo")) {
            QVERIFY(support.choose(MenuItems::EditUndo));
        } else {
            QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    }
    const QString read = InputText::asAreaGivesIt(input->document()->toRawText());
    QCOMPARE(w->Outputfield()->text(), expectedOutput(w, read));
    const QString whole = input->wholeTextAsPut();
    QCOMPARE(!whole.isNull(), kept);
    if (kept)
        QCOMPARE(InputText::asAreaGivesIt(whole), read);
    if (then.isEmpty() && how != QLatin1String("paste after typing"))
        QCOMPARE(read, InputText::asAreaGivesIt(dropped));
}

void TestConverterWindow::laterChangeWinsOverAFileBeingRead_data() {
    // What happens to the input while the dropped file is read, in order; each word is a drop
    // of that file ("good", "long", "refused"), a drop of text ("text"), or typing ("typing").
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected"); // the input at the end; "typed" for the typing
    QTest::addColumn<int>("alerts");
    QTest::newRow("a file alone") << QStringList{"good"} << "good" << 0;
    QTest::newRow("a long file goes in by slices") << QStringList{"long"} << "long" << 0;
    QTest::newRow("a second file") << QStringList{"long", "good"} << "good" << 0;
    QTest::newRow("a text after a file") << QStringList{"long", "text"} << "text" << 0;
    QTest::newRow("a file after a text") << QStringList{"text", "good"} << "good" << 0;
    QTest::newRow("typing after a file") << QStringList{"long", "typing"} << "typed" << 0;
    QTest::newRow("a refused file then a good one")
        << QStringList{"refused", "good"} << "good" << 0;
    QTest::newRow("a good file then a refused one")
        << QStringList{"good", "refused"} << "before" << 1;
}

// Each step comes before the file read for an earlier one can arrive: its result comes back
// through the event loop, which no step runs.
void TestConverterWindow::laterChangeWinsOverAFileBeingRead() {
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(int, alerts);
    const QString good = QStringLiteral("1 In the beginning God created.");
    const QString dropped = QStringLiteral("2 And the earth was without form.");
    const QString longText = longScripture();
    const QMap<QString, QString> files{
        {"good", writeFile(support.dir->filePath("good.txt"), good.toUtf8())},
        {"long", writeFile(support.dir->filePath("long.txt"), longText.toUtf8())},
        {"refused", writeFile(support.dir->filePath("refused.txt"), QByteArray("a\0b", 3))}};
    LectoriaWindow* w = support.newWindow();
    const QString before = typeIntoInput(w);
    for (const QString& step : steps) {
        if (step == "typing") {
            focus(w->InputField());
            QTest::keyClicks(w->InputField(), QStringLiteral(" more"));
            continue;
        }
        QMimeData data;
        if (step == "text")
            data.setText(dropped);
        else
            data.setUrls({QUrl::fromLocalFile(files[step])});
        QVERIFY(dropOnInput(w, &data));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w->readingDrop(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!w->InputField()->pasting() && !w->conversionPending(), 10000);
    const QMap<QString, QString> texts{{"good", good},
                                       {"long", longText},
                                       {"text", dropped},
                                       {"before", before},
                                       {"typed", before + " more"}};
    QCOMPARE(w->InputField()->text(), texts[expected]);
    QCOMPARE(support.alerts.size(), alerts);
    if (alerts)
        QVERIFY(support.alerts[0].explanation.contains(QStringLiteral("refused.txt")));
    // The input's conversion is shown, whichever change won.
    QCOMPARE(w->Outputfield()->text(), expectedOutput(w, texts[expected]));
}

void TestConverterWindow::otherFilesAreRefused() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("kept"));
    for (const char* name : {"notes.lscr", "picture.png", "txt", "folder.txt"}) {
        const QString path = support.dir->filePath(QString::fromLatin1(name));
        if (QByteArray(name) == "folder.txt")
            QVERIFY(QDir(support.dir->path()).mkdir(QStringLiteral("folder.txt")));
        else
            writeFile(path, "content");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY2(!dropOnInput(w, &data), name);
    }
    // Neither text nor a file: nothing.
    QMimeData raw;
    raw.setData(QStringLiteral("public.data"), QByteArray("a\0b", 3));
    QVERIFY(!dropOnInput(w, &raw));
    // The output area takes no drops at all.
    QVERIFY(!w->Outputfield()->acceptDrops());
    QCOMPARE(w->InputField()->text(), QStringLiteral("kept"));
    QVERIFY(support.alerts.isEmpty());
}

void TestConverterWindow::dragCarriesExportTextAndScrapPayload_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QPoint>("press");
    QTest::newRow("citation with blanks") << kScripture << "  Genesis 1  " << QPoint(10, 12);
    QTest::newRow("no citation") << "1 In the beginning."
                                 << "" << QPoint(16, 16);
    QTest::newRow("non-ASCII") << QString::fromUtf8("1 Au commencement, Dieu créa.")
                               << QString::fromUtf8("Genèse 1:1") << QPoint(1, 30);
}

void TestConverterWindow::dragCarriesExportTextAndScrapPayload() {
    QFETCH(QString, input);
    QFETCH(QString, citation);
    QFETCH(QPoint, press);
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(input);
    w->CitationField()->setText(citation);
    const QString output = w->Outputfield()->text();
    QVERIFY(w->DragButton()->isEnabled());

    int drags = 0;
    QString text;
    QByteArray payload;
    QStringList formats;
    QRect rect;
    QWidget* source = nullptr;
    Seams::setDragRunner([&](const Seams::DragRequest& r) {
        ++drags;
        text = r.data->text();
        payload = r.data->data(QStringLiteral("public.data"));
        formats = r.data->formats();
        rect = r.rect;
        source = r.source;
        return Qt::IgnoreAction;
    });
    QTest::mousePress(w->DragButton(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(w->DragButton(), Qt::LeftButton, {}, press);
    QCOMPARE(drags, 1);
    QCOMPARE(source, w->DragButton());
    QCOMPARE(text, ExportText::buildExportScripture(output, citation));
    QCOMPARE(payload,
             citation.trimmed().toUtf8() + QByteArray(1, '\0') + output.trimmed().toUtf8());
    QVERIFY(formats.contains(QStringLiteral("text/plain")));
    // The item is placed around the mouse by half the picture, with the button's size.
    const QSize picture = DragArrow().deviceIndependentSize().toSize();
    QCOMPARE(rect, QRect(press.x() - int(picture.width() * 0.5),
                         press.y() - int(picture.height() * 0.5), 32, 32));
}

void TestConverterWindow::dragFromTheButtonDropsOnAnInput() {
    LectoriaWindow* from = support.newWindow(1);
    from->InputField()->setText(QStringLiteral("1 In the beginning."));
    from->CitationField()->setText(QStringLiteral("Gen 1:1"));
    LectoriaWindow* to = support.newWindow(2);
    Seams::setDragRunner([&](const Seams::DragRequest& r) {
        auto* copy = new QMimeData;
        for (const QString& f : r.data->formats())
            copy->setData(f, r.data->data(f));
        const bool taken = dropOnInput(to, copy);
        delete copy;
        return taken ? Qt::CopyAction : Qt::IgnoreAction;
    });
    QTest::mousePress(from->DragButton(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(to->InputField()->text(), QStringLiteral("In the beginning.\n(Gen 1:1)"));

    // With a blank output the button is disabled and starts nothing.
    int drags = 0;
    Seams::setDragRunner([&](const Seams::DragRequest&) {
        ++drags;
        return Qt::IgnoreAction;
    });
    from->ClearButton()->click();
    QTest::mousePress(from->DragButton(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(drags, 0);
}

// ---- Commands, enabling, contextual menus, saving

void TestConverterWindow::clearCommandsByFocus_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("inputKept");
    QTest::addColumn<bool>("outputKept");
    QTest::addColumn<bool>("citationKept");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("redone"); // each undone clearing is redone and undone again
    const QString field(MenuItems::EditClearField);
    const QString all(MenuItems::EditClearAll);
    QTest::newRow("clear in input")
        << "InputField" << field << false << true << true << true << false;
    QTest::newRow("clear in output")
        << "Outputfield" << field << true << false << true << true << false;
    QTest::newRow("clear in citation")
        << "CitationField" << field << true << true << true << false << false;
    QTest::newRow("clear all in input")
        << "InputField" << all << false << false << false << true << false;
    QTest::newRow("clear all in output")
        << "Outputfield" << all << false << false << false << true << false;
    QTest::newRow("clear in input, redone")
        << "InputField" << field << false << true << true << true << true;
    QTest::newRow("clear in output, redone")
        << "Outputfield" << field << true << false << true << true << true;
    QTest::newRow("clear all in output, redone")
        << "Outputfield" << all << false << false << false << true << true;
}

// Undoes the clearing in each area that it emptied, with the focus there, as a user does; when
// redone, the area's Redo key clears it again and Undo brings the text back once more.
void undoEveryClearing(ConverterTestSupport& support, LectoriaWindow* w, bool inputKept,
                       bool outputKept, bool citationKept, bool redone) {
    const struct {
        QWidget* place;
        bool kept;
        QString text;
        std::function<QString()> read;
    } areas[] = {
        {w->InputField(), inputKept, "input", [w] { return w->InputField()->text(); }},
        {w->Outputfield(), outputKept, "output", [w] { return w->Outputfield()->text(); }},
        {w->CitationField(), citationKept, "citation", [w] { return w->CitationField()->text(); }},
    };
    for (const auto& area : areas) {
        focus(area.place);
        if (area.kept) {
            QVERIFY2(!support.choose(MenuItems::EditUndo), qPrintable(area.text));
            continue;
        }
        QVERIFY2(support.choose(MenuItems::EditUndo), qPrintable(area.text));
        QCOMPARE(area.read(), area.text);
        if (redone) {
            QTest::keyClick(area.place, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(area.read(), QString());
            QVERIFY2(support.choose(MenuItems::EditUndo), qPrintable(area.text));
            QCOMPARE(area.read(), area.text);
        }
        QVERIFY2(!support.choose(MenuItems::EditUndo), qPrintable(area.text));
    }
}

void TestConverterWindow::clearCommandsByFocus() {
    QFETCH(QString, focused);
    QFETCH(QString, command);
    QFETCH(bool, inputKept);
    QFETCH(bool, outputKept);
    QFETCH(bool, citationKept);
    QFETCH(bool, enabled);
    QFETCH(bool, redone);
    support.setPreference("autoConvert", "false");
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("input"));
    w->Outputfield()->setText(QStringLiteral("output"));
    w->CitationField()->setText(QStringLiteral("citation"));
    focus(w->findChild<QWidget*>(focused));
    QCOMPARE(support.choose(command), enabled);
    if (!enabled) {
        // A shortcut may still reach Clear before the menus are brought up to date: it must
        // find for itself that no text area has the focus, so it is sent past the item here.
        support.dispatchBypassingEnabling(command);
    }
    QCOMPARE(w->InputField()->text().isEmpty(), !inputKept);
    QCOMPARE(w->Outputfield()->text().isEmpty(), !outputKept);
    QCOMPARE(w->CitationField()->text().isEmpty(), !citationKept);
    QCOMPARE(support.clipboardText(), kUntouched);
    // A stray clearing is one edit of each area it emptied: Undo there brings the text back,
    // and then has nothing more to undo.
    undoEveryClearing(support, w, inputKept, outputKept, citationKept, redone);
}

void TestConverterWindow::clearButtonEmptiesAllFields() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(kScripture);
    w->CitationField()->setText(QStringLiteral("Genesis 1"));
    focus(w->CitationField());
    QGuiApplication::clipboard()->setText(kUntouched);
    const QString output = w->Outputfield()->text();
    QTest::mouseClick(w->ClearButton(), Qt::LeftButton);
    QVERIFY(w->InputField()->text().isEmpty());
    QVERIFY(w->Outputfield()->text().isEmpty());
    QVERIFY(w->CitationField()->text().isEmpty());
    QCOMPARE(support.clipboardText(), kUntouched);
    // Already empty: stays empty, nothing reported, and no second edit to undo.
    QTest::mouseClick(w->ClearButton(), Qt::LeftButton);
    QVERIFY(w->InputField()->text().isEmpty());
    QVERIFY(support.alerts.isEmpty());
    // Undo in the input brings it back, and its conversion with it; in the citation, the
    // citation.
    focus(w->InputField());
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(w->InputField()->text(), kScripture);
    QTRY_COMPARE(w->Outputfield()->text(), output);
    QVERIFY(!support.choose(MenuItems::EditUndo));
    focus(w->CitationField());
    QVERIFY(support.choose(MenuItems::EditUndo));
    QCOMPARE(w->CitationField()->text(), QStringLiteral("Genesis 1"));
}

void TestConverterWindow::editItemsEnabledByFocus_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("clearEnabled");
    QTest::addColumn<bool>("copyEnabled");
    QTest::addColumn<bool>("typed"); // a key typed there first, which Undo can take back
    QTest::newRow("input") << "InputField" << true << true << false;
    QTest::newRow("input, typed in") << "InputField" << true << true << true;
    QTest::newRow("output") << "Outputfield" << true << false << false;
    QTest::newRow("citation") << "CitationField" << false << true << false;
    QTest::newRow("citation, typed in") << "CitationField" << false << true << true;
    QTest::newRow("button") << "ClearButton" << false << false << false;
}

// Undo is enabled exactly while the focused area has something to undo.
void TestConverterWindow::editItemsEnabledByFocus() {
    QFETCH(QString, focused);
    QFETCH(bool, clearEnabled);
    QFETCH(bool, copyEnabled);
    QFETCH(bool, typed);
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    QWidget* control = w->findChild<QWidget*>(focused);
    focus(control);
    if (typed)
        QTest::keyClick(control, Qt::Key_X);
    support.app->runMenuEnabling();
    QCOMPARE(w->EditClearField()->isEnabled(), clearEnabled);
    QCOMPARE(w->EditClearAll()->isEnabled(), clearEnabled);
    QCOMPARE(w->EditCopy()->isEnabled(), copyEnabled);
    QCOMPARE(w->EditUndo()->isEnabled(), typed);
}

void TestConverterWindow::undoItemFollowsEveryEdit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("autoConvert");
    QTest::newRow("input") << "InputField" << true;
    QTest::newRow("input, nothing converted") << "InputField" << false;
    QTest::newRow("citation") << "CitationField" << true;
    QTest::newRow("citation editor of a board") << "board" << true;
    QTest::newRow("field of a dialog") << "dialog" << true;
}

// Edit > Undo shows, as soon as each edit is over, whether there is something to undo: the
// menus are not opened in between (a desktop that shows the items elsewhere, or assistive
// technology, reads them as they stand).
void TestConverterWindow::undoItemFollowsEveryEdit() {
    QFETCH(QString, field);
    QFETCH(bool, autoConvert);
    support.setPreference("autoConvert", autoConvert ? "true" : "false");
    LectoriaWindow* w = support.newWindow();
    QWidget* control = w->findChild<QWidget*>(field);
    if (field == QLatin1String("board")) {
        ScrapboardWindow* board = support.newScrapboard();
        board->addScrap(QStringLiteral("Gen 1:1"), QStringLiteral("In the beginning."));
        AppFixture::activate(board);
        ScriptureListbox* list = board->Scriptures();
        list->setCurrentCell(0, 0);
        list->edit(list->model()->index(0, 0));
        control = list->viewport()->findChild<QLineEdit*>();
    } else if (field == QLatin1String("dialog")) {
        auto* dialog = new QDialog(w);
        control = new QLineEdit(QStringLiteral("Gen 1:1"), dialog);
        AppFixture::activate(dialog);
    }
    QVERIFY(control);
    // A board's editing ends before its window goes, as it does when the user closes it.
    const auto endEditing = qScopeGuard([&] {
        if (field == QLatin1String("board"))
            QTest::keyClick(control, Qt::Key_Escape);
    });
    focus(control);
    const auto read = [control] {
        auto* line = qobject_cast<QLineEdit*>(control);
        return line ? line->text() : static_cast<TextArea*>(control)->text();
    };
    QAction* undo = w->EditUndo();
    const auto shown = [undo] {
        QCoreApplication::processEvents();
        return undo->isEnabled();
    };
    const QString before = read();
    QVERIFY(!shown());
    QTest::keyClicks(control, QStringLiteral("ab"));
    const QString typed = read();
    QVERIFY(typed != before);
    QVERIFY(shown());
    // Undone by its key down to where it started, with the item showing each time whether
    // anything is left.
    for (int i = 0; i < 3 && read() != before; ++i) {
        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), read() != before);
    }
    QCOMPARE(read(), before);
    QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(read(), typed);
    QVERIFY(shown());
    // Through the item as it shows.
    for (int i = 0; i < 3 && shown(); ++i)
        undo->trigger();
    QCOMPARE(read(), before);
}

void TestConverterWindow::addScrapGoesToTheTarget() {
    LectoriaWindow* w = support.newWindow();
    ScrapboardWindow* board = support.newScrapboard();
    support.app->setTargetScrapWindow(board);
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    w->CitationField()->setText(QStringLiteral("  Gen 1:1  "));
    w->activateWindow();
    QTRY_COMPARE(support.app->frontWindow(), static_cast<PlatformWindow*>(w));
    QVERIFY(support.choose(MenuItems::ScrapAddScrap));
    QCOMPARE(board->scrapCount(), 1);
    QVERIFY(board->isDirty());
    // Nothing in the window changed, so the same pair goes again.
    QCOMPARE(w->Outputfield()->text(), QStringLiteral("In the beginning."));
    QVERIFY(support.choose(MenuItems::ScrapAddScrap));
    QCOMPARE(board->scrapCount(), 2);
}

void TestConverterWindow::addScrapEnabling_data() {
    QTest::addColumn<bool>("target");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("boardInFront");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no target") << false << "In the beginning." << false << false;
    QTest::newRow("target, blank output") << true << " \t\n " << false << false;
    QTest::newRow("target and text") << true << "In the beginning." << false << true;
    QTest::newRow("scrapboard in front") << true << "In the beginning." << true << false;
}

void TestConverterWindow::addScrapEnabling() {
    QFETCH(bool, target);
    QFETCH(QString, output);
    QFETCH(bool, boardInFront);
    QFETCH(bool, enabled);
    LectoriaWindow* w = support.newWindow();
    ScrapboardWindow* board = support.newScrapboard();
    if (target)
        support.app->setTargetScrapWindow(board);
    w->Outputfield()->setText(output);
    if (boardInFront) {
        board->show();
        board->activateWindow();
        QTRY_COMPARE(support.app->frontWindow(), static_cast<PlatformWindow*>(board));
    }
    support.app->runMenuEnabling();
    QCOMPARE(w->ScrapAddScrap()->isEnabled(), enabled);
}

void TestConverterWindow::addScrapWithoutTargetOrTextDoesNothing() {
    LectoriaWindow* w = support.newWindow();
    // The menu item is disabled in both cases, but a shortcut may arrive before the enabling
    // pass: the command is sent past the item to show that it checks for itself.
    w->Outputfield()->setText(QStringLiteral("In the beginning."));
    QVERIFY(!support.choose(MenuItems::ScrapAddScrap));
    support.dispatchBypassingEnabling(MenuItems::ScrapAddScrap);
    ScrapboardWindow* board = support.newScrapboard();
    support.app->setTargetScrapWindow(board);
    w->Outputfield()->setText(QStringLiteral("  \n"));
    w->activateWindow();
    QTRY_COMPARE(support.app->frontWindow(), static_cast<PlatformWindow*>(w));
    QVERIFY(!support.choose(MenuItems::ScrapAddScrap));
    support.dispatchBypassingEnabling(MenuItems::ScrapAddScrap);
    QCOMPARE(board->scrapCount(), 0);
    QVERIFY(!board->isDirty());
}

void TestConverterWindow::contextualMenuOffersFiveEntries_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty input") << "InputField"
                                 << "";
    QTest::newRow("full input") << "InputField"
                                << "1 In the beginning.";
    QTest::newRow("empty output") << "Outputfield"
                                  << "";
    QTest::newRow("full output") << "Outputfield"
                                 << "In the beginning.";
}

void TestConverterWindow::contextualMenuOffersFiveEntries() {
    QFETCH(QString, area);
    QFETCH(QString, text);
    LectoriaWindow* w = support.newWindow();
    auto* target = w->findChild<TextArea*>(area);
    target->setText(text);
    QStringList captions;
    int shown = 0;
    Seams::setMenuChooser([&](QMenu* menu) -> QAction* {
        ++shown;
        for (QAction* a : menu->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return nullptr;
    });
    // A right press, as the desktop delivers a contextual click; the output takes every press
    // itself and still offers its menu.
    // Sent to the window, so that it travels the way a desktop's click does.
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, {},
                      target->viewport()->mapTo(w, QPoint(40, 40)));
    QCOMPARE(shown, 1);
    QCOMPARE(captions, (QStringList{"Clear", "Clear All", "-", "Copy", "Save..."}));
    // From the keyboard too.
    focus(target);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5),
                               target->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(target, &keyboard);
    QCOMPARE(shown, 2);
}

void TestConverterWindow::contextualMenuItems_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("input");    // after
    QTest::addColumn<QString>("output");   // after
    QTest::addColumn<QString>("citation"); // after
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("saved"); // null: no save
    const QString in = "1 In the beginning.";
    const QString out = "In the beginning.";
    const QString cit = "Gen 1:1";
    QTest::newRow("input Clear") << "InputField"
                                 << "Clear"
                                 << "" << out << cit << kUntouched << QString();
    QTest::newRow("output Clear") << "Outputfield"
                                  << "Clear" << in << "" << cit << kUntouched << QString();
    QTest::newRow("input Clear All") << "InputField"
                                     << "Clear All"
                                     << ""
                                     << ""
                                     << "" << kUntouched << QString();
    QTest::newRow("output Clear All") << "Outputfield"
                                      << "Clear All"
                                      << ""
                                      << ""
                                      << "" << kUntouched << QString();
    QTest::newRow("input Copy") << "InputField"
                                << "Copy" << in << out << cit << in << QString();
    QTest::newRow("output Copy") << "Outputfield"
                                 << "Copy" << in << out << cit << out << QString();
    QTest::newRow("input Save") << "InputField"
                                << "Save..." << in << out << cit << kUntouched << in;
    QTest::newRow("output Save") << "Outputfield"
                                 << "Save..." << in << out << cit << kUntouched << out;
}

void TestConverterWindow::contextualMenuItems() {
    QFETCH(QString, area);
    QFETCH(QString, caption);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, citation);
    QFETCH(QString, clipboard);
    QFETCH(QString, saved);
    // Converting by hand, so that clearing one area leaves the other as it is.
    support.setPreference("autoConvert", "false");
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    w->CitationField()->setText(QStringLiteral("Gen 1:1"));
    w->ConvertButton()->click();
    QGuiApplication::clipboard()->setText(kUntouched);
    const QString savedPath = support.dir->filePath(QStringLiteral("saved.txt"));
    support.fileAnswers << savedPath;
    Seams::setMenuChooser([&](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    });
    auto* target = w->findChild<TextArea*>(area);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            target->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(target->viewport(), &event);
    QCOMPARE(w->InputField()->text(), input);
    QCOMPARE(w->Outputfield()->text(), output);
    QCOMPARE(w->CitationField()->text(), citation);
    QCOMPARE(support.clipboardText(), clipboard);
    QFile file(savedPath);
    QCOMPARE(file.exists(), !saved.isNull());
    if (!saved.isNull()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), saved);
    }
}

void TestConverterWindow::outputAreaIgnoresMousePresses() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning God created the heaven."));
    TextArea* output = w->Outputfield();
    focus(w->InputField());
    const int position = output->textCursor().position();
    // Sent to the window, so that they travel the way a desktop's presses do.
    QWindow* window = w->windowHandle();
    const auto at = [&](int x, int y) { return output->viewport()->mapTo(w, QPoint(x, y)); };
    QTest::mouseClick(window, Qt::LeftButton, {}, at(30, 8));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at(30, 8));
    QTest::mousePress(window, Qt::LeftButton, {}, at(2, 4));
    QTest::mouseMove(window, at(200, 8));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(200, 8));
    QVERIFY(w->InputField()->hasFocus());
    QVERIFY(!output->textCursor().hasSelection());
    QCOMPARE(output->textCursor().position(), position);
    QCOMPARE(output->text(), QStringLiteral("In the beginning God created the heaven."));
    // The keyboard still reaches it.
    QTest::keyClick(w->InputField(), Qt::Key_Tab);
    QTRY_VERIFY(output->hasFocus());
}

void TestConverterWindow::saveWritesATextFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("with extension") << "out.txt"
                                    << "out.txt";
    QTest::newRow("extension added") << "out"
                                     << "out.txt";
    QTest::newRow("other extension kept") << "out.text"
                                          << "out.text";
}

void TestConverterWindow::saveWritesATextFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    LectoriaWindow* w = support.newWindow();
    support.fileAnswers << support.dir->filePath(chosen);
    w->saveText(QString::fromUtf8("Line one\r\nLigne deux, créée\rthree\n"));
    QCOMPARE(support.dialogs.size(), 1);
    QCOMPARE(support.dialogs[0].proposedName, QStringLiteral("Untitled.txt"));
    QCOMPARE(support.dialogs[0].filter, QStringLiteral("Text (*.txt)"));
    QFile file(support.dir->filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // UTF-8 without a byte-order mark, "\n" line ends.
    QCOMPARE(file.readAll(), QString::fromUtf8("Line one\nLigne deux, créée\nthree\n").toUtf8());
    QVERIFY(support.alerts.isEmpty());
}

// The save dialog asks about the name the user typed; a file that only the added extension
// names is asked about here, and kept unless the user says Replace.
void TestConverterWindow::saveAsksBeforeReplacingTheFinalName_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("extension added, Replace") << "notes" << QList<bool>{true} << 1 << true;
    QTest::newRow("extension added, Cancel") << "notes" << QList<bool>{false} << 1 << false;
    QTest::newRow("name as typed: the dialog asked") << "notes.txt" << QList<bool>{} << 0 << true;
}

void TestConverterWindow::saveAsksBeforeReplacingTheFinalName() {
    QFETCH(QString, chosen);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, replaced);
    const QString existing = support.dir->filePath(QStringLiteral("notes.txt"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's notes");
    }
    LectoriaWindow* w = support.newWindow();
    support.fileAnswers << support.dir->filePath(chosen);
    support.answers = answers;
    w->saveText(QStringLiteral("new text"));
    QCOMPARE(support.alerts.size(), questions);
    if (questions)
        QCOMPARE(support.alerts[0].message,
                 QStringLiteral("\u201Cnotes.txt\u201D already exists."));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), replaced ? QByteArray("new text") : QByteArray("the user's notes"));
}

void TestConverterWindow::saveCancelledOrFailed() {
    LectoriaWindow* w = support.newWindow();
    // No answer queued: the dialog is cancelled.
    w->saveText(QStringLiteral("text"));
    QCOMPARE(support.dialogs.size(), 1);
    QVERIFY(support.alerts.isEmpty());
    QCOMPARE(QDir(support.dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);

    support.fileAnswers << support.dir->filePath(QStringLiteral("no such folder/out.txt"));
    w->saveText(QStringLiteral("text"));
    QCOMPARE(support.alerts.size(), 1);
    QCOMPARE(support.alerts[0].message, QStringLiteral("Unable to save file."));
    // The reason, in the system's words.
    QCOMPARE(support.alerts[0].explanation, FileAccess::systemReason(ENOENT));
    // The program carries on.
    QVERIFY(w->isVisible());
    QVERIFY(!support.app->isQuitting());
}

void TestConverterWindow::saveOutputHandlerHasNoMenuItem() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    QVERIFY(w->menuHandlers().has(MenuItems::FileSaveOutput));
    QVERIFY(!support.item(MenuItems::FileSaveOutput));
    // With no item to choose it by, the handler is called directly: it saves the output as it
    // stands.
    support.fileAnswers << support.dir->filePath(QStringLiteral("output"));
    QVERIFY(!w->_FileSaveOutput_Action());
    QFile file(support.dir->filePath(QStringLiteral("output.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("In the beginning."));
}

void TestConverterWindow::closeAsksNothing() {
    LectoriaWindow* w = support.newWindow();
    w->InputField()->setText(kScripture);
    QPointer<LectoriaWindow> alive(w);
    QVERIFY(support.choose(MenuItems::FileClose));
    QTRY_VERIFY(alive.isNull());
    QVERIFY(support.alerts.isEmpty());
}

// ---- Long inputs

void TestConverterWindow::longInputConvertsAfterAPause() {
    LectoriaWindow* w = support.newWindow();
    w->CitationField()->setText(QStringLiteral("Genesis"));
    const QString input = longScripture();
    w->InputField()->setText(input);
    // Nothing is converted while the changes go on...
    QVERIFY(w->conversionPending());
    QVERIFY(w->Outputfield()->text().isEmpty());
    QCOMPARE(support.clipboardText(), kUntouched);
    // ...and once they pause, the output and the clipboard follow the input.
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    const QString output = expectedOutput(w, input);
    QCOMPARE(w->Outputfield()->text(), output);
    QCOMPARE(support.clipboardText(),
             ExportText::buildExportScripture(output, QStringLiteral("Genesis")));
    QVERIFY(w->DragButton()->isEnabled());
    // Typing goes on converting after each pause.
    focus(w->InputField());
    w->InputField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->InputField(), QStringLiteral(" AMEN."));
    QVERIFY(w->conversionPending());
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    QVERIFY(w->Outputfield()->text().endsWith(QStringLiteral("amen.")));
    QCOMPARE(w->Outputfield()->text(), expectedOutput(w, w->InputField()->text()));
}

void TestConverterWindow::longPasteGoesInBySlices_data() {
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("CR LF") << "\r\n"
                           << "nothing";
    QTest::newRow("CR LF, typing meanwhile") << "\r\n"
                                             << "typing";
    QTest::newRow("CR LF, Convert meanwhile") << "\r\n"
                                              << "Convert";
    QTest::newRow("CR LF, Clear meanwhile") << "\r\n"
                                            << "Clear";
    QTest::newRow("CR") << "\r"
                        << "nothing";
    QTest::newRow("line separator") << "\u2028"
                                    << "nothing";
    QTest::newRow("paragraph separator") << "\u2029"
                                         << "nothing";
}

// A paste too long to take in at once goes in by slices, cut at the line ends that the input
// area knows. The slices must add up to what one insertion gives: CR LF pairs and surrogate
// pairs are not cut, also in a line longer than a slice. Nobody sees half of it: the input
// announces the change once, anything that reads or types acts after the whole paste, one Undo
// takes it all back, and Clear ends it.
void TestConverterWindow::longPasteGoesInBySlices() {
    QFETCH(QString, lineEnd);
    QFETCH(QString, meanwhile);
    support.setPreference("autoPaste", "true");
    LectoriaWindow* w = support.newWindow();
    const QString before = QStringLiteral("Psalm 23\n");
    w->InputField()->setText(before);
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    const QString outputBefore = w->Outputfield()->text();
    // A first line whose end lies right at the border of a slice (for CR LF, across it).
    const QString firstLine = QString(TextArea::pasteSlice - 1, QLatin1Char('y'));
    QString pasted = firstLine + lineEnd;
    QString lines = longScripture();
    pasted += lines.replace(QStringLiteral("\n"), lineEnd);
    pasted += QLatin1Char('x');
    for (int i = 0; i < TextArea::pasteSlice; ++i)
        pasted += QString::fromUtf16(u"\U0001F54A");
    lines = longScripture();
    pasted += lineEnd == QLatin1String("\r\n") ? QStringLiteral("\r") + lines
                                               : lineEnd + lines.replace(u'\n', lineEnd);
    QGuiApplication::clipboard()->setText(pasted);
    QPlainTextEdit reference;
    reference.setPlainText(before);
    reference.moveCursor(QTextCursor::End);
    reference.insertPlainText(pasted);
    const QString whole = reference.toPlainText();

    focus(w->InputField());
    w->InputField()->moveCursor(QTextCursor::End);
    QSignalSpy changes(w->InputField(), &QPlainTextEdit::textChanged);
    QVERIFY(support.choose(MenuItems::EditPaste));
    QVERIFY(w->InputField()->pasting());
    QCOMPARE(w->InputField()->document()->toPlainText(), before + firstLine + u'\n');
    QCoreApplication::processEvents();
    QVERIFY(w->InputField()->pasting());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(w->Outputfield()->text(), outputBefore);
    QString expectedInput = whole;
    if (meanwhile == QLatin1String("typing")) {
        QTest::keyClick(w->InputField(), Qt::Key_Z);
        expectedInput += QLatin1Char('z');
    } else if (meanwhile == QLatin1String("Convert")) {
        QTest::mouseClick(w->ConvertButton(), Qt::LeftButton);
        QCOMPARE(w->Outputfield()->text(), expectedOutput(w, whole));
    } else if (meanwhile == QLatin1String("Clear")) {
        QVERIFY(support.choose(MenuItems::EditClearField));
        expectedInput.clear();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w->InputField()->pasting(), 10000);
    QCOMPARE(w->InputField()->text(), expectedInput);
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    const QString output = expectedOutput(w, expectedInput);
    QCOMPARE(w->Outputfield()->text(), output);
    if (!output.isEmpty())
        QCOMPARE(support.clipboardText(), output);
    if (meanwhile == QLatin1String("nothing")) {
        QCOMPARE(changes.count(), 1);
        QCOMPARE(w->InputField()->textCursor().position(), whole.size());
        // Every line is a paragraph of its own, as lines typed with Return are: the area lays
        // out a whole paragraph at every change of it.
        QCOMPARE(w->InputField()->document()->blockCount(), whole.count(u'\n') + 1);
        QVERIFY(support.choose(MenuItems::EditUndo));
        QCOMPARE(w->InputField()->text(), before);
    }
}

void TestConverterWindow::longEditIsUndoneAndRedoneWhole_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("oneLine"); // the long texts are one joined line
    for (const bool oneLine : {false, true}) {
        const QLatin1String form(oneLine ? ", one line" : "");
        for (const char* edit : {"paste", "paste over a long selection", "drop",
                                 "drop on a long input", "Clear of a long input"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1%2, menu").arg(QLatin1String(edit), form)))
                << QString::fromLatin1(edit) << false << oneLine;
            QTest::newRow(qPrintable(QStringLiteral("%1%2, keys").arg(QLatin1String(edit), form)))
                << QString::fromLatin1(edit) << true << oneLine;
        }
    }
    QTest::newRow("Undo while a paste goes in, menu")
        << "Undo while a paste goes in" << false << false;
    QTest::newRow("Undo while a paste goes in, keys")
        << "Undo while a paste goes in" << true << false;
}

// A long edit is made by slices, each an edit of the document, so that Undo can take them back
// a few at a time while the window answers. One Undo (menu or Ctrl+Z) still takes all of it
// back and one Redo (Ctrl+Shift+Z) brings all of it back; an edit made after an Undo leaves
// nothing of it to redo; and Undo while a paste still goes in takes back what went in, leaving
// no half paste to redo. The area lays out again every paragraph an edit of the document
// touches: a long paragraph (a joined book) is touched a few times by the whole edit, its Undo
// and its Redo, never at every slice.
void TestConverterWindow::longEditIsUndoneAndRedoneWhole() {
    QFETCH(QString, edit);
    QFETCH(bool, byKey);
    QFETCH(bool, oneLine);
    LectoriaWindow* w = support.newWindow();
    TextArea* input = w->InputField();
    QString big;
    for (int verse = 1; big.size() < 10 * TextArea::pasteSlice; ++verse)
        big += QStringLiteral("%1 And God saw the light, that it was good.\n").arg(verse);
    const QString line = QString(big).replace(u'\n', u' ');
    const QString before =
        !edit.contains(QLatin1String("long"))
            ? QStringLiteral("Psalm 23\n")
            : QString(oneLine ? line : big).replace(QStringLiteral("God"), QStringLiteral("he"));
    if (oneLine)
        big = line;
    enterLongInput(w, before);
    // How many edits of the document touched a long paragraph while the text control showed
    // it: the control lays out again, whole, the paragraphs that hold as many characters from
    // where the edit was as it took away and put in.
    int longTouched = 0;
    QTextDocument* doc = input->document();
    const QMetaObject::Connection watch = QObject::connect(
        doc, &QTextDocument::contentsChange, input, [&](int from, int removed, int added) {
            if (input->editsInLongView())
                return;
            const int last = from + std::max(0, removed + added - 1);
            for (QTextBlock block = doc->findBlock(from);
                 block.isValid() && block.position() <= last; block = block.next()) {
                if (block.length() - 1 > TextArea::longParagraph) {
                    ++longTouched;
                    return;
                }
            }
        });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    const auto touchedFewTimes = [&] {
        QCOMPARE(longTouched, 0);
        longTouched = 0;
    };
    const auto undo = [&] {
        if (byKey)
            QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
        else
            QVERIFY(support.choose(MenuItems::EditUndo));
    };
    const auto redo = [&] {
        QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    };

    QString after;
    if (edit.startsWith(QLatin1String("paste")) || edit.startsWith(QLatin1String("Undo"))) {
        QString pasted = big;
        if (edit.contains(QLatin1String("selection"))) {
            input->selectWholeText();
            pasted = QStringLiteral("In its place.\n");
            after = pasted;
        } else {
            after = before + pasted;
        }
        QGuiApplication::clipboard()->setText(pasted);
        QVERIFY(support.choose(MenuItems::EditPaste));
    } else if (edit.startsWith(QLatin1String("drop"))) {
        QMimeData data;
        data.setText(big);
        QVERIFY(dropOnInput(w, &data));
        after = big;
    } else {
        QVERIFY(support.choose(MenuItems::EditClearField));
    }
    // Even a line longer than a slice goes in by slices, with the window answering between them.
    QVERIFY(input->pasting());
    if (edit.startsWith(QLatin1String("Undo"))) {
        undo();
        QVERIFY(!input->pasting());
        QCOMPARE(input->text(), before);
        redo();
        QCOMPARE(input->text(), before);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!input->pasting(), 10000);
    QCOMPARE(input->text(), after);
    // Assistive technology reads the same text.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(input);
    QAccessibleTextInterface* reader = iface ? iface->textInterface() : nullptr;
    QVERIFY(reader);
    QCOMPARE(reader->text(0, reader->characterCount()), after);
    // It went in as several edits of the document.
    QVERIFY(input->document()->availableUndoSteps() > 1);
    touchedFewTimes();

    undo();
    QCOMPARE(input->text(), before);
    touchedFewTimes();
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    QCOMPARE(w->Outputfield()->text(), expectedOutput(w, before));
    redo();
    QCOMPARE(input->text(), after);
    touchedFewTimes();
    undo();
    QCOMPARE(input->text(), before);

    // Typing after the Undo leaves only the typing to redo.
    input->moveCursor(QTextCursor::End);
    QTest::keyClick(input, Qt::Key_Q);
    undo();
    QCOMPARE(input->text(), before);
    redo();
    QCOMPARE(input->text(), before + u'q');
    undo();
    redo();
    redo();
    QCOMPARE(input->text(), before + u'q');
}

// The keys edit a paragraph shown by the long view as the text control edits a short one: the
// same text, caret and selection after each key, Undo taking back the same runs of typing.
void TestConverterWindow::longParagraphEditsAsTheTextControlDoes_data() {
    QTest::addColumn<QString>("keys");
    // A key per character: letters type, '<' is Backspace, '>' Delete, '[' Ctrl+Backspace, ']'
    // Ctrl+Delete, '{' Shift+Left, '}' Shift+Right, '(' Left, ')' Right, 'z' Ctrl+Z,
    // 'y' Ctrl+Shift+Z, '^' Ctrl+Left, '$' Ctrl+Right, '|' Return, '!' Down, '@' Up, '#' End,
    // '%' Home, '&' Shift+Down, '*' Shift+End, '=' Ctrl+Home, '~' Shift+Ctrl+Right.
    QTest::newRow("typing, undone whole") << QStringLiteral("abc defz");
    QTest::newRow("typing over a selection, undone whole") << QStringLiteral("}}}}}REPLACEDz");
    QTest::newRow("undone and redone") << QStringLiteral("abczy");
    QTest::newRow("backspaces undone whole") << QStringLiteral("<<<<z");
    QTest::newRow("deletes undone whole") << QStringLiteral(">>>>z");
    QTest::newRow("typing then deleting") << QStringLiteral("abc<<z");
    QTest::newRow("words deleted") << QStringLiteral("[[]]z");
    QTest::newRow("moves break a run of typing") << QStringLiteral("ab((cdz");
    QTest::newRow("selection left and typed over") << QStringLiteral("{{{{x^^$X|z");
    QTest::newRow("lines up and down") << QStringLiteral("!!@#x%y@@!");
    QTest::newRow("selecting by lines and words") << QStringLiteral("&&*~~=*q");
}

void TestConverterWindow::longParagraphEditsAsTheTextControlDoes() {
    QFETCH(QString, keys);
    LectoriaWindow* w = support.newWindow();
    TextArea* input = w->InputField();
    // Lines enough that every move stays among those that both texts wrap alike.
    const QString start = QStringLiteral(
        "In the beginning God created the heaven and the earth. And the earth was without form, "
        "and void; and darkness was upon the face of the deep. And the Spirit of God moved upon "
        "the face of the waters. And God said, Let there be light: and there was light. And God "
        "saw the light, that it was good: and God divided the light from the darkness. ");
    QString filler;
    while (filler.size() <= TextArea::longParagraph)
        filler += QStringLiteral("and darkness was upon the face of the deep. ");
    struct State {
        QString text;
        int anchor;
        int caret;
    };
    struct Key {
        char16_t code;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Key kKeys[] = {
        {u'<', Qt::Key_Backspace, {}},
        {u'>', Qt::Key_Delete, {}},
        {u'[', Qt::Key_Backspace, ctrl},
        {u']', Qt::Key_Delete, ctrl},
        {u'{', Qt::Key_Left, shift},
        {u'}', Qt::Key_Right, shift},
        {u'(', Qt::Key_Left, {}},
        {u')', Qt::Key_Right, {}},
        {u'^', Qt::Key_Left, ctrl},
        {u'$', Qt::Key_Right, ctrl},
        {u'z', Qt::Key_Z, ctrl},
        {u'y', Qt::Key_Z, ctrl | shift},
        {u'|', Qt::Key_Return, {}},
        {u'!', Qt::Key_Down, {}},
        {u'@', Qt::Key_Up, {}},
        {u'#', Qt::Key_End, {}},
        {u'%', Qt::Key_Home, {}},
        {u'&', Qt::Key_Down, shift},
        {u'*', Qt::Key_End, shift},
        {u'=', Qt::Key_Home, ctrl},
        {u'~', Qt::Key_Right, ctrl | shift},
    };
    const auto run = [&](const QString& text) {
        enterLongInput(w, text);
        QTextCursor at = input->textCursor();
        at.setPosition(60);
        input->setTextCursor(at);
        std::vector<State> states;
        for (const QChar key : keys) {
            const auto named = std::find_if(std::begin(kKeys), std::end(kKeys),
                                            [key](const Key& k) { return k.code == key; });
            if (named != std::end(kKeys))
                QTest::keyClick(input, named->key, named->modifiers);
            else
                QTest::keyClicks(input, QString(key));
            const QTextCursor cursor = input->textCursor();
            states.push_back({input->text(), cursor.anchor(), cursor.position()});
        }
        return states;
    };
    const std::vector<State> shortStates = run(start);
    QVERIFY(!input->editsInLongView());
    const std::vector<State> longStates = run(start + filler);
    QVERIFY(input->editsInLongView());
    QCOMPARE(longStates.size(), shortStates.size());
    for (size_t i = 0; i < shortStates.size(); ++i) {
        const QString step = QStringLiteral("after key %1 (%2): %3-%4, the text control's %5-%6")
                                 .arg(i)
                                 .arg(keys.at(qsizetype(i)))
                                 .arg(longStates[i].anchor)
                                 .arg(longStates[i].caret)
                                 .arg(shortStates[i].anchor)
                                 .arg(shortStates[i].caret);
        QVERIFY2(longStates[i].text.endsWith(filler), qPrintable(step));
        QCOMPARE(longStates[i].text.chopped(filler.size()), shortStates[i].text);
        QVERIFY2(longStates[i].anchor == shortStates[i].anchor, qPrintable(step));
        QVERIFY2(longStates[i].caret == shortStates[i].caret, qPrintable(step));
    }
}

// While a long Undo goes back a piece at a time, with the window drawn in between, what would
// change the input then waits or is refused: a key and composed text go in once it is done, where
// the caret is; an edit by assistive technology, whose offsets would no longer hold, is refused.
void TestConverterWindow::editsWaitForALongUndo() {
    LectoriaWindow* w = support.newWindow();
    TextArea* input = w->InputField();
    QString big;
    for (int verse = 1; big.size() < 4000000; ++verse)
        big += QStringLiteral("%1 And God saw the light, that it was good.\n").arg(verse);
    const QString before = QStringLiteral("Psalm 23\n");
    enterLongInput(w, before);
    QGuiApplication::clipboard()->setText(big);
    QVERIFY(support.choose(MenuItems::EditPaste));
    QTRY_VERIFY_WITH_TIMEOUT(!input->pasting(), 30000);
    QCOMPARE(input->text(), before + big);

    // Assistive technology's edits are refused, whichever it is: nothing of them stays, and
    // Redo still brings back the whole paste.
    bool acted = false;
    Script edit([&] {
        if (!BackgroundWork::running())
            return false;
        QAccessibleEditableTextInterface* editable =
            QAccessible::queryAccessibleInterface(input)->editableTextInterface();
        editable->insertText(0, QStringLiteral("refused "));
        editable->deleteText(0, 5);
        editable->replaceText(0, 5, QStringLiteral("refused"));
        acted = true;
        return true;
    });
    QVERIFY(support.choose(MenuItems::EditUndo));
    QVERIFY(acted);
    QCOMPARE(input->text(), before);
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(input->text(), before + big);
    // Progress windows shown meanwhile took the keys; they come back to the input, a moment
    // later, once the X server has given them back to the window.
    QTRY_VERIFY(input->hasFocus());

    // A key and composed text wait.
    acted = false;
    Script typing([&] {
        if (!BackgroundWork::running())
            return false;
        QTest::keyClick(input, Qt::Key_K);
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf16(u"\u00E9"));
        QCoreApplication::sendEvent(input, &composed);
        acted = true;
        return true;
    });
    QVERIFY(support.choose(MenuItems::EditUndo));
    QVERIFY(acted);
    QCOMPARE(input->text(), before);
    QTRY_COMPARE(input->text(), before + QString::fromUtf16(u"k\u00E9"));
}

void TestConverterWindow::keysTypedIntoTheProgressWindowReachTheInput_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<bool>("toTheWindowUnder");
    QTest::addColumn<QString>("typedAsItEnds");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("inputHasTheKeys");
    const auto key = [](Qt::Key k) { return QKeyCombination(k); };
    QTest::newRow("a letter") << QList{key(Qt::Key_X)} << false << ""
                              << "Psalm 23x" << true;
    QTest::newRow("Space") << QList{key(Qt::Key_A), key(Qt::Key_Space), key(Qt::Key_B)} << false
                           << ""
                           << "Psalm 23a b" << true;
    QTest::newRow("Return") << QList{key(Qt::Key_A), key(Qt::Key_Return), key(Qt::Key_D)} << false
                            << ""
                            << "Psalm 23a\nd" << true;
    QTest::newRow("Tab, to the next control") << QList{key(Qt::Key_Tab)} << false << ""
                                              << "Psalm 23" << false;
    QTest::newRow("a stream typed on as the work ends")
        << QList{key(Qt::Key_A), key(Qt::Key_B), key(Qt::Key_C)} << false << "def"
        << "Psalm 23abcdef" << true;
    QTest::newRow("Undo, a menu item's key")
        << QList{QKeyCombination(Qt::ControlModifier, Qt::Key_Z)} << false << ""
        << "" << true;
#if LECTORIA_TEST_XCB
    // Typed as the progress window shows, before the X server gives it the keys.
    QTest::newRow("a letter the X server gives the window under it")
        << QList{key(Qt::Key_X)} << true << ""
        << "Psalm 23x" << true;
#endif
}

// Keys typed while the progress window of long work has them go, once the work has ended and in
// the order typed, to the control that had them before, also Space, Return and Tab, which the
// progress window has no button for; also keys the X server gives the window under it, and keys
// typed on as the work ends, which wait for the ones before them.
void TestConverterWindow::keysTypedIntoTheProgressWindowReachTheInput() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(bool, toTheWindowUnder);
    QFETCH(QString, typedAsItEnds);
    QFETCH(QString, after);
    QFETCH(bool, inputHasTheKeys);
    LectoriaWindow* w = support.newWindow();
    TextArea* input = w->InputField();
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    QTest::keyClicks(input, QStringLiteral("Psalm 23"));
    std::atomic<bool> typed = false;
    bool sent = !toTheWindowUnder;
    Script user([&] {
        QWidget* progress = shownProgress();
        if (!progress)
            return false;
        for (const QKeyCombination key : keys) {
            if (toTheWindowUnder)
                sent = sendXKey(w, key.key() == Qt::Key_X ? 'x' : 0);
            else
                QTest::keyClick(progress->focusWidget() ? progress->focusWidget() : progress,
                                key.key(), key.keyboardModifiers());
        }
        typed = true;
        return true;
    });
    BackgroundWork::runHere(input, QStringLiteral("Undoing\u2026"), [&](BackgroundWork::Progress&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !typed;
    });
    QTest::keyClicks(input, typedAsItEnds);
    QVERIFY(typed);
    QVERIFY(sent);
    QTRY_COMPARE(input->text(), after);
    if (inputHasTheKeys)
        QTRY_VERIFY(input->hasFocus());
    else
        QTRY_VERIFY(w->Outputfield()->hasFocus());
}

void TestConverterWindow::readersOfTheOutputSeeTheCurrentInput_data() {
    QTest::addColumn<QString>("reader");
    for (const char* reader : {"Convert", "Add Scrap", "drag", "save output", "contextual Copy",
                               "contextual Save", "option change", "Clear All", "close"})
        QTest::newRow(reader) << QString::fromLatin1(reader);
}

// A keystroke leaves the conversion waiting for a pause; whatever reads the output right then
// must act on the conversion of the input with that keystroke.
void TestConverterWindow::readersOfTheOutputSeeTheCurrentInput() {
    QFETCH(QString, reader);
    LectoriaWindow* w = support.newWindow();
    ScrapboardWindow* board = support.newScrapboard();
    support.app->setTargetScrapWindow(board);
    w->activateWindow();
    QTRY_COMPARE(support.app->frontWindow(), static_cast<PlatformWindow*>(w));
    enterLongInput(w, longScripture());
    QTest::keyClicks(w->InputField(), QStringLiteral(" The END."));
    QVERIFY(w->conversionPending());
    const QString input = w->InputField()->text();
    QString current = expectedOutput(w, input);
    QVERIFY(current.endsWith(QStringLiteral("The end.")));
    QGuiApplication::clipboard()->setText(kUntouched);
    QString acted; // what the reader acted on
    const QString savedPath = support.dir->filePath(QStringLiteral("saved.txt"));
    support.fileAnswers << savedPath;
    const auto readSaved = [&] {
        QFile file(savedPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto chooseFromOutputMenu = [&](const QString& caption) {
        Seams::setMenuChooser([caption](QMenu* menu) -> QAction* {
            for (QAction* a : menu->actions())
                if (a->text() == caption)
                    return a;
            return nullptr;
        });
        TextArea* output = w->Outputfield();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                output->viewport()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(output->viewport(), &event);
    };

    if (reader == QLatin1String("Convert")) {
        QTest::mouseClick(w->ConvertButton(), Qt::LeftButton);
        acted = w->Outputfield()->text();
    } else if (reader == QLatin1String("Add Scrap")) {
        QVERIFY(support.choose(MenuItems::ScrapAddScrap));
        QCOMPARE(board->scrapCount(), 1);
        acted = board->document().getScrap(0)->text().toString();
    } else if (reader == QLatin1String("drag")) {
        Seams::setDragRunner([&](const Seams::DragRequest& r) {
            acted = r.data->text();
            return Qt::IgnoreAction;
        });
        QTest::mousePress(w->DragButton(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(w->DragButton(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (reader == QLatin1String("save output")) {
        // The command has a handler but no menu item to choose it by.
        w->_FileSaveOutput_Action();
        acted = readSaved();
    } else if (reader == QLatin1String("contextual Copy")) {
        chooseFromOutputMenu(QStringLiteral("Copy"));
        acted = support.clipboardText();
    } else if (reader == QLatin1String("contextual Save")) {
        chooseFromOutputMenu(QStringLiteral("Save..."));
        acted = readSaved();
    } else if (reader == QLatin1String("option change")) {
        // The old conversion must not land over the new option's.
        QTest::mouseClick(w->CapsCheckbox(), Qt::LeftButton);
        current = expectedOutput(w, input);
        QVERIFY(current.endsWith(QStringLiteral("The END.")));
        QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
        acted = w->Outputfield()->text();
        QCOMPARE(support.clipboardText(), current);
    } else if (reader == QLatin1String("Clear All")) {
        // The waiting conversion lands, with its copy, before everything is emptied.
        QTest::mouseClick(w->ClearButton(), Qt::LeftButton);
        QVERIFY(w->Outputfield()->text().isEmpty());
        QVERIFY(!w->conversionPending());
        acted = support.clipboardText();
    } else if (reader == QLatin1String("close")) {
        QPointer<LectoriaWindow> alive(w);
        w->close();
        QTRY_VERIFY(alive.isNull());
        acted = support.clipboardText();
    }
    QCOMPARE(acted.size(), current.size());
    QVERIFY(acted == current);
    if (reader != QLatin1String("close")) {
        QVERIFY(!w->conversionPending());
        QCOMPARE(w->Outputfield()->text(),
                 reader == QLatin1String("Clear All") ? QString() : current);
    }
}

void TestConverterWindow::staleBackgroundResultIsDropped() {
    LectoriaWindow* w = support.newWindow();
    enterLongInput(w, longScripture());
    TextArea* output = w->Outputfield();
    // Every background conversion waits for the test before it converts; whatever happens, the
    // test lets them all go and waits for them before it ends.
    QSemaphore started;
    QSemaphore go;
    QList<bool> arrived; // each result that came back: shown, or dropped as stale
    QStringList shown;   // the ends of the texts the output showed
    Seams::setConversionSeam({[&] {
                                  started.release();
                                  go.acquire();
                              },
                              [&](bool current) { arrived << current; }});
    const auto release = qScopeGuard([&] {
        go.release(100);
        QThreadPool::globalInstance()->waitForDone();
        Seams::setConversionSeam({});
    });
    // The pause runs out, and the conversion goes off to run away from the window...
    QTest::keyClicks(w->InputField(), QStringLiteral(" SECOND."));
    QTRY_COMPARE_WITH_TIMEOUT(started.available(), 1, 10000);
    // ...while the user types again: its result must never show, only the newest input's.
    QTest::keyClicks(w->InputField(), QStringLiteral(" THIRD."));
    connect(output, &QPlainTextEdit::textChanged, this, [&] { shown << output->text().right(14); });
    go.release();
    QTRY_COMPARE_WITH_TIMEOUT(arrived, QList<bool>{false}, 10000);
    QVERIFY(shown.isEmpty());
    QVERIFY(w->conversionPending());
    // The newest input's conversion follows, and it is shown.
    QTRY_COMPARE_WITH_TIMEOUT(started.available(), 2, 10000);
    go.release();
    QTRY_VERIFY_WITH_TIMEOUT(!w->conversionPending(), 10000);
    QCOMPARE(arrived, (QList<bool>{false, true}));
    QCOMPARE(shown, QStringList{QStringLiteral("second. third.")});
    QCOMPARE(output->text(), expectedOutput(w, w->InputField()->text()));
    QCOMPARE(support.clipboardText(), output->text());
}

void TestConverterWindow::longOutputIsShownByTheLongTextView() {
    LectoriaWindow* w = support.newWindow();
    TextArea* output = w->Outputfield();
    enterLongInput(w, longScripture());
    QVERIFY(output->text().size() > TextArea::longText);
    QVERIFY(output->showsLongText());
    // The area's text is the whole result; the view shows its first lines.
    LongTextView* view = output->longTextView();
    QCOMPARE(view->text(), output->text());
    QTRY_VERIFY(view->laidOutLines() > 1);
    QVERIFY(output->text().startsWith(view->lineText(0).trimmed()));
    // The keyboard scrolls it while the area has the focus.
    focus(output);
    QTest::keyClick(output, Qt::Key_PageDown);
    QVERIFY(view->topLine() > 0);
    QTest::keyClick(output, Qt::Key_Home);
    QCOMPARE(view->topLine(), 0);
    // It reads back as the area's document would give it back: all the special characters
    // together, and each alone far into the text, next to a letter beyond ASCII that is none.
    QStringList specials{QString::fromUtf16(u"\u00A0a\u2029b\u2028c\rd")};
    for (const char16_t c : {u'\r', u'\u00A0', u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'})
        specials << QString::fromUtf16(u"caf\u00E9 ") + QChar(c) + QStringLiteral("end");
    for (const QString& tail : specials) {
        const QString special = longScripture() + tail;
        output->setText(special);
        QVERIFY(output->showsLongText());
        QTextDocument document;
        document.setPlainText(special);
        QCOMPARE(output->text(), document.toPlainText());
    }
    // A short result goes back to the area itself.
    w->ClearButton()->click();
    QVERIFY(!output->showsLongText());
    QVERIFY(output->text().isEmpty());
    w->InputField()->setText(QStringLiteral("1 In the beginning."));
    QCOMPARE(output->text(), QStringLiteral("In the beginning."));
    QCOMPARE(output->document()->toPlainText(), QStringLiteral("In the beginning."));
}

// ---- Splitter and resize guard

void TestConverterWindow::splitterGuard_data() {
    QTest::addColumn<int>("splitterTop"); // found
    QTest::addColumn<int>("newTop");
    QTest::addColumn<QRect>("input");  // afterwards
    QTest::addColumn<QRect>("output"); // afterwards
    // Areas start 5 above and 9 below the splitter, the output ending at 493, as designed.
    QTest::newRow("as designed") << 243 << 243 << QRect(20, 14, 313, 224)
                                 << QRect(20, 252, 313, 241);
    QTest::newRow("one below the least room")
        << 101 << 101 << QRect(20, 14, 313, 82) << QRect(20, 110, 313, 383);
    QTest::newRow("at the least room")
        << 100 << 100 << QRect(20, 14, 313, 81) << QRect(20, 109, 313, 384);
    QTest::newRow("above it") << 90 << 100 << QRect(20, 14, 313, 81) << QRect(20, 109, 313, 384);
    QTest::newRow("above the window")
        << -50 << 100 << QRect(20, 14, 313, 81) << QRect(20, 109, 313, 384);
}

void TestConverterWindow::splitterGuard() {
    QFETCH(int, splitterTop);
    QFETCH(int, newTop);
    QFETCH(QRect, input);
    QFETCH(QRect, output);
    LectoriaWindow* w = support.newWindow();
    ControlSurface* s = surfaceOf(w);
    s->setFrame(w->FieldSplitter(), QRect(20, splitterTop, 313, 5));
    s->setFrame(w->InputField(), QRect(20, 14, 313, splitterTop - 5 - 14));
    s->setFrame(w->Outputfield(), QRect(20, splitterTop + 9, 313, 493 - (splitterTop + 9)));
    for (int run = 0; run < 2; ++run) {
        run == 0 ? w->Event_Resizing() : w->Event_Resized();
        QCOMPARE(w->FieldSplitter()->Top(), newTop);
        QCOMPARE(s->frame(w->InputField()), input);
        QCOMPARE(s->frame(w->Outputfield()), output);
        QCOMPARE(w->InputField()->geometry(), input);
        QCOMPARE(w->Outputfield()->geometry(), output);
    }
}

void TestConverterWindow::guardAfterShrinkingTheWindow() {
    LectoriaWindow* w = support.newWindow();
    const QSize extra = w->size() - w->centralWidget()->size();
    w->resize(QSize(579, 857) + extra);
    QTRY_COMPARE(w->centralWidget()->height(), 857);
    QCOMPARE(w->FieldSplitter()->Top(), 543);
    w->FieldSplitter()->moveTo(100);
    QCOMPARE(w->InputField()->geometry(), QRect(20, 14, 313, 81));
    QCOMPARE(w->Outputfield()->geometry(), QRect(20, 109, 313, 684));
    // Back to the design height: the splitter, locked to the bottom, would land 200 above the
    // window's top; the guard puts it back at its least room.
    w->resize(QSize(579, 557) + extra);
    QTRY_COMPARE(w->centralWidget()->height(), 557);
    QCOMPARE(w->FieldSplitter()->Top(), 100);
    QCOMPARE(w->FieldSplitter()->geometry(), QRect(20, 100, 313, 5));
    QCOMPARE(w->InputField()->geometry(), QRect(20, 14, 313, 81));
    QCOMPARE(w->Outputfield()->geometry(), QRect(20, 109, 313, 384));
}

void TestConverterWindow::splitterDragKeepsItsLeastRooms_data() {
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("top");
    QTest::newRow("middle") << 300 << 300;
    QTest::newRow("too high") << 0 << 100;
    QTest::newRow("highest") << 100 << 100;
    QTest::newRow("lowest") << 452 << 452; // 557 - 100 - 5
    QTest::newRow("too low") << 2000 << 452;
}

void TestConverterWindow::splitterDragKeepsItsLeastRooms() {
    QFETCH(int, wanted);
    QFETCH(int, top);
    LectoriaWindow* w = support.newWindow();
    w->FieldSplitter()->moveTo(wanted);
    QCOMPARE(w->FieldSplitter()->Top(), top);
    // The input ends 5 above the splitter, the output starts 9 below it and still ends at 493.
    QCOMPARE(w->InputField()->geometry(), QRect(20, 14, 313, top - 5 - 14));
    QCOMPARE(w->Outputfield()->geometry(), QRect(20, top + 9, 313, 493 - (top + 9)));
    // Moving the splitter is no resize: the guard stays out of it.
    QCOMPARE(w->centralWidget()->size(), QSize(579, 557));
}

void TestConverterWindow::splitterFollowsTheMouse() {
    LectoriaWindow* w = support.newWindow();
    WindowSplitter* splitter = w->FieldSplitter();
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(150, 2));
    QTest::mouseMove(splitter, QPoint(150, -98));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(150, -98));
    QCOMPARE(splitter->Top(), 143);
    QCOMPARE(w->InputField()->height(), 124);
    QCOMPARE(w->Outputfield()->geometry(), QRect(20, 152, 313, 341));
    // The keyboard moves it too, while it has the focus.
    focus(splitter);
    QTest::keyClick(splitter, Qt::Key_Down);
    QCOMPARE(splitter->Top(), 144);
}

QTEST_MAIN(TestConverterWindow)
#include "tst_converterwindow.moc"
