#include "help_about/AboutWindow.h"

#include <QLabel>

AboutWindow::AboutWindow(QWidget* parent) : PlatformWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("About Lectoria"));
    auto* label = new QLabel(QStringLiteral("Lectoria %1").arg(QStringLiteral(LECTORIA_VERSION)));
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(602, 344);
}

bool AboutWindow::cancelClose(bool appQuitting) {
    if (appQuitting)
        return false;
    hide();
    return true;
}
