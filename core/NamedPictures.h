#pragma once

#include <QPixmap>
#include <QString>

// The seven pictures that ship in the resources folder, each found by its own name
// ("<name>.png"). An accessor reads its picture on first use and keeps it for the run, so every
// user shares one picture; a picture that can't be read gives a null QPixmap, and the next call
// looks for it again.
//
// On a high-resolution screen the picture is read from "<name>@2x.png" when that exists and
// carries a device pixel ratio of 2: its size in points is then deviceIndependentSize(), while
// width() and height() count device pixels. Widgets, icons and QPainter draw it at its size in
// points by themselves.
QPixmap DragArrow();
QPixmap SplashScreen();
QPixmap HelpHomeButton();
QPixmap HelpBackButton();
QPixmap HelpForwardButton();
QPixmap HelpSizeDownButton();
QPixmap HelpSizeUpButton();

class NamedPictures {
public:
    // The kept picture of that name, read from the resources folder when none is kept yet.
    static QPixmap kept(const QString& name);

    // Reads "<name>.png" from a folder, or its "@2x" variant when the screen's device pixel ratio
    // is above 1 and the variant exists. Null when the picture is missing or can't be read.
    static QPixmap load(const QString& folder, const QString& name, qreal devicePixelRatio);

    // Drops every kept picture, so that a test starts from a fresh run.
    static void forgetAll();
};
