// Any bytes handed over as a scraps file must load without crashing, and load the scraps that
// the plain reading of the format gives (the whole file as UTF-8 text, split into lines), or be
// refused when it has lines and none is a scrap line; what loads must save and load back to the
// same scraps, and a second save must write the same bytes as the first. A line that is not a
// scrap line, or a scrap line whose texts are not all UTF-8, must be written back byte for byte.
#include "scrapboard/ScriptureListDocument.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool sameScraps(const ScriptureListDocument& a, const ScriptureListDocument& b) {
    if (a.getScrapCount() != b.getScrapCount())
        return false;
    for (qint64 i = 0; i < a.getScrapCount(); ++i) {
        if (a.getScrap(i)->citation() != b.getScrap(i)->citation() ||
            a.getScrap(i)->text() != b.getScrap(i)->text())
            return false;
    }
    return true;
}

// The format read the simple way: drop a leading byte-order mark, take the rest as UTF-8 text,
// split it at CR LF, LF and CR, skip lines blank after trimming, and decode every other line.
// Lines that are not scrap lines read as empty scraps; isBoard is false when there are lines and
// none of them is a scrap line.
QList<Scrap> plainReading(QByteArrayView bytes, bool& isBoard) {
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    QList<Scrap> scraps;
    for (const QString& line : QString(text)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .replace(u'\r', u'\n')
                                   .split(u'\n'))
        if (!line.trimmed().isEmpty())
            scraps.append(Scrap(line));
    // A lone surrogate never comes out of a decoded line, so it marks "not a scrap line".
    const QString mark(QChar(0xD800));
    isBoard = scraps.isEmpty();
    for (const QString& line : QString(text)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .replace(u'\r', u'\n')
                                   .split(u'\n')) {
        Scrap probe(mark, mark);
        probe.decode(line);
        isBoard = isBoard || probe.citation() != mark;
    }
    return scraps;
}

const QByteArrayView byteOrderMark("\xEF\xBB\xBF");

// The lines of a file, split at CR and LF, without the file's byte-order mark.
QList<QByteArray> linesOf(QByteArray bytes) {
    if (bytes.startsWith(byteOrderMark))
        bytes.remove(0, byteOrderMark.size());
    return bytes.replace('\r', '\n').split('\n');
}

// Whether the board's own form of a scrap line (given trimmed) says all it holds: it does unless
// its texts, by Qt's own decoder, are not UTF-8.
bool readsExactly(const QByteArray& line) {
    const auto strict = QByteArray::AbortOnBase64DecodingErrors;
    const auto inner = QByteArray::fromBase64Encoding(line, strict);
    if (!inner)
        return true;
    const QList<QByteArray> parts = inner.decoded.split('\0');
    if (parts.size() != 2)
        return true;
    for (const QByteArray& part : parts) {
        const auto bytes = QByteArray::fromBase64Encoding(part, strict);
        if (bytes && !QByteArrayView(bytes.decoded).isValidUtf8())
            return false;
    }
    return true;
}

// Every line of the input that the board cannot write in its own form without loss is found,
// as it was, among the lines written.
bool keptLinesWritten(const QByteArray& input, const QByteArray& written) {
    QList<QByteArray> out = linesOf(written);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString mark(QChar(0xD800));
    for (const QByteArray& line : linesOf(input)) {
        const QString text = QString(decoder.decode(line)).trimmed();
        if (text.isEmpty())
            continue;
        Scrap probe(mark, mark);
        probe.decode(text);
        const bool scrapLine = probe.citation() != mark;
        if (scrapLine && readsExactly(text.toLatin1()))
            continue;
        const qsizetype at = out.indexOf(line);
        if (at < 0)
            return false;
        out.removeAt(at);
    }
    return true;
}

bool sameScraps(const ScriptureListDocument& doc, const QList<Scrap>& scraps) {
    if (doc.getScrapCount() != scraps.size())
        return false;
    for (qint64 i = 0; i < doc.getScrapCount(); ++i) {
        if (doc.getScrap(i)->citation() != scraps[i].citation() ||
            doc.getScrap(i)->text() != scraps[i].text())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? "/dev/shm/lectoria-fuzz-XXXXXX"
                                 : QDir::tempPath() + "/lectoria-fuzz-XXXXXX");
    static const QString input = dir.filePath("input.lscr");
    static const QString first = dir.filePath("first.lscr");
    static const QString second = dir.filePath("second.lscr");

    // Random bytes seldom hold a valid scrap line; when the first byte is odd, every line of the
    // rest is written in its Base64 form, so the fuzzer reaches the inner record through a file.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.isEmpty() && (bytes[0] & 1)) {
        QByteArray wrapped;
        for (const QByteArray& line : bytes.sliced(1).split('\n'))
            wrapped += line.toBase64() + '\n';
        bytes = wrapped;
    }
    {
        QFile file(input);
        check(file.open(QIODevice::WriteOnly));
        check(file.write(bytes) == bytes.size());
    }
    bool isBoard = true;
    const QList<Scrap> expected = plainReading(bytes, isBoard);
    ScriptureListDocument doc;
    try {
        doc = ScriptureListDocument(input);
    } catch (const ScrapsFileError&) {
        // Only a file with lines, none of them a scrap line, is refused.
        check(!isBoard);
        return 0;
    }
    check(isBoard);
    check(sameScraps(doc, expected));

    doc.setFolderItem(first);
    doc.saveScraps();
    check(keptLinesWritten(bytes, readAll(first)));
    ScriptureListDocument again(first);
    check(sameScraps(doc, again));

    again.setFolderItem(second);
    again.saveScraps();
    check(readAll(first) == readAll(second));
    return 0;
}
