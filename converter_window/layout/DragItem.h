#pragma once

#include <QString>

class QMimeData;

// What a drag offers, read the way the program takes drops: text, or a file.
//
// Qt offers a dragged file's address as text as well, so text that only repeats the addresses of
// the dragged files does not count as text: such a drag offers the file. Real text dragged
// together with a file counts as text.
class DragItem {
public:
    static DragItem fromMimeData(const QMimeData* data);

    bool hasText() const { return m_hasText; }
    QString text() const { return m_text; }
    // The local file that is the drag's first item, when it is one.
    bool hasFile() const { return !m_filePath.isEmpty(); }
    QString filePath() const { return m_filePath; }

private:
    bool m_hasText = false;
    QString m_text;
    QString m_filePath;
};
