/*
 * Keeps one hooks object per control as a direct child with a fixed name: find looks it up by that
 * name, and of reuses it or makes it.
 */
#include "platform/ControlHooks.h"

ControlHooks::ControlHooks(QWidget* control) : QObject(control) {
    // find searches the control's direct children for exactly this name, so the two must stay
    // equal.
    setObjectName(QStringLiteral("ControlHooks"));
}

ControlHooks* ControlHooks::of(QWidget* control) {
    if (ControlHooks* hooks = find(control))
        return hooks;
    return new ControlHooks(control);
}

ControlHooks* ControlHooks::find(const QWidget* control) {
    if (!control)
        return nullptr;
    return control->findChild<ControlHooks*>(QStringLiteral("ControlHooks"),
                                             Qt::FindDirectChildrenOnly);
}
