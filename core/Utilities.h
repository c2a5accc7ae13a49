#pragma once

#include <QString>
#include <QVariant>

class QAction;
class QMenu;

namespace Utilities {

// The whole content of a text file, read as UTF-8 with its line ends as they are.
// Throws FileError when the file cannot be opened or read.
QString readTextFile(const QString& path);

// Appends an item with a caption and a tag after the menu's last item.
QAction* addMenuItem(QMenu* parent, const QString& caption, const QVariant& tag = QVariant());

} // namespace Utilities
