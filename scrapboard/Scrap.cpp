#include "scrapboard/Scrap.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>
#include <functional>
#include <span>

namespace {

constexpr char nul = '\0';

// The value of each Base64 character (RFC 4648, standard alphabet), -1 for anything else.
constexpr std::array<signed char, 256> makeBase64Values() {
    std::array<signed char, 256> values{};
    for (auto& v : values)
        v = -1;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return values;
}
constexpr auto base64Values = makeBase64Values();

// Strict Base64: only the alphabet, "=" only as fill at the end and never beyond a multiple of
// four (a fill left out, wholly or partly, is accepted), no stray character left over, and no
// bits set in the unused part of the last character. Anything else is not a scrap line: a
// lenient decoder would turn damaged lines into garbage text instead of refusing them.
// Writes the bytes to out, which may be the text itself: they are written from its start,
// always behind the characters still to be read, four characters at a time rather than one.
// Returns the decoded size, or -1 when the text is not strict Base64.
qsizetype decodeBase64(std::span<const char> text, char* const out) {
    qsizetype fill = 0;
    const auto size = qsizetype(text.size());
    while (fill < size && text[size - 1 - fill] == '=')
        ++fill;
    const qsizetype length = size - fill;
    const qsizetype rest = length % 4;
    if (rest == 1 || fill > (4 - rest) % 4)
        return -1;

    char* to = out;
    const auto* from = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const wholeEnd = from + (length - rest);
    while (from != wholeEnd) {
        const int a = base64Values[from[0]];
        const int b = base64Values[from[1]];
        const int c = base64Values[from[2]];
        const int d = base64Values[from[3]];
        if ((a | b | c | d) < 0)
            return -1;
        const quint32 bits = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        from += 4; // read before written over
        to[0] = char(bits >> 16);
        to[1] = char(bits >> 8);
        to[2] = char(bits);
        to += 3;
    }
    if (rest == 2) {
        const int a = base64Values[from[0]];
        const int b = base64Values[from[1]];
        if ((a | b) < 0 || (b & 0xF))
            return -1;
        *to++ = char(a << 2 | b >> 4);
    } else if (rest == 3) {
        const int a = base64Values[from[0]];
        const int b = base64Values[from[1]];
        const int c = base64Values[from[2]];
        if ((a | b | c) < 0 || (c & 0x3))
            return -1;
        const quint32 bits = quint32(a) << 12 | quint32(b) << 6 | quint32(c);
        *to++ = char(bits >> 10);
        *to++ = char(bits >> 2);
    }
    return to - out;
}

qsizetype decodeBase64(std::span<char> text) {
    return decodeBase64(std::span<const char>(text), text.data());
}

bool isAsciiSpace(char c) {
    // What QString::trimmed removes, as far as ASCII goes.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// UTF-8 bytes to text, keeping a leading U+FEFF: QString::fromUtf8 would drop it as a
// byte-order mark and a citation or text that starts with one would not come back unchanged.
QStringDecoder utf8Decoder() {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

// Both texts of a scrap from their UTF-8 bytes, the citation first, in one string (two empty
// texts take no memory at all); citationSize is where the text starts.
void makeTexts(QByteArrayView citationBytes, QByteArrayView textBytes, QString& texts,
               qsizetype& citationSize) {
    if (citationBytes.isEmpty() && textBytes.isEmpty()) {
        texts = QString();
        citationSize = 0;
        return;
    }
    // ASCII is one character a byte: the string is sized to it at once.
    if (isAscii(citationBytes) && isAscii(textBytes)) {
        QString made;
        made.reserve(citationBytes.size() + textBytes.size());
        made.append(QLatin1StringView(citationBytes));
        made.append(QLatin1StringView(textBytes));
        texts = std::move(made);
        citationSize = citationBytes.size();
        return;
    }
    // Beyond ASCII the decoder says how much room the bytes may take, which is more than they
    // take; the string is fitted afterwards unless what it keeps unused is small beside it.
    QStringDecoder decoder = utf8Decoder();
    const qsizetype room =
        decoder.requiredSpace(citationBytes.size()) + decoder.requiredSpace(textBytes.size());
    QString made(room, Qt::Uninitialized);
    QChar* const start = made.data();
    QChar* const citationEnd = decoder.appendToBuffer(start, citationBytes);
    decoder.resetState();
    QChar* const end = decoder.appendToBuffer(citationEnd, textBytes);
    made.truncate(end - start);
    const qsizetype unused = room - made.size();
    constexpr qsizetype slack = 8; // below what an allocation is rounded to anyway
    if (unused > slack && unused > made.size() / 16)
        made.squeeze();
    texts = std::move(made);
    citationSize = citationEnd - start;
}

// The inner record, already decoded from the outer Base64: sets both texts when it is exactly
// two Base64 parts around one NUL. Decodes the parts where they stand; lineDone runs once the
// line is known to read exactly, before the texts are made.
Scrap::Reading decodeInner(std::span<char> inner, QString& texts, qsizetype& citationSize,
                           const std::function<void()>& lineDone = {}) {
    const QByteArrayView innerBytes(inner.data(), qsizetype(inner.size()));
    const qsizetype split = innerBytes.indexOf(nul);
    if (split < 0 || innerBytes.sliced(split + 1).indexOf(nul) >= 0)
        return Scrap::Reading::NotScrapLine;
    // Both halves must decode before either text changes, so a bad line never leaves a
    // half-updated scrap.
    const std::span<char> citationPart = inner.first(size_t(split));
    const std::span<char> textPart = inner.subspan(size_t(split) + 1);
    const qsizetype citationBytesSize = decodeBase64(citationPart);
    const qsizetype textSize = citationBytesSize < 0 ? -1 : decodeBase64(textPart);
    if (textSize < 0)
        return Scrap::Reading::NotScrapLine;
    const QByteArrayView citationBytes(citationPart.data(), citationBytesSize);
    const QByteArrayView textBytes(textPart.data(), textSize);
    // Bytes that are not UTF-8 read as replacement characters, which would be written back in
    // their place: the line must then be kept.
    const bool exact = citationBytes.isValidUtf8() && textBytes.isValidUtf8();
    if (exact && lineDone)
        lineDone();
    makeTexts(citationBytes, textBytes, texts, citationSize);
    return exact ? Scrap::Reading::Exact : Scrap::Reading::Replaced;
}

template <typename Span> Span trimAsciiSpace(Span line) {
    while (!line.empty() && isAsciiSpace(line.front()))
        line = line.subspan(1);
    while (!line.empty() && isAsciiSpace(line.back()))
        line = line.first(line.size() - 1);
    return line;
}

} // namespace

Scrap::Scrap(const QString& line) {
    decode(line);
}

Scrap::Scrap(const QString& citation, const QString& text) {
    setTexts(citation, text);
}

void Scrap::setTexts(QStringView citation, QStringView text) {
    // Built apart first: either view may point into this scrap's own string.
    QString texts;
    if (!citation.isEmpty() || !text.isEmpty()) {
        texts.reserve(citation.size() + text.size());
        texts.append(citation);
        texts.append(text);
    }
    m_texts = std::move(texts);
    m_citationSize = citation.size();
}

QString Scrap::encode() const {
    // toBase64 never wraps, so a scrap is always exactly one line.
    QByteArray inner = citation().toUtf8().toBase64();
    inner.append(nul);
    inner.append(text().toUtf8().toBase64());
    return QString::fromLatin1(inner.toBase64());
}

void Scrap::decode(const QString& line) {
    const QString trimmed = line.trimmed();
    for (const QChar c : trimmed)
        if (c.unicode() >= 0x80)
            return;
    QByteArray bytes = trimmed.toLatin1();
    decodeInPlace(std::span<char>(bytes.data(), size_t(bytes.size())));
}

void Scrap::decodeInPlace(std::span<char> line) {
    line = trimAsciiSpace(line);
    // Every layer is decoded where it stands, so a scrap of hundreds of megabytes needs no
    // memory beyond its line and its two texts.
    const qsizetype innerSize = decodeBase64(line);
    if (innerSize < 0)
        return;
    decodeInner(line.first(size_t(innerSize)), m_texts, m_citationSize);
}

Scrap::Reading Scrap::decodeBytes(QByteArrayView bytes, QByteArray& scratch,
                                  const std::function<void()>& lineDone) {
    const auto line = trimAsciiSpace(std::span<const char>(bytes.data(), size_t(bytes.size())));
    // Every four characters make at most three bytes.
    const qsizetype room = (qsizetype(line.size()) / 4 + 1) * 3;
    if (scratch.size() < room)
        scratch.resize(room);
    const qsizetype innerSize = decodeBase64(line, scratch.data());
    if (innerSize < 0)
        return Reading::NotScrapLine;
    return decodeInner(std::span<char>(scratch.data(), size_t(innerSize)), m_texts, m_citationSize,
                       lineDone);
}

void Scrap::setCitation(QStringView value) {
    setTexts(value, text());
    m_keptLine = -1;
}

void Scrap::setText(QStringView value) {
    setTexts(citation(), value);
    m_keptLine = -1;
}
