#pragma once

// What every converter window test needs: a fresh application object with the shared menu bar
// and its handlers, a preference store in a temporary folder, alerts and file dialogs answered
// without a screen, and windows that go away after each case.

#include "converter_window/LectoriaWindow.h"
#include "core/App.h"
#include "core/LectoriaFileTypes.h"
#include "core/LectoriaMenuBar.h"
#include "core/Startup.h"
#include "platform/Seams.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class ConverterTestSupport {
public:
    // withStore false leaves the application without a preference store.
    void setUp(bool withStore = true) {
        dir = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir->path());
        LectoriaFileTypes::_Initialize();
        alerts.clear();
        Seams::setAlertAnswerer([this](const Seams::Alert& alert) {
            alerts.append(alert);
            return false;
        });
        Seams::setFileAnswerer([this](const QString&, const QString& filter, const QString& name) {
            dialogFilter = filter;
            proposedName = name;
            return nextFile;
        });
        app = new App();
        app->setSharedMenuBar(sharedLectoriaMenuBar());
        Startup::_ApplicationAddMenuHandlers(app);
        app->setExitHook([](int) {});
        if (withStore)
            app->Event_Open();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }

    void tearDown() {
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        windows.clear();
        delete app;
        app = nullptr;
        Seams::setAlertAnswerer({});
        Seams::setFileAnswerer({});
        Seams::setDragRunner({});
        Seams::setMenuChooser({});
        nextFile.clear();
        dir.reset();
    }

    LectoriaWindow* newWindow(qint64 number = 1, bool show = true) {
        auto* w = new LectoriaWindow(number);
        windows.append(w);
        if (show) {
            w->show();
            w->activateWindow();
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        return w;
    }

    ScrapboardWindow* newScrapboard(qint64 number = 1) {
        auto* w = new ScrapboardWindow(number);
        windows.append(w);
        return w;
    }

    void setPreference(const QString& key, const QString& value) {
        app->getPrefs()->setPreference(key, value, false);
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }

    QAction* item(const char* name) const {
        return sharedLectoriaMenuBar()->findItem(QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> dir;
    App* app = nullptr;
    QList<QPointer<QWidget>> windows;
    QList<Seams::Alert> alerts;
    QString nextFile;
    QString dialogFilter;
    QString proposedName;
};
