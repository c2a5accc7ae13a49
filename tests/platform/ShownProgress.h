#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

// The progress window of long work, once it shows. It is not modal, so it is found among the
// top-level windows rather than as the active modal one.
inline QWidget* shownProgress() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(top) && top->isVisible())
            return top;
    return nullptr;
}
