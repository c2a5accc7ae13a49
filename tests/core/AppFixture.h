#pragma once

#include "core/App.h"
#include "core/LectoriaMenuBar.h"
#include "core/Startup.h"
#include "platform/MenuItems.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A fresh application object per test, with the settings in a temporary folder, alerts and
// file dialogs answered by the test, and nothing that exits the test program.
struct AppFixture {
    struct FileDialog {
        QString caption;
        QString filter;
        QString proposedName;
        QString folder;
    };

    std::unique_ptr<QTemporaryDir> dir;
    App* app = nullptr;
    QList<Seams::Alert> alerts;
    QList<bool> answers; // next answers to choice alerts; false (Cancel) when empty
    QStringList fileAnswers;
    QStringList fileFilters;
    QList<FileDialog> dialogs;
    QList<int> exitCodes;
    QList<QUrl> openedUrls;
    bool browserOpens = true; // false: the desktop has no browser for the addresses handed over

    // withOpening false leaves out the application's opening, and with it the preference store.
    void start(bool withOpening = true) {
        dir = std::make_unique<QTemporaryDir>();
        // The store's folder comes from XDG_CONFIG_HOME; QSettings' own path is set to match, for
        // tests that read the store through QSettings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir->path());
        alerts.clear();
        answers.clear();
        fileAnswers.clear();
        fileFilters.clear();
        dialogs.clear();
        exitCodes.clear();
        openedUrls.clear();
        browserOpens = true;
        Seams::setAlertAnswerer([this](const Seams::Alert& a) {
            alerts.append(a);
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        Seams::setFileAnswerer([this](const QString& caption, const QString& filter,
                                      const QString& proposed, const QString& folder) {
            fileFilters.append(filter);
            dialogs.append({caption, filter, proposed, folder});
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        Seams::setUrlOpener([this](const QUrl& url) {
            openedUrls.append(url);
            return browserOpens;
        });
        Startup::_InitFileTypes();
        app = Startup::_NewAppInstance();
        app->setExitHook([this](int code) { exitCodes.append(code); });
        Startup::_ApplicationAddMenuHandlers(app);
        if (withOpening)
            app->Event_Open();
    }

    void stop() {
        if (app) {
            for (QWidget* w : app->windows().all())
                delete w;
            delete app;
            app = nullptr;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetSharedLectoriaMenuBar();
        Seams::setAlertAnswerer({});
        Seams::setFileAnswerer({});
        Seams::setUrlOpener({});
        dir.reset();
    }

    QStringList alertMessages() const {
        QStringList m;
        for (const auto& a : alerts)
            m << a.message;
        return m;
    }

    // Chooses a menu item as the user does: it must be enabled when the menus are brought up to
    // date. Returns false, running nothing, when it is disabled.
    bool choose(const QString& name) {
        app->runMenuEnabling();
        QAction* menuItem = item(name);
        if (!menuItem || !menuItem->isEnabled())
            return false;
        menuItem->trigger();
        return true;
    }

    // Runs a command although the menus may have it disabled, which a user cannot do: only for
    // tests that prove a handler checks its own preconditions when enabling said no.
    void dispatchBypassingEnabling(const QString& name) { app->dispatch(name); }

    QAction* item(const QString& name) const { return sharedLectoriaMenuBar()->findItem(name); }

    template <typename W> QList<W*> windowsOf() const {
        QList<W*> list;
        for (QWidget* w : app->windows().all())
            if (auto* typed = qobject_cast<W*>(w))
                list.append(typed);
        return list;
    }

    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
};
