#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

// The control of that name inside a window, as its kind. Every window's accessors go through
// here: a control that is missing or of another kind is a fault of the program, so it raises
// instead of handing a null to the caller.
template <typename T> T* findControl(const QObject* window, const QString& name) {
    QObject* found = window ? window->findChild<QObject*>(name) : nullptr;
    if (!found)
        throw std::logic_error("no control named " + name.toStdString());
    T* typed = qobject_cast<T*>(found);
    if (!typed)
        throw std::logic_error("control of another kind: " + name.toStdString());
    return typed;
}

// A control the builder made, as the kind its binding expects; raises when it is of another kind.
template <typename T> T* controlAs(QObject* control) {
    T* typed = qobject_cast<T*>(control);
    if (!typed)
        throw std::logic_error("control of another kind: " +
                               (control ? control->objectName().toStdString() : std::string()));
    return typed;
}
