#include "conversion/TextEncoding.h"

#include <QStringDecoder>

namespace TextEncoding {

namespace {
Decoded refused(const char* reason) {
    return Decoded{QString(), QString::fromLatin1(reason)};
}

struct Form {
    qsizetype unit; // bytes in one code unit
    const char* notIt;
};

Form formOf(QStringConverter::Encoding encoding) {
    switch (encoding) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return {2, "It is not UTF-16 text."};
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return {4, "It is not UTF-32 text."};
    default:
        return {1, "It is not UTF-8 text."};
    }
}
} // namespace

Decoded decode(QByteArrayView bytes) {
    // Only a mark tells UTF-16 and UTF-32 apart from other bytes; without one, UTF-8 is assumed.
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    const QStringConverter::Encoding encoding = marked.value_or(QStringConverter::Utf8);
    const Form form = formOf(encoding);
    const bool wide = form.unit > 1;
    if (!wide && bytes.contains('\0'))
        return refused("It is not a text file.");
    // The decoder would end a wide text cut short inside its last code unit with a replacement
    // character, without an error: the length tells it, since the mark is whole units too.
    if (bytes.size() % form.unit != 0)
        return refused(form.notIt);
    // The decoder drops a byte order mark at the start. Stateless, it takes a UTF-8 sequence cut
    // short at the end for the error it is, instead of keeping it for more bytes that never come;
    // and since it lets a lone surrogate through, a wide text is checked for one as well.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    Decoded decoded;
    decoded.text = decoder.decode(bytes);
    if (decoder.hasError() || (wide && !decoded.text.isValidUtf16()))
        return refused(form.notIt);
    if (wide && decoded.text.contains(QChar(u'\0')))
        return refused("It is not a text file.");
    return decoded;
}

} // namespace TextEncoding
