#pragma once

#include <QString>
#include <QVariant>

class QAction;
class QMenu;

namespace Utilities {

// The whole content of a text file, read by its encoding (TextEncoding) with its line ends as
// they are. Only a regular file is read. Throws FileError, with the reason as its message, when
// the path names no regular file, the file cannot be opened or read, or it is not text in an
// encoding that can be told (NUL bytes, Latin-1).
QString readTextFile(const QString& path);

// Appends an item with a caption and a tag after the menu's last item.
QAction* addMenuItem(QMenu* parent, const QString& caption, const QVariant& tag = QVariant());

} // namespace Utilities
