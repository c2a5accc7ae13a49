#pragma once

// Generated scrapboards for the benchmarks: passages of two to four verses, so each scrap's text
// is a few hundred bytes and 10,000 scraps make a file of about 5 MB; and one scrap of a single
// huge line. Also the memory measure both benchmarks report.
#include "scrapboard/ScriptureListDocument.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <iterator>

#ifdef Q_OS_LINUX
#include <malloc.h>
#endif

namespace BoardCorpus {

inline const char* const verses[] = {
    "In the beginning God created the heaven and the earth.",
    "And the earth was without form, and void; and darkness was upon the face of the deep. "
    "And the Spirit of God moved upon the face of the waters.",
    "And God said, Let there be light: and there was light.",
    "The LORD is my shepherd; I shall not want.",
    "He maketh me to lie down in green pastures: he leadeth me beside the still waters.",
    "Yea, though I walk through the valley of the shadow of death, I will fear no evil: for "
    "thou art with me; thy rod and thy staff they comfort me.",
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth "
    "in him should not perish, but have everlasting life.",
    "In the beginning was the Word, and the Word was with God, and the Word was God.",
    "Charity suffereth long, and is kind; charity envieth not; charity vaunteth not itself, "
    "is not puffed up,",
    "Trust in the LORD with all thine heart; and lean not unto thine own understanding.",
    "Blessed are the meek: for they shall inherit the earth.",
    "Ask, and it shall be given you; seek, and ye shall find; knock, and it shall be opened "
    "unto you:",
};
inline const char* const books[] = {"Genesis", "Psalms", "John",   "1 Corinthians", "Proverbs",
                                    "Matthew", "Isaiah", "Romans", "Revelation"};

inline ScriptureListDocument makeDocument(int scrapCount) {
    ScriptureListDocument doc;
    const int verseCount = int(std::size(verses));
    for (int i = 0; i < scrapCount; ++i) {
        const int chapter = 1 + i % 50;
        const int first = 1 + i % 30;
        const int length = 2 + i % 3;
        QString text;
        for (int v = 0; v < length; ++v) {
            if (v > 0)
                text += i % 2 ? u' ' : u'\n';
            text += QString::fromUtf8(verses[(i + v * 5) % verseCount]);
        }
        const QString citation = QStringLiteral("%1 %2:%3-%4")
                                     .arg(QString::fromUtf8(books[i % std::size(books)]))
                                     .arg(chapter)
                                     .arg(first)
                                     .arg(first + length - 1);
        doc.addScrap(citation, text);
    }
    return doc;
}

// Writes a board of scrapCount scraps to path.
inline void writeBoard(const QString& path, int scrapCount) {
    ScriptureListDocument doc = makeDocument(scrapCount);
    doc.setFolderItem(path);
    doc.saveScraps();
}

// Writes a board of count short scraps in no order: each a citation such as "John 3:16" and the
// start of a verse, about 70 bytes a line, so a million make about 70 MB.
inline void writeShortScraps(const QString& path, int count) {
    ScriptureListDocument doc;
    quint32 state = 7; // the generator's state: the same board every run
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const QString citation = QStringLiteral("%1 %2:%3")
                                     .arg(QString::fromUtf8(books[(state >> 4) % std::size(books)]))
                                     .arg(1 + (state >> 8) % 150)
                                     .arg(1 + (state >> 16) % 176);
        const QString verse = QString::fromUtf8(verses[(state >> 12) % std::size(verses)]);
        doc.addScrap(citation, verse.left(int(15 + (state >> 24) % 20)));
    }
    doc.setFolderItem(path);
    doc.saveScraps();
}

// Writes a board of one scrap whose line is about lineBytes long: a whole book pasted at once.
inline void writeHugeLine(const QString& path, qint64 lineBytes) {
    // The line is Base64 twice over: 16 bytes of line for every 9 bytes of text.
    const qint64 textBytes = lineBytes / 16 * 9;
    QString text;
    text.reserve(textBytes);
    for (int v = 0; text.size() < textBytes; ++v) {
        text += QString::fromUtf8(verses[v % std::size(verses)]);
        text += u' ';
    }
    text.truncate(textBytes);
    ScriptureListDocument doc;
    doc.addScrap(QStringLiteral("Psalms 1-150"), text);
    doc.setFolderItem(path);
    doc.saveScraps();
}

// The shapes of file that a board must open within its memory budget, each written to about
// the given size: scraps of a few bytes, empty scraps, a few long scraps, blank lines around
// scraps, and files that are mostly not scrap lines (random bytes, short lines of text), each
// with one scrap line so that it opens as a board.
enum class Shape { ShortScraps, EmptyScraps, LongScraps, BlankLines, RandomBytes, ShortTextLines };
inline const char* shapeName(Shape shape) {
    const char* names[] = {"short scraps", "empty scraps", "long scraps",
                           "blank lines",  "random bytes", "short text lines"};
    return names[int(shape)];
}

inline void writeShape(const QString& path, Shape shape, qint64 bytes) {
    QByteArray data;
    data.reserve(bytes + 1024);
    const QByteArray scrapLine =
        Scrap(QStringLiteral("John 3:16"), QString::fromUtf8(verses[6])).encode().toLatin1() + '\n';
    auto repeat = [&](const QByteArray& unit) {
        while (data.size() + unit.size() <= bytes)
            data += unit;
    };
    switch (shape) {
    case Shape::ShortScraps:
        repeat(Scrap(QStringLiteral("1"), QStringLiteral("a")).encode().toLatin1() + '\n');
        break;
    case Shape::EmptyScraps:
        repeat("AA==\n");
        break;
    case Shape::LongScraps: {
        QString text;
        for (int v = 0; text.size() < 2'000'000; ++v)
            text += QString::fromUtf8(verses[v % std::size(verses)]) + u' ';
        repeat(Scrap(QStringLiteral("Psalms"), text).encode().toLatin1() + '\n');
        break;
    }
    case Shape::BlankLines:
        data += scrapLine;
        repeat("\n");
        break;
    case Shape::RandomBytes: {
        data += scrapLine;
        quint32 state = 18;
        while (data.size() < bytes) {
            state = state * 1664525u + 1013904223u;
            data += char(state >> 24);
        }
        break;
    }
    case Shape::ShortTextLines:
        data += scrapLine;
        repeat("x\n");
        break;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

// The most memory opening a file may take: three times its size and 64 bytes per line.
inline double memoryBudget(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    qint64 size = 0;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 count; (count = file.read(piece.data(), piece.size())) > 0;) {
        size += count;
        // CR LF counts as two: the reader sees a line end and an empty line.
        lines += QByteArrayView(piece.constData(), count).count('\n') +
                 QByteArrayView(piece.constData(), count).count('\r');
    }
    return 3.0 * double(size) + 64.0 * double(lines + 1);
}

// Peak resident memory from here on. Linux only; elsewhere it reads 0.
class PeakMemory {
public:
    PeakMemory() {
#ifdef Q_OS_LINUX
        malloc_trim(0); // freed memory kept by the allocator would hide what the load needs
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5"); // resets the peak to the current size
        m_start = field("VmRSS:");
#endif
    }
    // How far the resident size is now above where it was at construction, in bytes.
    qint64 now() const {
#ifdef Q_OS_LINUX
        return qMax<qint64>(0, field("VmRSS:") - m_start);
#else
        return 0;
#endif
    }
    // How far the resident size rose above where it was at construction, in bytes.
    qint64 rise() const {
#ifdef Q_OS_LINUX
        return qMax<qint64>(0, field("VmHWM:") - m_start);
#else
        return 0;
#endif
    }

private:
    static qint64 field(const char* name) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
        return 0;
    }
    qint64 m_start = 0;
};

} // namespace BoardCorpus
