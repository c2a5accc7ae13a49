#include "scrapboard/Scrap.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>
#include <optional>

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
std::optional<QByteArray> decodeBase64(QByteArrayView in) {
    qsizetype fill = 0;
    while (fill < in.size() && in[in.size() - 1 - fill] == '=')
        ++fill;
    const qsizetype length = in.size() - fill;
    const qsizetype rest = length % 4;
    if (rest == 1 || fill > (4 - rest) % 4)
        return std::nullopt;

    QByteArray out;
    out.reserve(length / 4 * 3 + 2);
    quint32 bits = 0;
    int count = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int value = base64Values[static_cast<unsigned char>(in[i])];
        if (value < 0)
            return std::nullopt;
        bits = (bits << 6) | quint32(value);
        if (++count == 4) {
            out.append(char(bits >> 16));
            out.append(char(bits >> 8));
            out.append(char(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) {
        if (bits & 0xF)
            return std::nullopt;
        out.append(char(bits >> 4));
    } else if (count == 3) {
        if (bits & 0x3)
            return std::nullopt;
        out.append(char(bits >> 10));
        out.append(char(bits >> 2));
    }
    return out;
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
    QByteArray ascii;
    ascii.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (c.unicode() >= 0x80)
            return;
        ascii.append(char(c.unicode()));
    }

    const std::optional<QByteArray> inner = decodeBase64(ascii);
    if (!inner)
        return;
    const qsizetype split = inner->indexOf(nul);
    if (split < 0 || inner->indexOf(nul, split + 1) >= 0)
        return;

    // Both halves must decode before either field changes, so a bad line never leaves a
    // half-updated scrap.
    const std::optional<QByteArray> newCitation = decodeBase64(QByteArrayView(*inner).first(split));
    const std::optional<QByteArray> newText =
        decodeBase64(QByteArrayView(*inner).sliced(split + 1));
    if (!newCitation || !newText)
        return;
    citation = fromUtf8KeepingBom(*newCitation);
    text = fromUtf8KeepingBom(*newText);
}
