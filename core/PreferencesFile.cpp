/*
 * Lifts one group out of a QSettings INI file and puts it back without touching the rest. parse()
 * refuses bytes that are not UTF-8 and walks the file in logical lines as QSettings splits it. It
 * fills Contents with the group's pairs as texts, the rest of the file with the group cut out,
 * where the group stood, and the line of any pair whose fresh escaping would differ. compose()
 * rebuilds a file from those Contents and a table, reusing each kept line whose value is
 * unchanged. The escaped and unescaped functions are the two directions of QSettings' encoding of
 * names and values.
 */
#include "core/PreferencesFile.h"

#include <QList>
#include <QStringDecoder>

namespace PreferencesFile {

namespace {

// Bit flags combined by traits(): space marks white space skipped before a line, special marks a
// byte nextLine() must stop at and look at; line breaks are both.
constexpr char space = 1;
constexpr char special = 2;

char traits(char c) {
    switch (c) {
    case '\t':
    case ' ':
        return space;
    case '\n':
    case '\r':
        return space | special;
    case '"':
    case ';':
    case '=':
    case '\\':
        return special;
    default:
        return 0;
    }
}

// One logical line, as QSettings splits a file: a quoted text and a backslash may carry it over
// a line break, a semicolon outside quotes ends it, and a line that starts with one is a comment
// and skipped. Leading white space is skipped. equals is the first '=' outside quotes, or -1.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
    bool openQuote = false; // a quote still open at the end of the file
};

// Scans one logical line from pos, leaves pos on whatever ended it (a break, a semicolon or the
// end of data) and fills line. It returns false only when nothing but white space and comments
// remained. Example: for "a=1;x\nb=2" the first call gives start 0, length 3, equals 1 and pos 3.
// The next call then finds the ';' at its start, skips ";x" as a comment and gives "b=2".
bool nextLine(const QByteArray& data, qsizetype& pos, Line& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < size && (traits(data[start]) & space))
        ++start;
    qsizetype i = start;
    while (i < size) {
        char c = data[i];
        // Ordinary bytes are stepped over in this inner loop; only a special byte needs the checks
        // below.
        while (!(traits(c) & special)) {
            if (++i == size)
                goto done;
            c = data[i];
        }
        ++i;
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (c == '\\') {
            // A backslash takes the next byte with it, so an escaped quote, semicolon or break
            // does not act. A "\r\n" or "\n\r" pair after it is taken whole, which joins the
            // physical lines.
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // A semicolon at the very start makes the rest of that physical line a comment: it and
            // the white space after it are skipped, and the line starts again past them.
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && (traits(data[i]) & space))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    line.openQuote = inQuotes;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

// UTF-8 as text, a leading byte order mark included: it is part of the value, not a mark.
QString utf8Text(QByteArrayView bytes) {
    if (bytes.startsWith("\xef\xbb\xbf")) {
        // ConvertInitialBom turns the leading mark into U+FEFF at the start of the text instead of
        // removing it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Returns -1 for anything not a hex digit, so callers can test a character and read its digit with
// one call.
int hexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes the escaping of a name as escapedName writes it: a backslash reads as '/', "%XX" as one
// character from two hex digits, and "%UXXXX" as one from four. Example: "a%20b\c" gives "a b/c".
QString unescapedName(QByteArrayView bytes) {
    const QString text = utf8Text(bytes);
    QString name;
    name.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c == '\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c != '%' || i == text.size() - 1) {
            name += QChar(c);
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (text[first] == u'U') {
            ++first;
            digits = 4;
        }
        // When the digits would run past the end or one is not hex, as in "%4", the '%' is kept as
        // it is and the scan goes on at the next character, so "%4" stays "%4".
        bool ok = first + digits <= text.size();
        uint value = 0;
        for (int d = 0; ok && d < digits; ++d) {
            const int h = hexValue(text[first + d].unicode());
            ok = h >= 0;
            value = value * 16 + uint(h);
        }
        if (!ok) {
            name += u'%';
            ++i;
            continue;
        }
        name += QChar(char16_t(value));
        i = first + digits;
    }
    return name;
}

// The text of a value as QSettings reads it into a string: quotes and escapes undone; a list
// (commas outside quotes) reads as its one item, or as nothing when it has more; "@@" stands for
// "@"; the inside of "@ByteArray(...)" and "@String(...)" is the text.
QString unescapedText(QByteArrayView bytes) {
    QString result;
    QStringList items;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // Escaped characters and quoted items survive the trimming. Example: plain "a  " reads "a",
    // while "a\t" keeps its tab because the escape moved keep past it.
    qsizetype keep = 0; // trailing spaces after this are dropped unless quoted
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    auto skipSpaces = [&] {
        while (i < size && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        keep = result.size();
    };
    // Does nothing once any quote appeared in the item, so "\"a \"" keeps its space.
    auto chop = [&] {
        if (quoted)
            return;
        qsizetype end = result.size();
        while (end > keep && (result[end - 1] == u' ' || result[end - 1] == u'\t'))
            --end;
        result.truncate(end);
    };
    skipSpaces();
    while (i < size) {
        const char c = bytes[i];
        if (c == '\\') {
            ++i;
            if (i >= size)
                break;
            const char e = bytes[i++];
            switch (e) {
            case 'a':
                result += u'\a';
                break;
            case 'b':
                result += u'\b';
                break;
            case 'f':
                result += u'\f';
                break;
            case 'n':
                result += u'\n';
                break;
            case 'r':
                result += u'\r';
                break;
            case 't':
                result += u'\t';
                break;
            case 'v':
                result += u'\v';
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                result += QLatin1Char(e);
                break;
            // \x reads every hex digit that follows and keeps only the low 16 bits. This is why
            // escapedText escapes a hex digit that follows a \x or \0 escape.
            case 'x': {
                uint value = 0;
                while (i < size && hexValue(char16_t(uchar(bytes[i]))) >= 0)
                    value = (value * 16 + uint(hexValue(char16_t(uchar(bytes[i++]))))) & 0xFFFF;
                result += QChar(char16_t(value));
                break;
            }
            // A backslash before a line break joins the physical lines; the break and its partner
            // in a "\r\n" or "\n\r" pair vanish.
            case '\n':
            case '\r':
                if (i < size && (bytes[i] == '\n' || bytes[i] == '\r') && bytes[i] != e)
                    ++i;
                break;
            default:
                if (e >= '0' && e <= '7') {
                    uint value = uint(e - '0');
                    while (i < size && bytes[i] >= '0' && bytes[i] <= '7')
                        value = (value * 8 + uint(bytes[i++] - '0')) & 0xFFFF;
                    result += QChar(char16_t(value));
                }
                break; // any other escaped character is dropped
            }
            keep = result.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            chop();
            isList = true;
            items.append(result);
            result.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            // A run of ordinary bytes is decoded as UTF-8 in one piece, so a multi-byte character
            // is never split.
            qsizetype j = i + 1;
            while (j < size && bytes[j] != '\\' && bytes[j] != '"' && (bytes[j] != ',' || inQuotes))
                ++j;
            result += utf8Text(bytes.sliced(i, j - i));
            i = j;
        }
    }
    chop();
    if (isList) {
        items.append(result);
        return items.size() == 1 ? items.first() : QString();
    }
    // These typed forms are recognised only after quotes and escapes are undone. Example: "@@x"
    // reads "@x", and "@String(x)" reads "x".
    if (result.startsWith(QLatin1String("@@")))
        return result.mid(1);
    for (QLatin1String wrapper : {QLatin1String("@ByteArray("), QLatin1String("@String(")})
        if (result.startsWith(wrapper) && result.endsWith(u')'))
            return result.mid(wrapper.size(), result.size() - wrapper.size() - 1);
    if (result == QLatin1String("@Invalid()"))
        return QString();
    return result;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(QByteArrayView data) {
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const auto* end = p + data.size();
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        uint lowest = 0;
        uint code = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            lowest = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            lowest = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            lowest = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and all its continuation bytes must lie before end. Example: a lone 0xC3
        // at the end leaves end - p at 1, equal to more, and fails.
        if (end - p <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        // Example: 0xC0 0x80 decodes to 0, below the two-byte lowest of 0x80, so an overlong form
        // is refused; ED A0 80 decodes to U+D800, a surrogate, and is refused too.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

// The characters escapedName writes unchanged; every other character of a name is escaped.
bool isNameByte(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// A name written as itself: no escape to undo.
bool isPlainName(QByteArrayView bytes) {
    for (char c : bytes)
        if (!isNameByte(char16_t(uchar(c))))
            return false;
    return true;
}

// A text written as itself, with nothing to quote or escape, and nothing that reads as a typed
// value. Almost every value is one, and takes no further work to read or write.
bool isPlainText(QByteArrayView bytes) {
    // Refuses a leading '@' (a typed value) and a space at either end (trimmed on reading). It
    // also refuses control bytes and the characters that quote, escape, split a list or end a line
    // or pair. Bytes above 0x7F pass, so UTF-8 text counts as plain.
    if (bytes.isEmpty())
        return true;
    if (bytes.front() == '@' || bytes.front() == ' ' || bytes.back() == ' ')
        return false;
    for (char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\' || c == ',' || c == ';' || c == '=')
            return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView bytes) {
    return bytes.trimmed();
}

} // namespace

// Escapes a name the way unescapedName undoes: '/' becomes a backslash, name bytes stay, other
// characters up to U+00FF become %XX and the rest %UXXXX, in upper-case hex. Example: "a b/é"
// gives "a%20b\%E9".
QByteArray escapedName(const QString& name) {
    bool plain = true;
    for (QChar c : name)
        plain = plain && isNameByte(c.unicode());
    // toLatin1 is exact here, since every name byte is ASCII.
    if (plain)
        return name.toLatin1();
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(name.size());
    for (QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c / 16];
            out += hex[c % 16];
        } else {
            out += "%U";
            out += hex[(c >> 12) & 15];
            out += hex[(c >> 8) & 15];
            out += hex[(c >> 4) & 15];
            out += hex[c & 15];
        }
    }
    return out;
}

QByteArray escapedText(const QString& value) {
    // A text that starts with '@' would read as a typed value: QSettings doubles the '@'.
    {
        const QByteArray utf8 = value.toUtf8();
        // The common case: UTF-8 that needs nothing is returned as it is; anything else is rebuilt
        // character by character below.
        if (isPlainText(utf8))
            return utf8;
    }
    const QString text = value.startsWith(u'@') ? QStringLiteral("@") + value : value;
    QByteArray out;
    out.reserve(text.size());
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    QString plain; // a run of characters written as UTF-8
    auto flush = [&] {
        if (!plain.isEmpty())
            out += plain.toUtf8();
        plain.clear();
    };
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // Any of these anywhere makes the whole value quoted, as they would otherwise end the line
        // or split the value into list items.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // After \0 or \x, a plainly written hex digit would be read into that escape, so it gets
        // its own \x escape, and so on while hex digits follow. Example: NUL then 'a' is written
        // \0\x61.
        if (escapeNextIfHex && hexValue(c) >= 0) {
            flush();
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escapeNextIfHex = false;
        const char* named = nullptr;
        switch (c) {
        case '\0':
            named = "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            named = "\\a";
            break;
        case '\b':
            named = "\\b";
            break;
        case '\f':
            named = "\\f";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\r':
            named = "\\r";
            break;
        case '\t':
            named = "\\t";
            break;
        case '\v':
            named = "\\v";
            break;
        case '"':
            named = "\\\"";
            break;
        case '\\':
            named = "\\\\";
            break;
        default:
            break;
        }
        if (named) {
            flush();
            out += named;
        } else if (c <= 0x1F) {
            flush();
            out += "\\x" + QByteArray::number(uint(c), 16);
            escapeNextIfHex = true;
        } else {
            plain += qc;
        }
    }
    flush();
    // A space at either end needs quotes, since unescapedText drops unquoted spaces at the ends.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

// Lifts one group out of a whole file. values receives every pair of the group as text, and
// keptLines the written form of each pair that fresh escaping would not reproduce. rest receives
// the file with the group's lines cut out, and groupAt the offset in rest where the first of them
// stood. On false, reason tells why, and contents holds only what was read before the failure.
bool parse(const QByteArray& data, const QString& group, Contents& contents, QString& reason) {
    contents = Contents();
    // QSettings reads bytes that are not UTF-8 as replacement characters, and a save would then
    // keep those in place of what the user wrote.
    if (!isUtf8(data)) {
        reason = QStringLiteral("The file holds bytes that are not UTF-8 text.");
        return false;
    }
    // Where the group's lines are, to cut them out of the rest.
    QList<QPair<qsizetype, qsizetype>> cuts;
    bool inGroup = false;
    // A byte order mark is stepped over: it stays in rest and is not read as part of the first
    // line.
    qsizetype pos = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    Line line;
    auto lineEnd = [&](qsizetype end) {
        // The group's last line takes its line break with it.
        if (end < data.size() && data[end] == '\r')
            ++end;
        if (end < data.size() && data[end] == '\n')
            ++end;
        return end;
    };
    while (nextLine(data, pos, line)) {
        const QByteArrayView text(data.constData() + line.start, line.length);
        if (line.openQuote) {
            // It takes in everything after it, a group written after it included.
            reason = QStringLiteral("A quoted text has no closing quote.");
            return false;
        }
        // A group header: its name is compared after undoing escapes. "general" in any case stands
        // for the unnamed group, and "%general" for the literal name "general".
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            if (close == -1) {
                reason = QStringLiteral("A group name has no closing bracket.");
                return false;
            }
            const QByteArrayView raw = trimmed(text.sliced(1, close - 1));
            QString name;
            if (raw.compare("general", Qt::CaseInsensitive) == 0)
                name.clear();
            else if (raw.compare("%general", Qt::CaseInsensitive) == 0)
                name = QString::fromUtf8(raw.sliced(1));
            else
                name = unescapedName(raw);
            inGroup = name == group;
            // Each header of the chosen group opens a cut of its own, and the pairs under all of
            // them go into the same contents.
            if (inGroup)
                cuts.append({line.start, lineEnd(line.start + line.length)});
            continue;
        }
        if (line.equals == -1) {
            const qsizetype lineNumber =
                QByteArrayView(data.constData(), line.start).count('\n') + 1;
            reason =
                QStringLiteral("Line %1 is neither a setting nor a group name.").arg(lineNumber);
            return false;
        }
        if (!inGroup)
            continue;
        const QByteArrayView rawName =
            trimmed(QByteArrayView(data.constData() + line.start, line.equals - line.start));
        const QByteArrayView rawValue = trimmed(QByteArrayView(
            data.constData() + line.equals + 1, line.start + line.length - line.equals - 1));
        // The fast path takes a plain name and value with no space around the '='. Example:
        // "width=640" is stored at once. "width = 640" goes the slow way, and since fresh escaping
        // gives "width=640", its own line is kept.
        if (isPlainName(rawName) && isPlainText(rawValue) &&
            line.equals - line.start == rawName.size() &&
            line.start + line.length - line.equals - 1 == rawValue.size()) {
            // Written just as the group's own writing would: nothing to undo or keep.
            const QString name = QString::fromLatin1(rawName);
            // QSettings writes names in order: the hint makes each insertion take constant time.
            contents.values.insert(contents.values.cend(), name, utf8Text(rawValue));
            // Dropping an earlier kept line of the same name makes the later, plainly written pair
            // the one compose writes.
            contents.keptLines.remove(name);
        } else {
            const QString name = unescapedName(rawName);
            const QString value = unescapedText(rawValue);
            contents.values.insert(name, value);
            // This is what compose would write for the pair. A pair written otherwise keeps its
            // own line, so an unchanged value is saved byte for byte.
            const QByteArray asWritten = escapedName(name) + '=' + escapedText(value);
            if (text != QByteArrayView(asWritten))
                contents.keptLines.insert(name, {value, text.toByteArray()});
            else
                contents.keptLines.remove(name);
        }
        // The current cut reaches to the end of the last pair read. Comment lines between the
        // group's pairs go with it, while those after its last pair stay in rest.
        cuts.last().second = lineEnd(line.start + line.length);
    }
    // rest is the file with every cut removed, and groupAt is where the first cut began. Example:
    // cuts at 10..30 and 50..60 in 80 bytes leave rest as 0..10, 30..50 and 60..80, with groupAt
    // 10.
    qsizetype from = 0;
    for (const auto& [start, end] : cuts) {
        contents.rest.append(data.constData() + from, start - from);
        if (contents.groupAt == -1)
            contents.groupAt = contents.rest.size();
        from = end;
    }
    contents.rest.append(data.constData() + from, data.size() - from);
    return true;
}

namespace {
// The ASCII characters appendEscaped may copy into a value unchanged: printable ones, none of them
// a character that isPlainText refuses.
bool isPlainTextChar(char16_t c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != ',' && c != ';' && c != '=';
}

// Appends a name or text escaped; one of plain ASCII characters is copied as it is, without
// making a text of it first.
void appendEscaped(QByteArray& out, const QString& text, QByteArray (*escape)(const QString&),
                   bool (*plain)(char16_t)) {
    const qsizetype size = text.size();
    // A leading '@' or a space at either end sends even ASCII text through escape; otherwise only
    // a character outside plain does.
    bool asItIs =
        !(size > 0 && (text.front() == u'@' || text.front() == u' ' || text.back() == u' '));
    for (qsizetype i = 0; asItIs && i < size; ++i)
        asItIs = plain(text[i].unicode());
    if (!asItIs) {
        out += escape(text);
        return;
    }
    // Copies each UTF-16 unit as one byte straight into out, which is exact because plain admits
    // only ASCII.
    const qsizetype at = out.size();
    out.resize(at + size);
    char* to = out.data() + at;
    for (qsizetype i = 0; i < size; ++i)
        to[i] = char(text[i].unicode());
}
} // namespace

// Writes rest up to groupAt, the group's header, and one line per pair in the table's order, then
// the rest after groupAt. A group that was not in the file goes at the end after a blank line, or
// stands alone when rest is empty.
QByteArray compose(const Contents& contents, const QString& group, const Table& values) {
    // Room for everything at once: a file of a million pairs is not copied again and again.
    qsizetype estimate = contents.rest.size() + group.size() + 8;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        estimate += it.key().size() + it.value().size() + 2;
    QByteArray out;
    // One eighth more leaves room for what escaping adds.
    out.reserve(estimate + estimate / 8);
    if (contents.groupAt >= 0) {
        out.append(contents.rest.constData(), contents.groupAt);
    } else if (!contents.rest.isEmpty()) {
        out += contents.rest;
        if (!out.endsWith('\n'))
            out += '\n';
        out += '\n';
    }
    out += '[';
    out += escapedName(group);
    out += "]\n";
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const auto kept = contents.keptLines.constFind(it.key());
        // A kept line is reused only while its value is unchanged; a changed value or a new name
        // is written afresh.
        if (kept != contents.keptLines.constEnd() && kept->first == it.value()) {
            out += kept->second;
        } else {
            appendEscaped(out, it.key(), escapedName, isNameByte);
            out += '=';
            appendEscaped(out, it.value(), escapedText, isPlainTextChar);
        }
        out += '\n';
    }
    if (contents.groupAt >= 0)
        out.append(contents.rest.constData() + contents.groupAt,
                   contents.rest.size() - contents.groupAt);
    return out;
}

} // namespace PreferencesFile
