#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The converter window's design: its size and its 24 controls with their kinds, captions,
// frames, locked edges, tab indexes, help tags and accessible names, in the order they are
// created.
namespace ConverterWindowDesign {

enum class Kind {
    TextArea,         // multi-line, editable
    ReadOnlyTextArea, // multi-line, read-only
    TextField,        // one line
    CheckBox,         // ticked in the design
    Label,
    PushButton,
    DefaultPushButton,
    Splitter,
    BevelButton,
};

struct Control {
    QString name;
    Kind kind;
    QString caption;
    QRect frame; // in the content area, at the design size
    Qt::Edges locks;
    int tabIndex;
    QString helpTag; // empty: none
    // What assistive technology calls the control; empty where its caption already names it.
    QString accessibleName;
};

// The content size, which is also the minimum; the maximum.
constexpr QSize designSize{579, 557};
constexpr QSize maximumSize{32000, 32000};
inline const QString designTitle = QStringLiteral("Lectoria");

const QList<Control>& controls();

} // namespace ConverterWindowDesign
