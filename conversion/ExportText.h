#pragma once

#include <QString>

namespace ExportText {

// The text that leaves a converter window by clipboard or drag: the converted scripture and,
// when the citation is not blank, "\n" and the trimmed citation in parentheses. The scripture
// is taken unchanged.
QString buildExportScripture(const QString& scripture, const QString& citation);

} // namespace ExportText
