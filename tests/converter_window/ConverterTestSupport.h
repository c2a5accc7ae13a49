#pragma once

#include "../core/AppFixture.h"
#include "converter_window/LectoriaWindow.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

// The application fixture, with what the converter window tests add: a clipboard that holds a
// known text at the start of each case, windows shown in front, and preferences set in the store.
struct ConverterTestSupport : AppFixture {
    // What the clipboard holds until the window copies something.
    static inline const QString untouched = QStringLiteral("untouched");

    // withStore false leaves the application without a preference store.
    void setUp(bool withStore = true) {
        start(withStore);
        QGuiApplication::clipboard()->setText(untouched);
    }

    // The windows go with the application; drags and contextual menus are the desktop's again.
    void tearDown() {
        Seams::setDragRunner({});
        Seams::setMenuChooser({});
        stop();
    }

    // A converter window, shown and active unless show is false.
    LectoriaWindow* newWindow(qint64 number = 1, bool show = true) {
        auto* w = new LectoriaWindow(number);
        if (show)
            activate(w);
        return w;
    }

    // A scrapboard that stays hidden and behind.
    ScrapboardWindow* newScrapboard(qint64 number = 1) { return new ScrapboardWindow(number); }

    void setPreference(const QString& key, const QString& value) {
        app->getPrefs()->setPreference(key, value, false);
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
};
