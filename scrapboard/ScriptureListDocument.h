#pragma once

#include "scrapboard/Scrap.h"
#include "scrapboard/ScrapsFileError.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

// The scraps of one scrapboard, in list order, and the scraps file (".lscr") it is bound to,
// if any. A file is named by its path; the empty path means none (the board is untitled).
// Only loadScraps and saveScraps touch the disk; both raise ScrapsFileError on failure.
class ScriptureListDocument {
public:
    // An empty, untitled document.
    ScriptureListDocument();
    // Binds the file and loads it at once; throws ScrapsFileError when it cannot be read.
    // An empty path makes the empty untitled document.
    explicit ScriptureListDocument(const QString& file);

    qint64 getScrapCount() const;
    // The stored scrap itself (shared, never copied); throws std::out_of_range outside
    // 0 .. getScrapCount() - 1.
    std::shared_ptr<const Scrap> getScrap(qint64 index) const;
    // Appends a scrap made from the pair, neither text trimmed nor examined.
    void addScrap(const QString& citation, const QString& text);

    // Replaces the list by the scraps of the bound file; does nothing when untitled. Only a
    // regular file is read (a folder, FIFO or device is refused without waiting), a piece at a
    // time, so loading needs little more memory than the scraps themselves. Throws
    // ScrapsFileError when the file cannot be opened or read, and then the list is unchanged:
    // the file is parsed in full before it replaces anything.
    void loadScraps();
    // Writes the list to the bound file through a temporary file that replaces it only once
    // fully written; does nothing when untitled. Throws ScrapsFileError, with the system's
    // reason, when the file cannot be written, and then the file on disk is as it was before.
    void saveScraps() const;

    // Binds another file (empty path: none) without reading or writing anything.
    void setFolderItem(const QString& file);
    bool hasFolderItem() const;
    // The bound file's name with its extension, without the folder; empty when untitled.
    QString getName() const;
    // Empties the list; the binding stays.
    void deleteAll();

    // ---- List operations ----
    // The board's list shows these very scraps, so every change the user makes to the rows is
    // made here, once. Rows count from 0; callers pass rows that exist.

    // The scrap at row takes this citation and keeps its text. The one way an edit of a
    // citation reaches the document.
    void setCitation(qint64 row, const QString& citation);
    // The scrap at row takes this text and keeps its citation.
    void setText(qint64 row, const QString& text);
    // Removes the rows of the given runs [first, last], in ascending order and not
    // overlapping, in one pass however many runs there are.
    void removeRows(const QList<std::pair<qint64, qint64>>& runs);
    // Sorts the scraps by citation (column 0) or text (column 1) in the user's locale, keeping
    // the order of equal ones. Returns the old row of each new row.
    QList<qint64> sortRows(int column, Qt::SortOrder order);
    // Moves the given rows (ascending, distinct), in their order, to stand before the row at
    // target (the count for the end). Returns the old row of each new row.
    QList<qint64> moveRows(const QList<qint64>& rows, qint64 target);

private:
    QList<std::shared_ptr<const Scrap>> scraps;
    QString fi;
};
