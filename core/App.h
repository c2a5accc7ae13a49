#pragma once

#include "core/AppPreferences.h"
#include "platform/PlatformApplication.h"

#include <QPointer>
#include <memory>

class AboutWindow;
class ScrapboardWindow;

// The one application object: application events, the application-wide menu commands, the
// preference store, the target scrapboard and the window counters.
class App : public PlatformApplication {
    Q_OBJECT
public:
    App();
    ~App() override;

    // Start-up: the book table, then the preference store; then a first converter window, or a
    // scrapboard for each document handed over. Event_OpenDocument answers whether a board
    // opened.
    void Event_Open();
    void Event_NewDocument();
    bool Event_OpenDocument(const QString& path);

    AppPreferences* getPrefs() const { return prefs.get(); }
    ScrapboardWindow* getTargetScrapWindow() const;
    void setTargetScrapWindow(ScrapboardWindow* window);
    // Opens a scraps document in a new scrapboard, or shows "Unable to open file." naming it and
    // returns false: any other type of file, or one that can't be read, opens nothing.
    bool openAction(const QString& path);
    void aboutAction();

    bool _FileNewLectoriaWindow_Action();
    bool _FilePreferences_Action();
    bool _HelpGoToBibleGateway_Action();
    bool _FileOpen_Action();
    bool _FileNewScrapWindow_Action();
    bool _ScrapClearTarget_Action();
    bool _FileCloseAll_Action();
    bool _HelpAboutLectoria_Action();
    bool _HelpLectoriaHelp_Action();

    bool hasDirtyWindows() const;
    AboutWindow* aboutWindow() const;

    static const char* bibleSiteAddress();

    // "Unable to paste." with the reason.
    void pasteFailed(const QString& reason) override;

protected:
    void enableMenuItems() override;
    bool cancelQuit() override;
    void unhandledException(const QString& message) override;
    void openDocument(const QString& path) override;

private:
    void newAction();
    void newScrapWindow();
    void loadPreferences();
    qint64 nextScrapWindowNumber() { return ++scrapWindowNumber; }
    qint64 nextLectoriaWindowNumber() { return ++lectoriaWindowNumber; }

    std::unique_ptr<AppPreferences> prefs;
    qint64 scrapWindowNumber = 0;
    QPointer<ScrapboardWindow> targetScrapboardWindow;
    qint64 lectoriaWindowNumber = 0;
    QPointer<AboutWindow> aw;
};

// The application object, or null before start-up made it.
App* theApp();
