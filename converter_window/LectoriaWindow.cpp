#include "converter_window/LectoriaWindow.h"

LectoriaWindow::LectoriaWindow(qint64 number, QWidget* parent) : PlatformWindow(parent) {
    installSharedMenuBar();
    resize(579, 557);
    AddMenuHandlers();
    setWindowTitle(QStringLiteral("Lectoria %1").arg(number));
}

void LectoriaWindow::AddMenuHandlers() {
    menuHandlers().addHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

bool LectoriaWindow::_FileClose_Action() {
    close();
    return false;
}
