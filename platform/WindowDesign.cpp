/*
 * Turns a window design's control rows into live Qt objects. makeSurface builds the content area
 * with the design's sizes. build then walks the rows in order, asking the caller's maker first and
 * falling back to makeCommon for the standard kinds. Widgets with a frame are placed on the
 * surface, and the Tab-reachable ones are chained last by tab index; parentless non-widget objects
 * such as timers go to the owner. A row nothing can make, or a frameless widget with no parent,
 * raises logic_error.
 */
#include "platform/WindowDesign.h"

#include "platform/ControlSurface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace WindowDesign {

// Linear search: the first row of that name wins, and an unknown name throws instead of returning
// a default.
const Control& row(const Window& design, const QString& name) {
    for (const Control& control : design.controls)
        if (control.name == name)
            return control;
    throw std::logic_error("no control named " + name.toStdString() + " in the design");
}

ControlSurface* makeSurface(const Window& design, QWidget* parent) {
    auto* surface = new ControlSurface(design.designSize, design.leastSize, parent);
    surface->setObjectName(QStringLiteral("ContentArea"));
    surface->setMaximumSize(design.maximumSize);
    return surface;
}

QObject* makeCommon(const Control& row) {
    switch (row.kind) {
    case Kind::Label: {
        auto* label = new QLabel(row.caption);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case Kind::CheckBox: {
        auto* box = new QCheckBox(row.caption);
        // New check boxes start checked.
        box->setChecked(true);
        return box;
    }
    case Kind::PushButton:
    case Kind::DefaultPushButton: {
        auto* button = new QPushButton(row.caption);
        // Focus alone never makes a button the default; only the default-button kind is set as
        // default.
        button->setAutoDefault(false);
        button->setDefault(row.kind == Kind::DefaultPushButton);
        return button;
    }
    case Kind::TextField: {
        // The caption becomes the field's initial text.
        auto* field = new QLineEdit(row.caption);
        field->setClearButtonEnabled(false);
        return field;
    }
    case Kind::PopupMenu: {
        auto* popup = new QComboBox();
        popup->addItems(row.items);
        // An empty item list leaves no selection (index -1).
        popup->setCurrentIndex(row.items.isEmpty() ? -1 : 0);
        return popup;
    }
    case Kind::Canvas: {
        auto* canvas = new QWidget();
        canvas->setFocusPolicy(Qt::NoFocus);
        canvas->setAutoFillBackground(false);
        return canvas;
    }
    case Kind::Timer:
        return new QTimer();
    // Any other kind yields null, so build throws unless the caller's maker handles it.
    default:
        return nullptr;
    }
}

QList<QObject*> build(const Window& design, ControlSurface* surface, QObject* owner,
                      const std::function<QObject*(const Control&)>& make) {
    QList<QObject*> made;
    QList<QWidget*> tabStops;
    QList<int> tabIndexes;
    for (const Control& row : design.controls) {
        // The caller's maker is asked first, so it can replace even a standard kind; a null result
        // falls through to makeCommon.
        QObject* control = make ? make(row) : nullptr;
        if (!control)
            control = makeCommon(row);
        if (!control)
            throw std::logic_error("no maker for the kind of " + row.name.toStdString());
        control->setObjectName(row.name);
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget) {
            if (!row.frame.isEmpty()) {
                surface->place(widget, row.frame, row.locks);
                // Only controls that Tab can reach are chained: Qt leaves the chain as it was
                // at a link with one that can't, which would keep creation order past it.
                if (widget->focusPolicy() & Qt::TabFocus) {
                    tabStops.append(widget);
                    tabIndexes.append(row.tabIndex);
                }
            } else if (!widget->parentWidget()) {
                // A widget off the surface is put in its place by its maker (a toolbar area).
                delete widget;
                throw std::logic_error(row.name.toStdString() + " has neither a frame nor a place");
            }
            if (!row.helpTag.isEmpty())
                widget->setToolTip(row.helpTag);
            if (!row.accessibleName.isEmpty())
                widget->setAccessibleName(row.accessibleName);
        } else if (!control->parent()) {
            // A parentless non-widget object is tied to owner's lifetime; one its maker already
            // parented is left as it is.
            control->setParent(owner);
        }
        made.append(control);
    }
    // Focus moves by tab index, not by creation order.
    QList<int> order(tabStops.size());
    // Example: tab indexes 3, 1, 1 give order 1, 2, 0, because stable_sort keeps equal indexes in
    // creation order. Linking each neighbouring pair then chains the second stop, the third, then
    // the first.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return tabIndexes[a] < tabIndexes[b]; });
    // With fewer than two stops the loop links nothing and Qt's default order stays.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(tabStops[order[i - 1]], tabStops[order[i]]);
    return made;
}

} // namespace WindowDesign
