#include "core/App.h"

#include "conversion/BookCitation.h"
#include "conversion/OptionTable.h"
#include "converter_window/LectoriaWindow.h"
#include "core/KwDialogs.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "core/MacPreferences.h"
#include "core/WindowMenuUtilities.h"
#include "help_about/AboutWindow.h"
#include "help_about/Guidepost.h"
#include "platform/BackgroundWork.h"
#include "platform/Seams.h"
#include "preferences_window/PreferencesWindow.h"
#include "scrapboard/ScrapboardWindow.h"
#include "scrapboard/ScrapsFileError.h"

#include <QDir>
#include <QUrl>

App* theApp() {
    return qobject_cast<App*>(PlatformApplication::instance());
}

App::App() = default;

ScrapboardWindow* App::getTargetScrapWindow() const {
    return targetScrapboardWindow;
}

AboutWindow* App::aboutWindow() const {
    return aw;
}

App::~App() {
    delete aw.data();
}

const char* App::bibleSiteAddress() {
    return "https://www.biblegateway.com/";
}

void App::Event_Open() {
    BookCitation::initialize();
    loadPreferences();
}

void App::Event_NewDocument() {
    newAction();
}

bool App::Event_OpenDocument(const QString& path) {
    return openAction(path);
}

void App::pasteFailed(const QString& reason) {
    KwDialogs::showError(QStringLiteral("Unable to paste."), reason);
}

void App::openDocument(const QString& path) {
    // A document handed over while a board's file is read or written waits its turn: the
    // program takes no other command meanwhile.
    BackgroundWork::afterWork([this, path] { Event_OpenDocument(path); });
}

void App::loadPreferences() {
    try {
        prefs = std::make_unique<MacPreferences>(QStringLiteral("Lectoria2"));
    } catch (const std::exception& failure) {
        KwDialogs::showError(QStringLiteral("Unable to open the Lectoria preferences."),
                             QString::fromUtf8(failure.what()));
        return;
    }
    // Every option gets its default in memory first, so a store that can't be read or written
    // changes nothing about what the user gets; what was missing is then saved in one go.
    bool scratch = false;
    for (const OptionRow& row : OptionTable::rows())
        prefs->addBooleanPreference(row.key, scratch, row.defaultValue, false);
    if (prefs->openFailed()) {
        // The store is kept in memory and never written this run.
        KwDialogs::showError(QStringLiteral("Unable to open the Lectoria preferences."),
                             prefs->explain(prefs->openFailure()));
        return;
    }
    if (!prefs->isDirty())
        return;
    try {
        prefs->savePreferences();
    } catch (const std::exception& failure) {
        // The store read cleanly, so it stays dirty and the preferences dialog saves it when
        // it closes, once the store can be written.
        KwDialogs::showError(QStringLiteral("Unable to save the Lectoria preferences."),
                             prefs->explain(failure));
    }
}

void App::newAction() {
    auto* window = new LectoriaWindow(nextLectoriaWindowNumber());
    window->show();
}

void App::newScrapWindow() {
    auto* window = new ScrapboardWindow(nextScrapWindowNumber());
    window->show();
}

bool App::openAction(const QString& path) {
    // The alert names the file and says why: several may be handed over at once.
    auto refuse = [&path](const QString& reason) {
        KwDialogs::showFileError(QStringLiteral("Unable to open file."), path, reason);
        return false;
    };
    // Only a scraps document opens as a board: a board bound to any other file would overwrite
    // it with scraps at the next save.
    if (!LectoriaFileTypes::fileIsOfType(path, QStringLiteral("Scraps"))) {
        const DocumentType* scraps = LectoriaFileTypes::find(QStringLiteral("Scraps"));
        return refuse(QStringLiteral("Only scrapboard documents (%1) can be opened.")
                          .arg(scraps ? scraps->extensions.join(QStringLiteral(", ")) : QString()));
    }
    // One window per file: a second would save over what the first saved.
    if (ScrapboardWindow* open = ScrapboardWindow::boardOfFile(path)) {
        open->show();
        open->raise();
        open->activateWindow();
        windows().moveToFront(open);
        requestMenuUpdate();
        return true;
    }
    // The document is read whole before its window is made, so no window ever waits for its
    // file, and a cancelled or failed read leaves nothing behind.
    try {
        ScriptureListDocument doc;
        if (!ScrapboardWindow::readFile(path, doc))
            return false;
        auto* window = new ScrapboardWindow(std::move(doc));
        window->show();
        return true;
    } catch (...) {
        return refuse(ScrapsFileError::reasonOf(std::current_exception()));
    }
}

void App::aboutAction() {
    if (!aw)
        aw = new AboutWindow();
    aw->show();
    aw->raise();
    aw->activateWindow();
}

void App::setTargetScrapWindow(ScrapboardWindow* window) {
    if (window == targetScrapboardWindow.data())
        return;
    if (targetScrapboardWindow)
        targetScrapboardWindow->makeTarget(false);
    targetScrapboardWindow = window;
    if (window)
        window->makeTarget(true);
    requestMenuUpdate();
}

bool App::hasDirtyWindows() const {
    auto& list = const_cast<App*>(this)->windows();
    for (int i = 0; i < list.count(); ++i) {
        QWidget* w = list.at(i);
        if (!w || !w->isVisible())
            continue;
        auto* scrapboard = qobject_cast<ScrapboardWindow*>(w);
        if (scrapboard && scrapboard->isDirty())
            return true;
    }
    return false;
}

void App::enableMenuItems() {
    if (targetScrapboardWindow)
        ScrapClearTarget()->setEnabled(true);
    WindowMenuUtilities::buildWindowsMenu(WindowMenu());
}

bool App::cancelQuit() {
    // A citation still being typed counts as a change of its board.
    for (QWidget* w : windows().all())
        if (auto* scrapboard = qobject_cast<ScrapboardWindow*>(w))
            scrapboard->commitEditing();
    if (!hasDirtyWindows())
        return false;
    return !KwDialogs::showChoice(QStringLiteral("There are unsaved changes."),
                                  QStringLiteral("Are you sure you want to quit?"),
                                  QStringLiteral("Quit"));
}

void App::unhandledException(const QString& message) {
    KwDialogs::showError(QStringLiteral("Fatal error: Lectoria will now quit."), message);
    // A fatal error is a failure: the process must not report success.
    exitApplication(1);
}

bool App::_FileNewLectoriaWindow_Action() {
    newAction();
    return false;
}

bool App::_FilePreferences_Action() {
    PreferencesWindow dialog(frontWindow());
    dialog.exec();
    return false;
}

bool App::_HelpGoToBibleGateway_Action() {
    KwDialogs::openWebSite(QUrl(QString::fromLatin1(bibleSiteAddress())));
    return false;
}

bool App::_FileOpen_Action() {
    // The dialog starts where the board in front is: the next board is likely to be beside it.
    QString folder;
    if (auto* board = qobject_cast<ScrapboardWindow*>(frontWindow()))
        folder = board->folder();
    const QString path =
        Seams::chooseFileToOpen(frontWindow(), QStringLiteral("Open"),
                                LectoriaFileTypes::dialogFilter(QStringLiteral("Scraps")), folder);
    if (!path.isEmpty())
        openAction(path);
    return false;
}

bool App::_FileNewScrapWindow_Action() {
    newScrapWindow();
    return false;
}

bool App::_ScrapClearTarget_Action() {
    setTargetScrapWindow(nullptr);
    return false;
}

bool App::_FileCloseAll_Action() {
    const QList<QWidget*> list = windows().all();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        QWidget* w = list[i];
        if (w && w->isVisible())
            w->close();
    }
    return false;
}

bool App::_HelpAboutLectoria_Action() {
    aboutAction();
    return false;
}

bool App::_HelpLectoriaHelp_Action() {
    Guidepost::openGuidepost(QStringLiteral("english"));
    return true;
}
