#pragma once

#include "platform/FileAccess.h"
#include "scrapboard/Scrap.h"
#include "scrapboard/ScrapsFileError.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

// The scraps of one scrapboard, in list order, and the scraps file (".lscr") it is bound to,
// if any. A file is named by its path; the empty path means none (the board is untitled).
// Only loadScraps and saveScraps touch the disk; both raise ScrapsFileError on failure.
//
// A line of the file that is not a scrap line shows as an empty scrap, as it always has; the
// document keeps that line's bytes and writes them back unchanged, in the scrap's place, until
// the scrap is edited or removed. So it does for a scrap line whose texts are not all UTF-8,
// which shows with replacement characters. Loading what a save wrote and saving again writes
// the same bytes. A file that is not empty and holds no scrap line at all is not
// a scrapboard document and is refused, so no board is ever bound to a file it cannot show.
class ScriptureListDocument {
public:
    // How far a load has got: bytes handled so far, of total. Called from the loading thread.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // An empty, untitled document.
    ScriptureListDocument();
    // Binds the file and loads it at once; throws ScrapsFileError when it cannot be read.
    // An empty path makes the empty untitled document.
    explicit ScriptureListDocument(const QString& file, const Progress& progress = {});

    qint64 getScrapCount() const;
    // The stored scrap itself, never copied and never null; it stays valid until the list next
    // changes. Throws std::out_of_range outside 0 .. getScrapCount() - 1.
    const Scrap* getScrap(qint64 index) const;
    // Appends a scrap made from the pair, neither text trimmed nor examined.
    void addScrap(const QString& citation, const QString& text);
    // Appends a copy of a scrap of this document; a line it keeps stays kept.
    void addScrap(const Scrap& scrap);

    // Replaces the list by the scraps of the bound file; does nothing when untitled. Only a
    // regular file is read (a folder, FIFO or device is refused without waiting), a piece at a
    // time, and never much past the size it reported. Throws ScrapsFileError when the file
    // cannot be opened or read, or is not a scrapboard document, and then the list is
    // unchanged: the file is parsed in full before it replaces anything. Safe to run on a
    // worker thread while nothing else uses the document. The bytes come from source's stand-in
    // for the file where one is given.
    void loadScraps(const Progress& progress = {}, const FileAccess::SourceFactory& source = {});
    // Writes the list to the bound file through a temporary file that replaces it only once
    // fully written; does nothing when untitled. Throws ScrapsFileError, with the system's
    // reason, when the file cannot be written, and then the file on disk is as it was before;
    // so it is too when progress (told how many scraps are written) throws to stop it. Once all
    // is written, committing runs just before the new file replaces the old one (its last
    // chance to throw and stop the save). Only reads the document, so it may run on a worker
    // thread while nothing changes it.
    void saveScraps(const Progress& progress = {},
                    const std::function<void()>& committing = {}) const;

    // Binds another file (empty path: none) without reading or writing anything.
    void setFolderItem(const QString& file);
    bool hasFolderItem() const;
    // The bound file's path; empty when untitled.
    QString path() const { return fi; }
    // The bound file's name with its extension, without the folder; empty when untitled.
    QString getName() const;
    // Empties the list; the binding stays. The bytes of lines kept for the file stay too, until
    // the next load, so that scraps of this document added back keep theirs.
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
    // The order the scraps would stand in sorted by citation (column 0) or text (column 1) in
    // the user's locale, equal ones keeping theirs: the old row of each new row. It only reads,
    // so it may run on a worker thread while nothing changes the document. progress hears now
    // and then how far the sort has got, and may throw to stop it.
    QList<qint64> sortedOrder(int column, Qt::SortOrder order, const Progress& progress = {}) const;
    // The scraps in a new order, oldRows[k] as row k: copies whose texts are shared, not copied.
    // It only reads, so it may run on a worker thread while nothing changes the document.
    QList<Scrap> arranged(const QList<qint64>& oldRows) const;
    // Takes scraps in the order arranged gave them, and hands back the scraps it held.
    void takeArranged(QList<Scrap>& scrapsInOrder);
    // Moves the given rows (ascending, distinct), in their order, to stand before the row at
    // target (the count for the end). Returns the old row of each new row.
    QList<qint64> moveRows(const QList<qint64>& rows, qint64 target);
    // The order that move would make, as the old row of each new row, without making it. It
    // only reads, so it may run on a worker thread while nothing changes the document.
    QList<qint64> movedOrder(const QList<qint64>& rows, qint64 target) const;

private:
    QList<Scrap> scraps;
    QString fi;
    // The file lines that are not scrap lines, each as an 8-byte length and then its bytes,
    // line ends and any blank lines after it included; and the scrap lines whose texts are not
    // all UTF-8, without their line ends. Scraps refer to them by offset.
    QByteArray keptLines;
    // The file began with a byte-order mark, which belongs to no line.
    bool byteOrderMark = false;
};
