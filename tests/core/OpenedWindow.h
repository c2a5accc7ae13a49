#pragma once

// Opens a window the way a user does, through its menu item, and looks at it while it is open;
// the modal preferences dialog is looked at while it runs, then closed.

#include "AppFixture.h"

#include "converter_window/LectoriaWindow.h"
#include "help_about/AboutWindow.h"
#include "help_about/Guidepost.h"
#include "platform/MenuItems.h"
#include "preferences_window/PreferencesWindow.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>

inline void inWindowOpenedBy(AppFixture& f, const QString& name,
                             const std::function<void(QWidget*)>& look) {
    if (name == MenuItems::FilePreferences) {
        bool looked = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!qobject_cast<PreferencesWindow*>(dialog))
                return;
            look(dialog);
            looked = true;
            dialog->close();
        });
        QVERIFY2(f.choose(name), qPrintable(name));
        QVERIFY2(looked, "the preferences dialog did not open");
        return;
    }
    QVERIFY2(f.choose(name), qPrintable(name));
    QWidget* window = nullptr;
    if (name == MenuItems::FileNewLectoriaWindow)
        window = f.windowsOf<LectoriaWindow>().value(0);
    else if (name == MenuItems::FileNewScrapWindow)
        window = f.windowsOf<ScrapboardWindow>().value(0);
    else if (name == MenuItems::HelpLectoriaHelp)
        window = Guidepost::helpWindow();
    else if (name == MenuItems::HelpAboutLectoria)
        window = f.app->aboutWindow();
    QVERIFY2(window && window->isVisible(), qPrintable(name));
    look(window);
}
