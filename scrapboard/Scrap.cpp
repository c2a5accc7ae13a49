#include "scrapboard/Scrap.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>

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
bool decodeBase64(QByteArrayView in, QByteArray& out) {
    qsizetype fill = 0;
    while (fill < in.size() && in[in.size() - 1 - fill] == '=')
        ++fill;
    const qsizetype length = in.size() - fill;
    const qsizetype rest = length % 4;
    if (rest == 1 || fill > (4 - rest) % 4)
        return false;

    // Written through a pointer into a buffer of the final size: a scrap may be hundreds of
    // megabytes, and appending byte by byte costs a check per byte.
    const qsizetype size = length / 4 * 3 + (rest ? rest - 1 : 0);
    if (out.capacity() < size)
        out = QByteArray(size, Qt::Uninitialized);
    else
        out.resize(size);
    char* to = out.data();
    const auto* from = reinterpret_cast<const unsigned char*>(in.data());
    const unsigned char* const wholeEnd = from + (length - rest);
    while (from != wholeEnd) {
        const int a = base64Values[from[0]];
        const int b = base64Values[from[1]];
        const int c = base64Values[from[2]];
        const int d = base64Values[from[3]];
        if ((a | b | c | d) < 0)
            return false;
        const quint32 bits = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        to[0] = char(bits >> 16);
        to[1] = char(bits >> 8);
        to[2] = char(bits);
        from += 4;
        to += 3;
    }
    if (rest == 2) {
        const int a = base64Values[from[0]];
        const int b = base64Values[from[1]];
        if ((a | b) < 0 || (b & 0xF))
            return false;
        to[0] = char(a << 2 | b >> 4);
    } else if (rest == 3) {
        const int a = base64Values[from[0]];
        const int b = base64Values[from[1]];
        const int c = base64Values[from[2]];
        if ((a | b | c) < 0 || (c & 0x3))
            return false;
        const quint32 bits = quint32(a) << 12 | quint32(b) << 6 | quint32(c);
        to[0] = char(bits >> 10);
        to[1] = char(bits >> 2);
    }
    return true;
}

// Buffers for the decoded layers, kept from one scrap line to the next: loading a board decodes
// thousands of lines, and three allocations fewer per line is a good part of the time. A buffer
// that grew for a huge scrap is let go, so it does not stay taken for the rest of the run.
struct Scratch {
    QByteArray inner;
    QByteArray citation;
    QByteArray text;

    static void release(QByteArray& buffer) {
        if (buffer.capacity() > (1 << 20))
            buffer = QByteArray();
    }
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

bool isAsciiSpace(char c) {
    // What QString::trimmed removes, as far as ASCII goes.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// UTF-8 bytes to text, keeping a leading U+FEFF: QString::fromUtf8 would drop it as a
// byte-order mark and a citation or text that starts with one would not come back unchanged.
QString fromUtf8KeepingBom(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

Scrap::Scrap(const QString& line) {
    decode(line);
}

Scrap::Scrap(const QString& citation, const QString& text) : text(text), citation(citation) {}

QString Scrap::encode() const {
    // toBase64 never wraps, so a scrap is always exactly one line.
    QByteArray inner = citation.toUtf8().toBase64();
    inner.append(nul);
    inner.append(text.toUtf8().toBase64());
    return QString::fromLatin1(inner.toBase64());
}

void Scrap::decode(const QString& line) {
    const QString trimmed = line.trimmed();
    for (const QChar c : trimmed)
        if (c.unicode() >= 0x80)
            return;
    decodeBytes(trimmed.toLatin1());
}

void Scrap::decodeBytes(QByteArrayView line) {
    while (!line.isEmpty() && isAsciiSpace(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isAsciiSpace(line.back()))
        line.chop(1);

    Scratch& buffers = scratch();
    const bool wellFormed = [&] {
        if (!decodeBase64(line, buffers.inner))
            return false;
        const QByteArrayView inner(buffers.inner);
        const qsizetype split = inner.indexOf(nul);
        if (split < 0 || inner.sliced(split + 1).indexOf(nul) >= 0)
            return false;
        // Both halves must decode before either field changes, so a bad line never leaves a
        // half-updated scrap.
        return decodeBase64(inner.first(split), buffers.citation) &&
               decodeBase64(inner.sliced(split + 1), buffers.text);
    }();
    // Each buffer goes as soon as it has served, so a huge scrap needs little more than its
    // line and its text at any one time.
    Scratch::release(buffers.inner);
    if (wellFormed) {
        citation = fromUtf8KeepingBom(buffers.citation);
        Scratch::release(buffers.citation);
        text = fromUtf8KeepingBom(buffers.text);
    }
    Scratch::release(buffers.citation);
    Scratch::release(buffers.text);
}
