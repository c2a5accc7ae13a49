/*
 * Appends to a menu either a separator, for a lone "-" caption, or an action, storing the tag on
 * it.
 */
#include "core/Utilities.h"

#include <QMenu>
#include <stdexcept>

namespace Utilities {

QAction* addMenuItem(QMenu* parent, const QString& caption, const QVariant& tag) {
    if (!parent)
        throw std::invalid_argument("no menu");
    QAction* item =
        caption == QLatin1String("-") ? parent->addSeparator() : parent->addAction(caption);
    item->setData(tag);
    return item;
}

} // namespace Utilities
