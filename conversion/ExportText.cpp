/*
 * Returns the scripture alone for a blank citation, otherwise appends the trimmed citation on a
 * parenthesized line.
 */
#include "conversion/ExportText.h"

namespace ExportText {

QString buildExportScripture(const QString& scripture, const QString& citation) {
    const QString trimmed = citation.trimmed();
    if (trimmed.isEmpty())
        return scripture;
    return scripture + u'\n' + u'(' + trimmed + u')';
}

} // namespace ExportText
