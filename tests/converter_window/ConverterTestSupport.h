#pragma once

#include "../core/AppFixture.h"
#include "converter_window/LectoriaWindow.h"
#include "converter_window/layout/TextArea.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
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

// Sends a drag over the input area and drops it on the widget that a real drop at that point
// reaches (which must be `mustReach` where one is given); returns whether it took the drop as
// a copy. The drag offers a copy and a move, as text editors' drags do; the area must take a
// copy.
inline bool dropOnInput(LectoriaWindow* w, QMimeData* data, QWidget* mustReach = nullptr) {
    const QPoint global = w->InputField()->viewport()->mapToGlobal(QPoint(30, 30));
    QWidget* target = QApplication::widgetAt(global);
    if (!target || (mustReach && target != mustReach)) {
        qWarning("the drop does not reach the widget it is meant for");
        return false;
    }
    const QPoint pos = target->mapFromGlobal(global);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(pos, offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(pos), offered, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    if (drop.isAccepted() && drop.dropAction() != Qt::CopyAction)
        qWarning("the drop was not taken as a copy");
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}
