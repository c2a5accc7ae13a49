#pragma once

#include <QByteArrayView>
#include <QString>

// How bytes from outside (a dropped or opened file, lectoria-convert's standard input) become
// text, for every reader of such bytes: the window and lectoria-convert take and refuse the same.
namespace TextEncoding {

struct Decoded {
    QString text;
    QString reason; // why the bytes are no text; null when they are
    bool ok() const { return reason.isNull(); }
};

// Reads bytes by their real encoding: UTF-8 with or without a byte order mark, and UTF-16 or
// UTF-32 (either byte order) with one; the mark itself is dropped. Anything else is refused
// with the reason: "It is not a text file." for NUL bytes in bytes without a UTF-16 or UTF-32
// mark (a program, a picture, an archive, or UTF-16 without a mark) or a NUL character after
// one, and "It is not UTF-8 text." (or UTF-16, UTF-32 for a marked text) for bytes that are no
// such text, such as Latin-1 or a text cut short inside its last character.
Decoded decode(QByteArrayView bytes);

} // namespace TextEncoding
