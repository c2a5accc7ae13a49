#include "conversion/InputText.h"

#include "conversion/CharScan.h"

#include <string>

namespace InputText {

namespace {
constexpr char16_t byteOrderMark = 0xFEFF;
constexpr char16_t noBreakSpace = 0x00A0;
constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t paragraphSeparator = 0x2029;
// A text document's marks around a frame; its raw text holds them, its plain text turns them
// into line ends.
constexpr char16_t frameStart = 0xFDD0;
constexpr char16_t frameEnd = 0xFDD1;

bool changes(char16_t c) {
    return c == u'\r' || c == noBreakSpace || c == lineSeparator || c == paragraphSeparator ||
           c == frameStart || c == frameEnd;
}

// The first character at or after from that the reading changes; size when there is none.
// Scripture is nearly all ASCII, which is passed over eight characters at a time.
qsizetype nextChange(const char16_t* text, qsizetype from, qsizetype size) {
    for (qsizetype i = from;; ++i) {
        i = CharScan::findInRange(text, i, size, u'\r', u'\r', true);
        if (i == size || changes(text[i]))
            return i;
    }
}
} // namespace

QString asAreaGivesIt(QString text) {
    const qsizetype skip = !text.isEmpty() && text.front() == QChar(byteOrderMark) ? 1 : 0;
    const auto* codes = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype from = nextChange(codes, skip, size);
    if (from == size) {
        if (skip)
            text.remove(0, skip);
        return text;
    }

    // The result is never longer than the text, so it is written over the text from the front.
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype to = 0;
    qsizetype at = skip;
    while (at < size) {
        if (to != at)
            std::char_traits<char16_t>::move(out + to, out + at, size_t(from - at));
        to += from - at;
        at = from;
        if (at == size)
            break;
        const char16_t c = out[at++];
        if (c == noBreakSpace) {
            out[to++] = u' ';
        } else {
            // A CR LF pair is one line end, as the area takes it in.
            if (c == u'\r' && at < size && out[at] == u'\n')
                ++at;
            out[to++] = u'\n';
        }
        from = nextChange(out, at, size);
    }
    text.truncate(to);
    return text;
}

} // namespace InputText
