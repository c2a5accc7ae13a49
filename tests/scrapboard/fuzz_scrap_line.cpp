// Arbitrary lines through a scrap's decoding, and arbitrary texts through its encoding: a line
// is either refused whole or gives a scrap that encodes and decodes back to itself, a line given
// as bytes decodes as its text does, and every scrap encodes to one line of Base64 that decodes
// back to it.
#include "scrapboard/Scrap.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isBase64Line(const QString& line) {
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=';
        if (!ok)
            return false;
    }
    return !line.isEmpty();
}

void checkRoundTrip(const Scrap& scrap) {
    const QString line = scrap.encode();
    check(isBase64Line(line));
    const Scrap back(line);
    check(back.citation() == scrap.citation() && back.text() == scrap.text());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Decoding: a lone surrogate can never come out of a decoded line, so it marks "unchanged".
    const QString mark(QChar(0xD800));
    // Random lines seldom get past the outer Base64, so the input also serves as the decoded
    // line itself, which puts the split at NUL and the inner decoding within reach.
    for (const QString& line : {QString::fromLatin1(bytes), QString::fromUtf8(bytes),
                                QString::fromLatin1(bytes.toBase64())}) {
        Scrap scrap(mark, mark);
        scrap.decode(line);
        const bool citationKept = scrap.citation() == mark;
        const bool textKept = scrap.text() == mark;
        check(citationKept == textKept); // both fields change, or neither
        if (!citationKept)
            checkRoundTrip(scrap);
    }

    // The document hands ASCII lines over as bytes: they must decode exactly as their text does.
    for (const QByteArray& line : {bytes, bytes.toBase64()}) {
        bool ascii = true;
        for (const char c : line)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (!ascii)
            continue;
        Scrap fromText(mark, mark);
        fromText.decode(QString::fromLatin1(line));
        Scrap fromBytes(mark, mark);
        QByteArray buffer = line;
        fromBytes.decodeInPlace(std::span<char>(buffer.data(), size_t(buffer.size())));
        check(fromText.citation() == fromBytes.citation() && fromText.text() == fromBytes.text());
    }

    // Encoding: the input split at its first 0xFF byte gives a citation and a text.
    const qsizetype split = bytes.indexOf('\xFF');
    const QByteArray citation = split < 0 ? bytes : bytes.first(split);
    const QByteArray text = split < 0 ? QByteArray() : bytes.sliced(split + 1);
    checkRoundTrip(Scrap(QString::fromUtf8(citation), QString::fromUtf8(text)));
    return 0;
}
