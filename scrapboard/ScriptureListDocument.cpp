#include "scrapboard/ScriptureListDocument.h"

#include "platform/FileAccess.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <numeric>
#include <span>
#include <stdexcept>

namespace {

// How much of the file is read at a time: lines are parsed from each piece as it comes, so the
// file's bytes are never all held beside the scraps made from them.
constexpr qint64 pieceSize = 1 << 20;

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isBlank(QByteArrayView bytes) {
    for (const char c : bytes)
        if (c != ' ' && (c < '\t' || c > '\r'))
            return false;
    return true;
}

// The scraps of the lines handed over one by one. Lines end in LF, CR LF or CR, whichever wrote
// the file; a CR LF reads as a line end and an empty line, and empty lines are skipped anyway.
class LineParser {
public:
    QList<std::shared_ptr<const Scrap>> scraps;

    // The line's bytes are decoded where they stand: the caller has no more use for them.
    void addLine(std::span<char> bytes) {
        QByteArrayView line(bytes.data(), qsizetype(bytes.size()));
        if (first) {
            // An editor may put a UTF-8 byte-order mark before the first line; it is not part
            // of the line. Any later one is.
            first = false;
            if (line.startsWith(QByteArrayView("\xEF\xBB\xBF"))) {
                line = line.sliced(3);
                bytes = bytes.subspan(3);
            }
        }
        if (isAscii(line)) {
            if (isBlank(line))
                return;
            auto scrap = std::make_shared<Scrap>(QString(), QString());
            scrap->decodeInPlace(bytes);
            scraps.append(std::move(scrap));
            return;
        }
        // Beyond ASCII the line is UTF-8 text: Unicode white space still makes a blank line, or
        // surrounds a scrap line. Rare, so taken the slow way.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder.decode(line);
        // A line that is not a scrap line still takes its place, as an empty scrap.
        if (!text.trimmed().isEmpty())
            scraps.append(std::make_shared<const Scrap>(text));
    }

private:
    bool first = true;
};

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

ScriptureListDocument::ScriptureListDocument() = default;

ScriptureListDocument::ScriptureListDocument(const QString& file) : fi(file) {
    loadScraps();
}

qint64 ScriptureListDocument::getScrapCount() const {
    return scraps.size();
}

std::shared_ptr<const Scrap> ScriptureListDocument::getScrap(qint64 index) const {
    if (index < 0 || index >= scraps.size())
        throw std::out_of_range("scrap index out of range");
    return scraps.at(index);
}

void ScriptureListDocument::addScrap(const QString& citation, const QString& text) {
    scraps.append(std::make_shared<const Scrap>(citation, text));
}

void ScriptureListDocument::loadScraps() {
    if (!hasFolderItem())
        return;

    // A file that cannot be read raises: a board must never open bound to a file it did not read,
    // or its next save would overwrite that file with nothing. Only regular files are read.
    FileAccess::Reader file(fi);
    if (!file.open())
        throw ScrapsFileError(fi, file.errorString());

    LineParser parser;
    QByteArray piece(qMin<qint64>(pieceSize, qMax<qint64>(file.size() + 1, 4096)),
                     Qt::Uninitialized);
    QByteArray pending;     // the start of a line that goes on in the next piece
    qint64 pendingFrom = 0; // where in the file that line starts
    qint64 offset = 0;      // where in the file the piece starts
    for (;;) {
        const qint64 count = file.read(piece.data(), piece.size());
        if (count < 0)
            throw ScrapsFileError(fi, file.errorString());
        if (count == 0)
            break;
        char* const bytes = piece.data();
        qsizetype start = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (!isLineEnd(bytes[i]))
                continue;
            if (pending.isEmpty()) {
                parser.addLine(std::span<char>(bytes + start, size_t(i - start)));
            } else {
                pending.append(bytes + start, i - start);
                parser.addLine(std::span<char>(pending.data(), size_t(pending.size())));
                pending = QByteArray();
            }
            start = i + 1;
        }
        if (start < count) {
            if (pending.isEmpty())
                pendingFrom = offset + start;
            const qsizetype needed = pending.size() + (count - start);
            if (needed > pending.capacity()) {
                // A long line grows by doubling, but never past what is left of the file.
                const qint64 lineLimit = qMax<qint64>(file.size() - pendingFrom, needed);
                pending.reserve(qsizetype(
                    qMin<qint64>(qMax<qint64>(2 * pending.capacity(), needed), lineLimit)));
            }
            pending.append(bytes + start, count - start);
        }
        offset += count;
    }
    if (!pending.isEmpty())
        parser.addLine(std::span<char>(pending.data(), size_t(pending.size())));
    // Only a fully read and parsed file replaces the list: a failure never leaves it half loaded.
    scraps.swap(parser.scraps);
}

void ScriptureListDocument::saveScraps() const {
    if (!hasFolderItem())
        return;

    // The old file is replaced only by a complete new one, so a failure at any point leaves it
    // whole. errno is read straight after each call: where Qt has no words for a failure (a disk
    // that fills part way through a write), the system's reason is what the user is shown.
    QSaveFile file(fi);
    auto fail = [&](int errorNumber) {
        const QString reason = FileAccess::failureReason(file, errorNumber);
        file.cancelWriting();
        return ScrapsFileError(fi, reason);
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw fail(errno);
    for (const auto& scrap : scraps) {
        QByteArray line = scrap->encode().toLatin1();
        line.append('\n');
        errno = 0;
        if (file.write(line) != line.size())
            throw fail(errno);
    }
    // commit() does not look at the final flush of its buffer, so a disk that fills up at the
    // end would pass a cut-short file for a good one: flush first and check it.
    errno = 0;
    if (!file.flush())
        throw fail(errno);
    errno = 0;
    if (!file.commit()) {
        const int errorNumber = errno;
        throw ScrapsFileError(fi, FileAccess::failureReason(file, errorNumber));
    }
}

void ScriptureListDocument::setFolderItem(const QString& file) {
    fi = file;
}

bool ScriptureListDocument::hasFolderItem() const {
    return !fi.isEmpty();
}

QString ScriptureListDocument::getName() const {
    return QFileInfo(fi).fileName();
}

void ScriptureListDocument::deleteAll() {
    scraps.clear();
}

// ---- List operations ----

void ScriptureListDocument::setCitation(qint64 row, const QString& citation) {
    const Scrap& old = *scraps.at(row);
    scraps[row] = std::make_shared<const Scrap>(citation, old.text);
}

void ScriptureListDocument::setText(qint64 row, const QString& text) {
    const Scrap& old = *scraps.at(row);
    scraps[row] = std::make_shared<const Scrap>(old.citation, text);
}

void ScriptureListDocument::removeRows(const QList<std::pair<qint64, qint64>>& runs) {
    if (runs.isEmpty())
        return;
    // Survivors slide down over the removed rows; each scrap moves at most once.
    qint64 to = runs.first().first;
    qint64 from = to;
    for (qsizetype k = 0; k < runs.size(); ++k) {
        const auto [first, last] = runs[k];
        for (; from < first; ++from)
            scraps[to++] = std::move(scraps[from]);
        from = last + 1;
    }
    for (; from < scraps.size(); ++from)
        scraps[to++] = std::move(scraps[from]);
    scraps.resize(to);
}

QList<qint64> ScriptureListDocument::sortRows(int column, Qt::SortOrder order) {
    QList<qint64> oldRows(scraps.size());
    std::iota(oldRows.begin(), oldRows.end(), qint64(0));
    auto key = [&](qint64 row) -> const QString& {
        return column == 1 ? scraps[row]->text : scraps[row]->citation;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(oldRows.begin(), oldRows.end(), [&](qint64 a, qint64 b) {
            return QString::localeAwareCompare(key(a), key(b)) < 0;
        });
    else
        std::stable_sort(oldRows.begin(), oldRows.end(), [&](qint64 a, qint64 b) {
            return QString::localeAwareCompare(key(b), key(a)) < 0;
        });
    QList<std::shared_ptr<const Scrap>> sorted;
    sorted.reserve(scraps.size());
    for (const qint64 row : oldRows)
        sorted.append(std::move(scraps[row]));
    scraps.swap(sorted);
    return oldRows;
}

QList<qint64> ScriptureListDocument::moveRows(const QList<qint64>& rows, qint64 target) {
    const qint64 count = scraps.size();
    target = qBound<qint64>(0, target, count);
    QList<bool> moving(count, false);
    for (const qint64 row : rows)
        moving[row] = true;
    QList<qint64> oldRows;
    oldRows.reserve(count);
    for (qint64 row = 0; row < target; ++row)
        if (!moving[row])
            oldRows.append(row);
    oldRows.append(rows);
    for (qint64 row = target; row < count; ++row)
        if (!moving[row])
            oldRows.append(row);
    QList<std::shared_ptr<const Scrap>> moved;
    moved.reserve(count);
    for (const qint64 row : oldRows)
        moved.append(std::move(scraps[row]));
    scraps.swap(moved);
    return oldRows;
}
