#include "scrapboard/ScriptureListDocument.h"

#include "platform/FileAccess.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <span>
#include <stdexcept>

namespace {

// How much of the file is read at a time: lines are parsed from each piece as it comes, so the
// file's bytes are never all held beside the scraps made from them.
constexpr qint64 pieceSize = 1 << 20;
// A line longer than this is not kept in the decoding scratch once it is done with.
constexpr qsizetype scratchKept = 1 << 20;
// Each kept line starts with its length: while the file is parsed, in lengthSize bytes that the
// blank lines after it can still grow; once it is parsed, in as few bytes as the length needs,
// seven bits to a byte, since a file of short lines keeps millions of them.
constexpr qsizetype lengthSize = sizeof(qint64);
// UTF-8's byte-order mark.
constexpr QByteArrayView byteOrderMarkBytes("\xEF\xBB\xBF");

constexpr std::array<bool, 256> makeSpaceTable() {
    std::array<bool, 256> table{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr auto isSpaceByte = makeSpaceTable();

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isBlank(QByteArrayView bytes) {
    for (const char c : bytes)
        if (!isSpaceByte[static_cast<unsigned char>(c)])
            return false;
    return true;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

std::unique_ptr<FileAccess::Source> openSource(const QString& path,
                                               const FileAccess::SourceFactory& factory) {
    std::unique_ptr<FileAccess::Source> source;
    if (factory)
        source = factory(path);
    else
        source = std::make_unique<FileAccess::Reader>(path);
    if (!source->open())
        throw ScrapsFileError(path, source->errorString());
    return source;
}

// Reads the whole source a piece at a time, handing each piece to take, and never past the
// bound of the size it reported: a file that keeps streaming (a system file that says it is
// empty, a device behind a link) is refused rather than read without end.
template <typename Take>
void readPieces(const QString& path, FileAccess::Source& source, QByteArray& piece, qint64 bound,
                Take take) {
    qint64 total = 0;
    for (;;) {
        const qint64 count = source.read(piece.data(), piece.size());
        if (count < 0)
            throw ScrapsFileError(path, source.errorString());
        if (count == 0)
            return;
        total += count;
        if (total > bound)
            throw ScrapsFileError(path, FileAccess::pastBoundReason(source.size()));
        take(count);
    }
}

void writeLength(QByteArray& kept, qsizetype at, qint64 length) {
    std::memcpy(kept.data() + at, &length, lengthSize);
}

qint64 readLength(const QByteArray& kept, qsizetype at) {
    qint64 length = 0;
    std::memcpy(&length, kept.constData() + at, lengthSize);
    return length;
}

// Writes a length in as few bytes as it needs, low bits first, the top bit of each byte but the
// last set; returns how many it took (at most lengthSize for any length a file can have).
qsizetype writeShortLength(char* to, quint64 length) {
    qsizetype count = 0;
    do {
        const auto low = static_cast<unsigned char>(length & 0x7F);
        length >>= 7;
        to[count++] = char(length ? (low | 0x80) : low);
    } while (length);
    return count;
}

// The bytes of the kept line at a handle, once the lengths are short.
QByteArrayView keptLineAt(const QByteArray& kept, qsizetype at) {
    quint64 length = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
        byte = static_cast<unsigned char>(kept.at(at++));
        length |= quint64(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return QByteArrayView(kept.constData() + at, qsizetype(length));
}

// The scraps of the lines handed over one by one, and the bytes of the lines that are not scrap
// lines. Lines end in LF, CR LF or CR, whichever wrote the file; a CR LF reads as a line end and
// an empty line, and empty lines are skipped anyway.
class LineParser {
public:
    QList<Scrap> scraps;
    QByteArray kept;
    qint64 nonBlankLines = 0;
    bool byteOrderMark = false;

    LineParser(qint64 expectedLines, qint64 fileSize)
        : m_expectedLines(expectedLines), m_fileSize(fileSize) {}

    // One line, without its line end; end is the line end that followed it (CR or LF), or 0 at
    // the end of the file. A line handed over in owner is freed there as soon as it is known to
    // be a scrap line that reads exactly.
    void addLine(QByteArrayView line, char end, QByteArray* owner = nullptr) {
        if (m_first) {
            // An editor may put a UTF-8 byte-order mark before the first line; it is the file's,
            // not part of the line. Any later one is the line's.
            m_first = false;
            if (line.startsWith(byteOrderMarkBytes)) {
                line = line.sliced(byteOrderMarkBytes.size());
                byteOrderMark = true;
            }
        }
        Scrap scrap;
        auto reading = Scrap::Reading::NotScrapLine;
        if (isAscii(line)) {
            if (isBlank(line))
                return addBlank(line, end);
            reading = scrap.decodeBytes(line, m_scratch, [owner] {
                if (owner)
                    *owner = QByteArray();
            });
        } else {
            // Beyond ASCII the line is UTF-8 text: Unicode white space still makes a blank
            // line, or surrounds a scrap line. Rare, so taken the slow way.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless |
                                       QStringDecoder::Flag::ConvertInitialBom);
            const QString text = QString(decoder.decode(line)).trimmed();
            if (text.isEmpty())
                return addBlank(line, end);
            bool ascii = true;
            for (const QChar c : text)
                ascii = ascii && c.unicode() < 0x80;
            if (ascii)
                reading = scrap.decodeBytes(text.toLatin1(), m_scratch);
        }
        if (m_scratch.size() > scratchKept)
            m_scratch = QByteArray();
        ++nonBlankLines;
        m_open = -1;
        switch (reading) {
        case Scrap::Reading::Exact:
            return addScrap(std::move(scrap));
        case Scrap::Reading::Replaced:
            return addReplacedScrap(std::move(scrap), line);
        case Scrap::Reading::NotScrapLine:
            break;
        }
        keepLine(line, end);
    }

    // Writes each kept line's length in as few bytes as it needs, moving the lines closer, and
    // gives back the room reserved beyond what they then take. The scraps that stand for kept
    // lines follow them in the same order, so their handles are moved with them.
    void finish() {
        if (kept.isEmpty())
            return;
        if (!scraps.isEmpty()) {
            qsizetype to = 0;
            qsizetype row = 0;
            for (qsizetype at = 0; at < kept.size();) {
                const qint64 length = readLength(kept, at);
                while (row < scraps.size() && scraps[row].keptLine() != at)
                    ++row;
                if (row < scraps.size())
                    scraps[row++].setKeptLine(to);
                to += writeShortLength(kept.data() + to, quint64(length));
                std::memmove(kept.data() + to, kept.constData() + at + lengthSize, size_t(length));
                to += length;
                at += lengthSize + length;
            }
            kept.resize(to);
        }
        kept.squeeze();
    }

private:
    void addScrap(Scrap&& scrap) {
        sawScrapLine();
        scraps.append(std::move(scrap));
    }

    // A scrap line whose texts say less than its bytes: shown as read, written back as it is
    // (without its line end: the board writes its own). Blank lines after it are dropped, as
    // after any scrap line.
    void addReplacedScrap(Scrap&& scrap, QByteArrayView bytes) {
        sawScrapLine();
        const qsizetype at = kept.size();
        kept.append(lengthSize, '\0');
        kept.append(bytes);
        writeLength(kept, at, bytes.size());
        scrap.setKeptLine(at);
        scraps.append(std::move(scrap));
    }

    void sawScrapLine() {
        if (!m_sawScrapLine) {
            m_sawScrapLine = true;
            // Room for every line at once: growing the list would copy it, and for a while
            // hold it twice.
            scraps.reserve(m_expectedLines);
            // The lines that were not scrap lines before the first that is become scraps now:
            // until a scrap line shows that this is a board, a text file costs only its bytes.
            for (qsizetype at = 0; at < kept.size(); at += lengthSize + readLength(kept, at)) {
                Scrap unread;
                unread.setKeptLine(at);
                scraps.append(std::move(unread));
            }
        }
    }

    // A line that is not a scrap line: its bytes are kept, with its line end.
    void keepLine(QByteArrayView bytes, char end) {
        if (kept.isEmpty())
            kept.reserve(qsizetype(m_fileSize + lengthSize * m_expectedLines));
        m_open = kept.size();
        kept.append(lengthSize, '\0');
        appendToOpen(bytes, end);
        if (m_sawScrapLine) {
            Scrap unread;
            unread.setKeptLine(m_open);
            scraps.append(std::move(unread));
        }
    }

    // Blank lines after a kept line belong to it: a text's paragraphs stay apart. Elsewhere they
    // carry nothing, and the board never writes any.
    void addBlank(QByteArrayView bytes, char end) {
        if (m_open >= 0)
            appendToOpen(bytes, end);
    }

    void appendToOpen(QByteArrayView bytes, char end) {
        kept.append(bytes);
        if (end)
            kept.append(end);
        writeLength(kept, m_open, kept.size() - m_open - lengthSize);
    }

    QByteArray m_scratch;
    qint64 m_expectedLines;
    qint64 m_fileSize;
    qsizetype m_open = -1; // the kept line that blank lines still join
    bool m_first = true;
    bool m_sawScrapLine = false;
};

// How many lines of the source are not blank, at most: the parse then makes its list once, at
// its full size.
qint64 countLines(const QString& path, const FileAccess::SourceFactory& factory, QByteArray& piece,
                  qint64 bound, const ScriptureListDocument::Progress& progress, qint64 total) {
    const auto source = openSource(path, factory);
    qint64 lines = 0;
    qint64 done = 0;
    bool content = false;
    readPieces(path, *source, piece, bound, [&](qint64 count) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece.constData());
        for (qint64 i = 0; i < count; ++i) {
            const unsigned char c = bytes[i];
            if (c == '\n' || c == '\r') {
                lines += content;
                content = false;
            } else if (!isSpaceByte[c]) {
                content = true;
            }
        }
        done += count;
        if (progress)
            progress(qMin(done, total / 2), total);
    });
    return lines + content;
}

} // namespace

ScriptureListDocument::ScriptureListDocument() = default;

ScriptureListDocument::ScriptureListDocument(const QString& file, const Progress& progress)
    : fi(file) {
    loadScraps(progress);
}

qint64 ScriptureListDocument::getScrapCount() const {
    return scraps.size();
}

const Scrap* ScriptureListDocument::getScrap(qint64 index) const {
    if (index < 0 || index >= scraps.size())
        throw std::out_of_range("scrap index out of range");
    return &scraps.at(index);
}

void ScriptureListDocument::addScrap(const QString& citation, const QString& text) {
    scraps.append(Scrap(citation, text));
}

void ScriptureListDocument::addScrap(const Scrap& scrap) {
    scraps.append(scrap);
}

void ScriptureListDocument::loadScraps(const Progress& progress,
                                       const FileAccess::SourceFactory& factory) {
    if (!hasFolderItem())
        return;

    // A file that cannot be read raises: a board must never open bound to a file it did not read,
    // or its next save would overwrite that file with nothing. Only regular files are read.
    auto source = openSource(fi, factory);
    const qint64 reported = source->size();
    const qint64 bound = FileAccess::readBound(reported);
    const qint64 total = 2 * qMax<qint64>(reported, 1);
    QByteArray piece(qMin<qint64>(pieceSize, qMax<qint64>(reported + 1, 4096)), Qt::Uninitialized);
    const qint64 lines = countLines(fi, factory, piece, bound, progress, total);

    LineParser parser(lines, reported);
    QByteArray pending;     // the start of a line that goes on in the next piece
    qint64 pendingFrom = 0; // where in the file that line starts
    qint64 offset = 0;      // where in the file the piece starts
    readPieces(fi, *source, piece, bound, [&](qint64 count) {
        const char* const bytes = piece.constData();
        qsizetype start = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (!isLineEnd(bytes[i]))
                continue;
            if (pending.isEmpty()) {
                parser.addLine(QByteArrayView(bytes + start, i - start), bytes[i]);
            } else {
                pending.append(bytes + start, i - start);
                parser.addLine(pending, bytes[i], &pending);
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
                const qint64 lineLimit = qMax<qint64>(reported - pendingFrom, needed);
                pending.reserve(qsizetype(
                    qMin<qint64>(qMax<qint64>(2 * pending.capacity(), needed), lineLimit)));
            }
            pending.append(bytes + start, count - start);
        }
        offset += count;
        if (progress)
            progress(qMin(total / 2 + offset, total), total);
    });
    if (!pending.isEmpty())
        parser.addLine(pending, '\0', &pending);
    pending = QByteArray();
    parser.finish();
    // A file of text, or of anything else, is not a board: bound to it, a board would replace
    // it with scraps at its next save. An empty file, or one of blank lines, is an empty board.
    if (parser.nonBlankLines > 0 && parser.scraps.isEmpty())
        throw ScrapsFileError(fi, QStringLiteral("It is not a scrapboard document."));
    // Only a fully read and parsed file replaces the list: a failure never leaves it half loaded.
    scraps.swap(parser.scraps);
    keptLines.swap(parser.kept);
    byteOrderMark = parser.byteOrderMark;
}

void ScriptureListDocument::saveScraps(const Progress& progress,
                                       const std::function<void()>& committing) const {
    if (!hasFolderItem())
        return;

    // The old file is replaced only by a complete new one, so a failure at any point leaves it
    // whole.
    FileAccess::SaveFile file(fi);
    auto write = [&](QByteArrayView bytes) {
        if (!file.write(bytes))
            throw ScrapsFileError(fi, file.reason());
    };
    if (!file.open())
        throw ScrapsFileError(fi, file.reason());
    auto keptLine = [&](const Scrap& scrap) {
        const qint64 at = scrap.keptLine();
        return at < 0 ? QByteArrayView() : keptLineAt(keptLines, at);
    };
    // The file's mark goes back where it was. A first line that starts with a mark of its own
    // needs one before it too, or the reader would take that mark for the file's and read the
    // line as another.
    if (!scraps.isEmpty() &&
        (byteOrderMark || keptLine(scraps.first()).startsWith(byteOrderMarkBytes)))
        write(byteOrderMarkBytes);
    qint64 written = 0;
    for (const Scrap& scrap : scraps) {
        if (progress && written % 4096 == 0)
            progress(written, scraps.size());
        ++written;
        if (scrap.keptLine() >= 0) {
            // A line this program cannot read, or reads only in part, goes back as it came,
            // line end and all.
            const QByteArrayView line = keptLine(scrap);
            write(line);
            if (line.isEmpty() || !isLineEnd(line.back()))
                write("\n");
            continue;
        }
        QByteArray line = scrap.encode().toLatin1();
        line.append('\n');
        write(line);
    }
    if (committing)
        committing();
    if (!file.commit())
        throw ScrapsFileError(fi, file.reason());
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
    // Through the scrap's own setter, which drops a file line the row stood for.
    scraps[row].setCitation(citation);
}

void ScriptureListDocument::setText(qint64 row, const QString& text) {
    scraps[row].setText(text);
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

QList<qint64> ScriptureListDocument::sortedOrder(int column, Qt::SortOrder order,
                                                 const Progress& progress) const {
    QList<qint64> oldRows(scraps.size());
    std::iota(oldRows.begin(), oldRows.end(), qint64(0));
    auto key = [&](qint64 row) {
        return column == 1 ? scraps[row].text() : scraps[row].citation();
    };
    // A sort makes about n log2 n comparisons; progress hears of them in steps.
    const qint64 count = scraps.size();
    const qint64 expected = qMax<qint64>(1, count * qint64(std::bit_width(quint64(count))));
    qint64 compared = 0;
    auto less = [&](qint64 a, qint64 b) {
        if (progress && (++compared & 0xFFFF) == 0)
            progress(qMin(compared, expected - 1), expected);
        return QString::localeAwareCompare(key(a), key(b)) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(oldRows.begin(), oldRows.end(), less);
    else
        std::stable_sort(oldRows.begin(), oldRows.end(),
                         [&](qint64 a, qint64 b) { return less(b, a); });
    return oldRows;
}

QList<Scrap> ScriptureListDocument::arranged(const QList<qint64>& oldRows) const {
    QList<Scrap> inOrder;
    inOrder.reserve(oldRows.size());
    for (const qint64 row : oldRows)
        inOrder.append(scraps.at(row));
    return inOrder;
}

void ScriptureListDocument::takeArranged(QList<Scrap>& scrapsInOrder) {
    scraps.swap(scrapsInOrder);
}

QList<qint64> ScriptureListDocument::moveRows(const QList<qint64>& rows, qint64 target) {
    const QList<qint64> oldRows = movedOrder(rows, target);
    QList<Scrap> moved;
    moved.reserve(oldRows.size());
    for (const qint64 row : oldRows)
        moved.append(std::move(scraps[row]));
    scraps.swap(moved);
    return oldRows;
}

QList<qint64> ScriptureListDocument::movedOrder(const QList<qint64>& rows, qint64 target) const {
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
    return oldRows;
}
