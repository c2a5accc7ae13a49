/*
 * Tests the help window opened through the Help command. It covers the toolbar's seven items, page
 * history, text scale, how Edit commands are routed, hiding on close and quitting. It also covers
 * web links handed to a browser or launcher, messages for missing pages, the view's layout, and
 * the links of the shipped help pages. init points the resources folder at the fixture folder and
 * clears the picture cache, so openHelp loads the fixture's index.html; tests that need shipped
 * pictures or pages clear the override themselves. press plays one user step, either a link click
 * through clickLink or a toolbar item found by its caption. field maps an item's name to the
 * toolbar's public field of that name.
 */
#include "platform/MenuItems.h"
#include "tests/core/AppFixture.h"
#include "tests/core/FakeLauncher.h"

#include "core/NamedPictures.h"
#include "help_about/Guidepost.h"
#include "help_about/GuidepostToolbar.h"
#include "help_about/HelpBrowser.h"
#include "platform/ControlHooks.h"
#include "platform/ResourcesFolder.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolButton>

// The help window, its toolbar and its view, opened through the application's Help command on
// small fixture pages (or on the shipped pages where they are the subject).
class TestGuidepost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void helpCommandOpensTheStartPage();
    void toolbarItems_data();
    void toolbarItems();
    void missingPicturesLeaveCaptionedButtons();
    void toolbarPressesActOnTheCaption_data();
    void toolbarPressesActOnTheCaption();
    void captionAloneDecides_data();
    void captionAloneDecides();
    void history_data();
    void history();
    void textSize_data();
    void textSize();
    void textSizeLastsAcrossPages();
    void viewHandlesItsEditCommands_data();
    void viewHandlesItsEditCommands();
    void closingHidesAndKeepsEverything();
    void helpCommandBringsTheWindowToTheFront();
    void quittingClosesTheWindow_data();
    void quittingClosesTheWindow();
    void webLinksOpenInTheBrowser_data();
    void webLinksOpenInTheBrowser();
    void webLinkWithAFailingLauncherIsReported();
    void missingStartPageIsExplainedInTheWindow_data();
    void missingStartPageIsExplainedInTheWindow();
    void missingLinkedPageIsExplainedInTheWindow();
    void viewCoversTheContentArea_data();
    void viewCoversTheContentArea();
    void shippedPagesLinkOnlyToWhatExists();

private:
    // LECTORIA_TEST_DATA comes from the build as a string literal. fixturePage builds file URLs
    // under its Help/english folder, which is where the window looks for its start page once init
    // sets the override.
    static QString fixtureFolder() { return QStringLiteral(LECTORIA_TEST_DATA); }
    static QUrl fixturePage(const QString& name) {
        return QUrl::fromLocalFile(fixtureFolder() + QStringLiteral("/Help/english/") + name);
    }
    GuidepostWindow* openHelp();
    static void press(GuidepostWindow* window, const QString& step);
    static QAction* field(GuidepostToolbar* toolbar, const QString& name);

    AppFixture f;
};

namespace {

// Clicks the link with this text as a user would, so the view's own link handling runs.
void clickLink(QTextBrowser* viewer, const QString& text) {
    // find returns a null cursor when the text is not on the page. The QVERIFY then returns from
    // clickLink only, so callers check currentTestFailed before relying on the click.
    const QTextCursor found = viewer->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(viewer->document());
    // Clicks the middle of the match rather than an edge. A match spanning 10 to 21, for example,
    // gives position 15 by integer division.
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    viewer->setTextCursor(middle);
    // Scrolls the link into view first, since cursorRect is in viewport coordinates and a point
    // off screen would miss.
    viewer->ensureCursorVisible();
    const QPoint at = viewer->cursorRect(middle).center();
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QString shownPage(QTextBrowser* viewer) {
    // Only the file name is compared, so the checks do not depend on where the fixture folder is.
    return viewer->source().fileName();
}

} // namespace

void TestGuidepost::init() {
    f.start();
    NamedPictures::forgetAll();
    ResourcesFolder::setOverride(fixtureFolder());
}

void TestGuidepost::cleanup() {
    f.stop();
    ResourcesFolder::setOverride(QString());
    NamedPictures::forgetAll();
}

GuidepostWindow* TestGuidepost::openHelp() {
    // The lambda lets QVERIFY return from itself only, so openHelp still returns the window, or
    // null, to a caller that checks it.
    [&] { QVERIFY(f.choose(MenuItems::HelpLectoriaHelp)); }();
    GuidepostWindow* window = Guidepost::helpWindow();
    if (window)
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window)); }();
    return window;
}

// One step of a user's session: a toolbar caption, or "link:" and the text of a link.
void TestGuidepost::press(GuidepostWindow* window, const QString& step) {
    // "link:" is 5 characters long, so mid(5) leaves the link text: "link:Second page" gives
    // "Second page".
    if (step.startsWith(QLatin1String("link:"))) {
        clickLink(window->HelpViewer(), step.mid(5));
        return;
    }
    GuidepostToolbar* bar = window->HelpViewerToolbarInstance();
    // The first item whose caption matches is triggered. A caption that matches no item fails the
    // test.
    for (QAction* item : bar->actions())
        if (item->text() == step) {
            item->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no toolbar item ") + step));
}

QAction* TestGuidepost::field(GuidepostToolbar* bar, const QString& name) {
    // Built on each call from the toolbar's public fields. An unknown name gives a null pointer
    // from value().
    const QHash<QString, QAction*> fields = {{QStringLiteral("ToolItem1"), bar->ToolItem1},
                                             {QStringLiteral("ToolItem2"), bar->ToolItem2},
                                             {QStringLiteral("ToolItem3"), bar->ToolItem3},
                                             {QStringLiteral("ToolItem4"), bar->ToolItem4},
                                             {QStringLiteral("ToolItem5"), bar->ToolItem5},
                                             {QStringLiteral("ToolItem6"), bar->ToolItem6},
                                             {QStringLiteral("ToolItem7"), bar->ToolItem7}};
    return fields.value(name);
}

void TestGuidepost::helpCommandOpensTheStartPage() {
    GuidepostWindow* window = openHelp();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The start page is the fixture's index.html because init pointed the resources folder there.
    QCOMPARE(window->homeURL, fixturePage(QStringLiteral("index.html")));
    QCOMPARE(window->HelpViewer()->source(), window->homeURL);
    QCOMPARE(window->HelpViewer()->documentTitle(), QStringLiteral("Fixture start"));
    QCOMPARE(window->windowTitle(), QString());
    QCOMPARE(window->HelpViewer()->geometry(), window->centralWidget()->rect());
    QCOMPARE(window->HelpViewer()->size(), QSize(680, 478));
    // Assistive technology names the view and its toolbar.
    QCOMPARE(window->HelpViewer()->accessibleName(), QStringLiteral("Help"));
    QVERIFY(!window->HelpViewerToolbarInstance()->accessibleName().isEmpty());
    QVERIFY(!window->isFullScreen());
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The view is first in the tab order, so keys reach it from the start.
    AppFixture::activate(window);
    // Focus arrives through event processing after activation, hence the retrying compare.
    QTRY_COMPARE(QApplication::focusWidget(), window->HelpViewer());
    QVERIFY(f.alerts.isEmpty());
}

void TestGuidepost::toolbarItems_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hasIcon");
    // Each row pairs a position with the field at that slot, its style number, caption and icon.
    // Only the gap (style 5, empty caption) and the spring (style 6, "Untitled") have no icon; the
    // five command items use style 0.
    QTest::newRow("1 Home") << 0 << "ToolItem1" << 0 << "Home" << true;
    QTest::newRow("2 gap") << 1 << "ToolItem7" << 5 << "" << false;
    QTest::newRow("3 Back") << 2 << "ToolItem2" << 0 << "Back" << true;
    QTest::newRow("4 Forward") << 3 << "ToolItem3" << 0 << "Forward" << true;
    QTest::newRow("5 spring") << 4 << "ToolItem4" << 6 << "Untitled" << false;
    QTest::newRow("6 Down") << 5 << "ToolItem5" << 0 << "Down" << true;
    QTest::newRow("7 Up") << 6 << "ToolItem6" << 0 << "Up" << true;
}

void TestGuidepost::toolbarItems() {
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(int, style);
    QFETCH(QString, caption);
    QFETCH(bool, hasIcon);
    ResourcesFolder::setOverride(QString()); // the shipped pictures
    GuidepostToolbar bar;
    QCOMPARE(bar.actions().size(), 7);
    QAction* item = bar.actions().at(position);
    QCOMPARE(item, field(&bar, name));
    QCOMPARE(item->objectName(), name);
    QCOMPARE(GuidepostToolbar::itemStyle(item), style);
    QCOMPARE(item->text(), caption);
    QVERIFY(item->isEnabled());
    QCOMPARE(!item->icon().isNull(), hasIcon);
    // Where the toolbar made a button for the item, that button has no tooltip.
    if (QWidget* button = bar.widgetForAction(item))
        QCOMPARE(button->toolTip(), QString());
}

void TestGuidepost::missingPicturesLeaveCaptionedButtons() {
    // The fixture folder holds no pictures.
    GuidepostWindow window;
    // Built directly rather than through the Help command, so homeURL must be set before gotoHome
    // loads it.
    window.homeURL = fixturePage(QStringLiteral("index.html"));
    window.gotoHome();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    GuidepostToolbar* bar = window.HelpViewerToolbarInstance();
    QCOMPARE(bar->actions().size(), 7);
    for (QAction* item :
         {bar->ToolItem1, bar->ToolItem2, bar->ToolItem3, bar->ToolItem5, bar->ToolItem6}) {
        QVERIFY(item->icon().isNull());
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), item->text());
        // Each button must be at least as wide as its caption's advance, so the caption is not cut
        // off.
        QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(item->text()));
    }
    // A click on Up still acts without a picture, taking the scale from 100 to 110.
    QTest::mouseClick(bar->widgetForAction(bar->ToolItem6), Qt::LeftButton);
    QCOMPARE(window.HelpViewer()->textScale(), 110);
}

// From the second page, reached by way of the third and Back, so both directions are open.
void TestGuidepost::toolbarPressesActOnTheCaption_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("reachesTheWindow");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("scale");
    // reachesTheWindow is the expected count of itemPressed signals: 1 for a command item and 0
    // for the gap and the spring. Down and Up start from 100, so they give 90 and 110.
    QTest::newRow("Home") << "ToolItem1" << 1 << "index.html" << 100;
    QTest::newRow("Back") << "ToolItem2" << 1 << "index.html" << 100;
    QTest::newRow("Forward") << "ToolItem3" << 1 << "third.html" << 100;
    QTest::newRow("Down") << "ToolItem5" << 1 << "second.html" << 90;
    QTest::newRow("Up") << "ToolItem6" << 1 << "second.html" << 110;
    QTest::newRow("gap") << "ToolItem7" << 0 << "second.html" << 100;
    QTest::newRow("spring") << "ToolItem4" << 0 << "second.html" << 100;
}

void TestGuidepost::toolbarPressesActOnTheCaption() {
    QFETCH(QString, item);
    QFETCH(int, reachesTheWindow);
    QFETCH(QString, page);
    QFETCH(int, scale);
    GuidepostWindow* window = openHelp();
    press(window, QStringLiteral("link:Second page"));
    press(window, QStringLiteral("link:Third page"));
    press(window, QStringLiteral("Back"));
    // Reaching second.html by index, second, third and Back leaves both a back entry (index) and a
    // forward entry (third). Back then goes to index.html, and Forward goes to third.html.
    QCOMPARE(shownPage(window->HelpViewer()), QStringLiteral("second.html"));

    GuidepostToolbar* bar = window->HelpViewerToolbarInstance();
    // The spy on itemPressed shows whether the trigger was passed on to the window.
    QSignalSpy pressed(bar, &GuidepostToolbar::itemPressed);
    QAction* action = field(bar, item);
    action->trigger();
    QCOMPARE(pressed.count(), reachesTheWindow);
    if (reachesTheWindow) {
        QCOMPARE(pressed.first().at(0).value<GuidepostToolbar*>(), bar);
        QCOMPARE(pressed.first().at(1).value<QAction*>(), action);
    } else {
        // Even handed to the window directly, an item without a command does nothing.
        window->HelpViewerToolbarInstance_Action(bar, action);
    }
    // Both the gap and the spring leave the page on second.html and the scale at 100.
    QCOMPARE(shownPage(window->HelpViewer()), page);
    QCOMPARE(window->HelpViewer()->textScale(), scale);
}

void TestGuidepost::captionAloneDecides_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::newRow("any item captioned Home") << "Stranger"
                                             << "Home"
                                             << "index.html";
    QTest::newRow("Home's name, another caption") << "ToolItem1"
                                                  << "Untitled"
                                                  << "third.html";
    QTest::newRow("empty caption") << "ToolItem1"
                                   << ""
                                   << "third.html";
}

void TestGuidepost::captionAloneDecides() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, page);
    GuidepostWindow* window = openHelp();
    press(window, QStringLiteral("link:Third page"));
    // This action is not on the toolbar, so itemStyle gives -1, yet the window still acts on its
    // caption. "Home" goes from third.html to index.html whatever its name, and "Untitled" or an
    // empty caption leaves the page where it is.
    QAction stranger(caption);
    stranger.setObjectName(name);
    QCOMPARE(GuidepostToolbar::itemStyle(&stranger), -1);
    window->HelpViewerToolbarInstance_Action(window->HelpViewerToolbarInstance(), &stranger);
    QCOMPARE(shownPage(window->HelpViewer()), page);
}

void TestGuidepost::history_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<bool>("canGoForward");
    QTest::newRow("start") << QStringList{} << "index.html" << false << false;
    QTest::newRow("two links") << QStringList{"link:Second page", "link:Third page"} << "third.html"
                               << true << false;
    QTest::newRow("back twice") << QStringList{"link:Second page", "link:Third page", "Back",
                                               "Back"}
                                << "index.html" << false << true;
    QTest::newRow("back and forward")
        << QStringList{"link:Second page", "link:Third page", "Back", "Back", "Forward"}
        << "second.html" << true << true;
    // Back past the start stays on index.html, and the extra presses do nothing.
    QTest::newRow("back past the start")
        << QStringList{"link:Second page", "Back", "Back", "Back"} << "index.html" << false << true;
    QTest::newRow("forward past the end")
        << QStringList{"link:Second page", "Back", "Forward", "Forward"} << "second.html" << true
        << false;
    QTest::newRow("a new link ends the forward history")
        << QStringList{"link:Second page", "Back", "link:Third page"} << "third.html" << true
        << false;
    // Home adds index.html as a new page after second.html, so Back returns to second.html with
    // Forward open again.
    QTest::newRow("home is a new page")
        << QStringList{"link:Second page", "Home", "Back"} << "second.html" << true << true;
    // Home on the start page adds no history entry, so neither direction becomes available.
    QTest::newRow("home on the start page stays put")
        << QStringList{"Home", "Home"} << "index.html" << false << false;
}

void TestGuidepost::history() {
    QFETCH(QStringList, steps);
    QFETCH(QString, page);
    QFETCH(bool, canGoBack);
    QFETCH(bool, canGoForward);
    GuidepostWindow* window = openHelp();
    for (const QString& step : steps) {
        press(window, step);
        // press fails from its own frame, so the loop stops here instead of checking a page the
        // steps never reached.
        if (QTest::currentTestFailed())
            return;
    }
    HelpBrowser* viewer = window->HelpViewer();
    QCOMPARE(shownPage(viewer), page);
    QCOMPARE(viewer->isBackwardAvailable(), canGoBack);
    QCOMPARE(viewer->isForwardAvailable(), canGoForward);
    // A step that went wrong would show the not-found message; the page must not contain it.
    QVERIFY(!viewer->toPlainText().contains(QLatin1String("not found")));
}

void TestGuidepost::textSize_data() {
    QTest::addColumn<qreal>("fontSize"); // the view's normal size in points; 0: the default
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("scale"); // -1: the smallest readable size
    QTest::newRow("none") << 0.0 << QStringList{} << 100;
    QTest::newRow("up") << 0.0 << QStringList{"Up"} << 110;
    QTest::newRow("down") << 10.0 << QStringList{"Down"} << 90;
    // Up, Up, Down goes 100, 110, 125 and back to 110 along textScaleSteps; the 125 is the one
    // textSizeLastsAcrossPages confirms.
    QTest::newRow("up, up, down") << 0.0 << QStringList{"Up", "Up", "Down"} << 110;
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("Up");
    // Twenty Ups run past the last step and stop at 300.
    QTest::newRow("up to the largest") << 0.0 << many << 300;
    many.replaceInStrings(QStringLiteral("Up"), QStringLiteral("Down"));
    // The same twenty presses, now as Downs.
    QTest::newRow("down to the smallest") << 0.0 << many << -1;
    // Each row stops at the last step that stays readable. From 9 pt that is 90 (8.1 pt), from 13
    // pt 67 (about 8.7 pt), and from 20 pt 50 (10 pt). At 7 pt even 90 (6.3 pt) is too small, so
    // the scale stays at 100.
    QTest::newRow("down from 9 pt") << 9.0 << many << 90;
    QTest::newRow("down from 13 pt") << 13.0 << many << 67;
    QTest::newRow("down from 20 pt") << 20.0 << many << 50;
    QTest::newRow("down from 7 pt: already small") << 7.0 << many << 100;
}

void TestGuidepost::textSize() {
    QFETCH(qreal, fontSize);
    QFETCH(QStringList, presses);
    QFETCH(int, scale);
    GuidepostWindow* window = openHelp();
    HelpBrowser* viewer = window->HelpViewer();
    // A row's own size is set on the view's font, which then becomes the normal size that the
    // scale applies to.
    if (fontSize > 0) {
        QFont font = viewer->font();
        font.setPointSizeF(fontSize);
        viewer->setFont(font);
    }
    // Both are measured before any press, as the 100% base for the later checks on text size and
    // page height.
    const qreal normalSize = viewer->document()->defaultFont().pointSizeF();
    const qreal normalHeight = viewer->document()->size().height();
    for (const QString& step : presses)
        press(window, step);
    const qreal size = viewer->document()->defaultFont().pointSizeF();
    if (scale < 0) {
        // Text never gets smaller than readable, and stops at the last step that is.
        const QList<int>& steps = HelpBrowser::textScaleSteps();
        // For the smallest case, the step reached must give a readable size, and the step before
        // it must not, unless the reached step is already the first one.
        const qsizetype at = steps.indexOf(viewer->textScale());
        QVERIFY(size >= HelpBrowser::smallestPointSize());
        QVERIFY(at == 0 || normalSize * steps[at - 1] / 100.0 < HelpBrowser::smallestPointSize());
        scale = viewer->textScale();
    }
    QCOMPARE(viewer->textScale(), scale);
    // The resulting size is the normal size times the scale. For example, a 10 pt normal size with
    // one Down gives 90, which is 9 pt.
    QCOMPARE(size, normalSize * scale / 100.0);
    // The page itself grows and shrinks with the text, headings included.
    const qreal height = viewer->document()->size().height();
    if (scale > 100)
        QVERIFY(height > normalHeight);
    else if (scale < 100)
        QVERIFY(height < normalHeight);
}

void TestGuidepost::textSizeLastsAcrossPages() {
    GuidepostWindow* window = openHelp();
    HelpBrowser* viewer = window->HelpViewer();
    const qreal normalSize = viewer->document()->defaultFont().pointSizeF();
    for (const char* step :
         {"Up", "Up", "link:Second page", "link:Third page", "Back", "Forward", "Home"})
        press(window, QLatin1String(step));
    // Two Ups give 125, and moving between pages and pressing Home keep it.
    QCOMPARE(viewer->textScale(), 125);
    QCOMPARE(viewer->document()->defaultFont().pointSizeF(), normalSize * 1.25);
    // A new font for the view becomes the normal size, still zoomed.
    QFont font = viewer->font();
    font.setPointSizeF(20);
    viewer->setFont(font);
    QCOMPARE(viewer->textScale(), 125);
    // A new 20 pt font at 125% gives 25 pt.
    QCOMPARE(viewer->document()->defaultFont().pointSizeF(), 25.0);
}

// A selection in the view, then one Edit command as the menu sends it. The application gets
// a handler of its own under the same name, to see whether the command went on past the view.
void TestGuidepost::viewHandlesItsEditCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withSelection");
    QTest::addColumn<bool>("passedOn");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("enabled");
    // Columns, in order: the command, whether a selection is made, whether it reaches the
    // application's handler, the clipboard afterwards, the selection afterwards, and whether the
    // command was enabled.
    QTest::newRow("copy") << QString(MenuItems::EditCopy) << true << false << "Second page"
                          << "Second page" << true;
    // With nothing selected, Copy passes on to the application and leaves the clipboard as it was.
    QTest::newRow("copy, nothing selected")
        << QString(MenuItems::EditCopy) << false << true << "before"
        << "" << true;
    // A "*" selection is replaced below by the page's whole text.
    QTest::newRow("select all") << QString(MenuItems::EditSelectAll) << false << false << "before"
                                << "*" << true;
    // Cut and paste leave the page and the clipboard alone and go on to the application's handler.
    QTest::newRow("cut") << QString(MenuItems::EditCut) << true << true << "before"
                         << "Second page" << true;
    QTest::newRow("paste") << QString(MenuItems::EditPaste) << true << true << "before"
                           << "Second page" << true;
    // Delete is never enabled by itself, and the view passes it on: it stays grey.
    QTest::newRow("delete") << QString(MenuItems::EditClear) << true << false << "before"
                            << "Second page" << false;
    QTest::newRow("undo is not the view's")
        << QString(MenuItems::EditUndo) << true << true << "before"
        << "Second page" << true;
}

void TestGuidepost::viewHandlesItsEditCommands() {
    QFETCH(QString, command);
    QFETCH(bool, withSelection);
    QFETCH(bool, passedOn);
    QFETCH(QString, clipboard);
    QFETCH(QString, selection);
    QFETCH(bool, enabled);
    GuidepostWindow* window = openHelp();
    HelpBrowser* viewer = window->HelpViewer();
    AppFixture::activate(window);
    viewer->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), viewer);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    if (withSelection)
        viewer->setTextCursor(viewer->document()->find(QStringLiteral("Second page")));
    const QString pageText = viewer->toPlainText();
    bool reachedTheApplication = false;
    // A handler under the command's own name records whether the command got past the view; it
    // returns true to claim the command.
    f.app->menuHandlers().addHandler(command, [&] {
        reachedTheApplication = true;
        return true;
    });

    // The result of choosing is compared with enabled, so Delete comes back greyed even with a
    // selection.
    QCOMPARE(f.choose(command), enabled);

    QCOMPARE(reachedTheApplication, passedOn);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    if (selection == QLatin1String("*"))
        selection = pageText;
    // selectedText separates paragraphs with U+2029. Turning that into '\n' lets a whole-page
    // selection match toPlainText.
    QCOMPARE(viewer->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
             selection);
    QCOMPARE(viewer->toPlainText(), pageText);
    QCOMPARE(shownPage(viewer), QStringLiteral("index.html"));
    // The window itself binds no menu item.
    QVERIFY(!window->menuHandlers().has(command));
}

void TestGuidepost::closingHidesAndKeepsEverything() {
    GuidepostWindow* window = openHelp();
    // Ends on second.html with both directions open and the scale at 110, all of which must
    // survive the close.
    for (const char* step : {"link:Second page", "link:Third page", "Back", "Up"})
        press(window, QLatin1String(step));
    const QSize size(800, 600);
    window->resize(size);
    // close() returns false: the window only hides, and it stays the help window after deferred
    // deletes run.
    QVERIFY(!window->close());
    QVERIFY(!window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Guidepost::helpWindow(), window);

    GuidepostWindow* again = openHelp();
    QCOMPARE(again, window);
    QVERIFY(window->isVisible());
    HelpBrowser* viewer = window->HelpViewer();
    QCOMPARE(shownPage(viewer), QStringLiteral("second.html"));
    QVERIFY(viewer->isBackwardAvailable());
    QVERIFY(viewer->isForwardAvailable());
    QCOMPARE(viewer->textScale(), 110);
    QCOMPARE(window->size(), size);
    QCOMPARE(f.windowsOf<GuidepostWindow>().size(), 1);
}

void TestGuidepost::helpCommandBringsTheWindowToTheFront() {
    GuidepostWindow* window = openHelp();
    press(window, QStringLiteral("link:Third page"));
    // A scrapboard in front means the second Help command must bring the existing window back
    // ahead of it.
    auto* board = new ScrapboardWindow(1);
    AppFixture::activate(board);
    QCOMPARE(f.app->windows().at(0), static_cast<QWidget*>(board));
    openHelp();
    // Raising the window happens through events, hence the retrying compare.
    QTRY_COMPARE(f.app->windows().at(0), static_cast<QWidget*>(window));
    QCOMPARE(shownPage(window->HelpViewer()), QStringLiteral("third.html"));
}

void TestGuidepost::quittingClosesTheWindow_data() {
    QTest::addColumn<bool>("hiddenFirst");
    QTest::newRow("shown") << false;
    QTest::newRow("hidden") << true;
}

void TestGuidepost::quittingClosesTheWindow() {
    QFETCH(bool, hiddenFirst);
    QPointer<GuidepostWindow> window = openHelp();
    // Closing first only hides the window, so quitting must also handle a hidden help window.
    if (hiddenFirst)
        window->close();
    f.app->requestQuit();
    QCOMPARE(f.exitCodes, QList<int>{0});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window || !window->isVisible());
    // Whether it was deleted or not, the window must be gone from the application's list of all
    // windows.
    QVERIFY(!f.app->windows().all().contains(window.data()));
    QVERIFY(f.alerts.isEmpty());
}

void TestGuidepost::webLinksOpenInTheBrowser_data() {
    QTest::addColumn<bool>("browserOpens");
    QTest::newRow("a browser takes it") << true;
    QTest::newRow("no browser") << false;
}

// The link leaves the view alone either way; without a browser the alert names the address.
void TestGuidepost::webLinksOpenInTheBrowser() {
    QFETCH(bool, browserOpens);
    // browserOpens decides whether the fixture's browser opening succeeds. The URL is recorded in
    // openedUrls either way.
    f.browserOpens = browserOpens;
    GuidepostWindow* window = openHelp();
    clickLink(window->HelpViewer(), QStringLiteral("Lectoria on the web"));
    const QString site = QStringLiteral("https://example.org/lectoria");
    QCOMPARE(f.openedUrls, QList<QUrl>{QUrl(site)});
    if (browserOpens) {
        QVERIFY(f.alerts.isEmpty());
    } else {
        QCOMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open the web site.")});
        QCOMPARE(f.alerts.first().explanation, site);
    }
    QCOMPARE(shownPage(window->HelpViewer()), QStringLiteral("index.html"));
    // No back entry exists, so the view never navigated to the web link.
    QVERIFY(!window->HelpViewer()->isBackwardAvailable());
    // The http and mailto schemes count as external; a local file and a relative page with a
    // fragment do not.
    QVERIFY(HelpBrowser::isExternal(QUrl(QStringLiteral("http://example.org/"))));
    QVERIFY(HelpBrowser::isExternal(QUrl(QStringLiteral("mailto:someone@example.org"))));
    QVERIFY(!HelpBrowser::isExternal(fixturePage(QStringLiteral("second.html"))));
    QVERIFY(!HelpBrowser::isExternal(QUrl(QStringLiteral("second.html#top"))));
}

// The link goes to the desktop's launcher, which fails: the alert comes once it has said so.
void TestGuidepost::webLinkWithAFailingLauncherIsReported() {
    FakeLauncher launcher(true);
    GuidepostWindow* window = openHelp();
    clickLink(window->HelpViewer(), QStringLiteral("Lectoria on the web"));
    const QString site = QStringLiteral("https://example.org/lectoria");
    // The launcher receives the address as its only argument. No alert appears while it is still
    // running.
    QTRY_COMPARE(launcher.arguments(), QStringList{site});
    QVERIFY(f.alerts.isEmpty());
    // Ending the launcher with exit code 3 counts as a failure, and only then does the alert
    // appear.
    launcher.end(3);
    QTRY_COMPARE(f.alertMessages(), QStringList{QStringLiteral("Unable to open the web site.")});
    QCOMPARE(f.alerts.first().explanation, site);
    QCOMPARE(shownPage(window->HelpViewer()), QStringLiteral("index.html"));
}

// Whatever is missing on the way to the start page, the window opens and says what it looked
// for; nothing reaches the fatal-error handler. Once the page exists, Home shows it.
void TestGuidepost::missingStartPageIsExplainedInTheWindow_data() {
    QTest::addColumn<QString>("present");
    QTest::newRow("no start page") << "Help/english";
    QTest::newRow("no help folder") << "";
    QTest::newRow("no resources folder") << "-";
}

void TestGuidepost::missingStartPageIsExplainedInTheWindow() {
    QFETCH(QString, present);
    QTemporaryDir scratch;
    // present names a folder to create in scratch. An empty string means an empty resources
    // folder, and "-" means a path that does not exist.
    const QString resources = present == QLatin1String("-")
                                  ? scratch.filePath(QStringLiteral("no such folder"))
                                  : scratch.path();
    // Only the first row creates Help/english, and even that row leaves it without index.html.
    if (!present.isEmpty() && present != QLatin1String("-"))
        QVERIFY(QDir(resources).mkpath(present));
    ResourcesFolder::setOverride(resources);

    GuidepostWindow* window = openHelp();
    QVERIFY(window && window->isVisible());
    // homeURL is built from the resources folder even when that folder does not exist.
    const QString startPage = resources + QStringLiteral("/Help/english/index.html");
    QCOMPARE(window->homeURL, QUrl::fromLocalFile(startPage));
    const QString shown = window->HelpViewer()->toPlainText();
    QVERIFY2(shown.contains(QLatin1String("Help page not found")), qPrintable(shown));
    // The message names the path it looked for in the platform's native separators.
    QVERIFY(shown.contains(QDir::toNativeSeparators(startPage)));
    QVERIFY(f.alerts.isEmpty());
    QVERIFY(f.exitCodes.isEmpty());

    // Once the page is copied into place, Home loads it, so the window looks for the page again on
    // each Home.
    QVERIFY(QDir(resources).mkpath(QStringLiteral("Help/english")));
    QVERIFY(QFile::copy(fixturePage(QStringLiteral("index.html")).toLocalFile(), startPage));
    press(window, QStringLiteral("Home"));
    QCOMPARE(window->HelpViewer()->documentTitle(), QStringLiteral("Fixture start"));
}

void TestGuidepost::missingLinkedPageIsExplainedInTheWindow() {
    GuidepostWindow* window = openHelp();
    clickLink(window->HelpViewer(), QStringLiteral("Missing page"));
    const QString shown = window->HelpViewer()->toPlainText();
    QVERIFY2(shown.contains(QLatin1String("Help page not found")), qPrintable(shown));
    // The message names the linked file. Back then leaves the message and returns to the start
    // page.
    QVERIFY(shown.contains(QLatin1String("gone.html")));
    press(window, QStringLiteral("Back"));
    QCOMPARE(window->HelpViewer()->documentTitle(), QStringLiteral("Fixture start"));
    QVERIFY(f.alerts.isEmpty());
    QVERIFY(f.exitCodes.isEmpty());
}

void TestGuidepost::viewCoversTheContentArea_data() {
    QTest::addColumn<QSize>("request");
    // Even a 1x1 request leaves the view at least 64x64 and its bottom on the window's last row,
    // so the window ends up larger than requested.
    QTest::newRow("far too small") << QSize(1, 1);
    QTest::newRow("design size") << QSize(680, 600);
    QTest::newRow("large") << QSize(1200, 900);
}

void TestGuidepost::viewCoversTheContentArea() {
    QFETCH(QSize, request);
    GuidepostWindow* window = openHelp();
    window->resize(request);
    // Where the view stands in the window, below the menu bar and the toolbar.
    auto inWindow = [window] {
        HelpBrowser* viewer = window->HelpViewer();
        // mapTo gives the view's top-left corner in window coordinates, below the menu bar and the
        // toolbar.
        return QRect(viewer->mapTo(window, QPoint(0, 0)), viewer->size());
    };
    // The layout settles after the resize, hence the wait until the view reaches the bottom row.
    QTRY_VERIFY(inWindow().bottom() == window->height() - 1);
    const QRect view = inWindow();
    QCOMPARE(view.left(), 0);
    QCOMPARE(view.width(), window->width());
    // The view starts on the row just after the toolbar's last row.
    QCOMPARE(view.top(), window->HelpViewerToolbarInstance()->geometry().bottom() + 1);
    QVERIFY(view.width() >= 64);
    QVERIFY(view.height() >= 64);
    if (request.height() < 64)
        QCOMPARE(view.height(), 64);
}

// Every link of the shipped pages leads to a page or picture that ships, or to a web address.
void TestGuidepost::shippedPagesLinkOnlyToWhatExists() {
    // LECTORIA_BUILD_RESOURCES names the built resources, not the fixture, so these are the pages
    // that ship.
    const QDir pages(QStringLiteral(LECTORIA_BUILD_RESOURCES "/Help/english"));
    const QStringList files = pages.entryList({QStringLiteral("*.html")}, QDir::Files);
    QVERIFY(files.contains(QStringLiteral("index.html")));
    QVERIFY(files.size() >= 5);
    // Captures each href or src value, and each name given by an <a name="..."> anchor.
    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]+)\""));
    for (const QString& file : files) {
        QFile page(pages.filePath(file));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY2(html.contains(QLatin1String("<title>")), qPrintable(file));
        // Absolute font sizes would keep Down and Up from changing the text.
        QVERIFY2(!html.contains(QRegularExpression(QStringLiteral("font-size\\s*:\\s*[0-9]"))),
                 qPrintable(file));
        for (const auto& match : reference.globalMatch(html)) {
            const QUrl target(match.captured(1));
            if (HelpBrowser::isExternal(target)) {
                // External links in the shipped pages must use https.
                QVERIFY2(target.scheme() == QLatin1String("https"), qPrintable(target.toString()));
                continue;
            }
            // A link with only a fragment, such as "#top", refers to the page it is in.
            const QString path = target.path().isEmpty() ? file : target.path();
            QVERIFY2(QFileInfo::exists(pages.filePath(path)),
                     qPrintable(file + QStringLiteral(" -> ") + target.toString()));
            if (target.hasFragment()) {
                QFile linked(pages.filePath(path));
                QVERIFY(linked.open(QIODevice::ReadOnly));
                const QString linkedHtml = QString::fromUtf8(linked.readAll());
                bool found = false;
                // The fragment must match an anchor in the target file: "page.html#top" needs <a
                // name="top" in page.html.
                for (const auto& a : anchor.globalMatch(linkedHtml))
                    found = found || a.captured(1) == target.fragment();
                QVERIFY2(found, qPrintable(file + QStringLiteral(" -> ") + target.toString()));
            }
        }
    }
    // The start page opens as a page, not as the missing-page message.
    ResourcesFolder::setOverride(QString());
    GuidepostWindow* window = openHelp();
    QCOMPARE(window->HelpViewer()->documentTitle(), QStringLiteral("Lectoria Help"));
}

QTEST_MAIN(TestGuidepost)
#include "tst_guidepost.moc"
