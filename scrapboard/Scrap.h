#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>

// One passage of scripture and its citation. In a scraps file a scrap is one line:
// Base64( Base64(UTF-8 citation) + NUL + Base64(UTF-8 text) ), never wrapped.
//
// A scrap is small (two texts and a number) and kept by value: a board of a million scraps
// holds a million of them. A scrap read from a line that is not a scrap line shows as an empty
// scrap, and keeps a reference to the line's bytes, which its document holds, so that the line is
// written back unchanged; so does a scrap line whose texts are not all UTF-8. Any edit through
// setCitation or setText drops that reference.
class Scrap {
public:
    QString text;
    QString citation;

    Scrap() = default;
    // Decodes one line of a scraps file; a line that is not a well-formed scrap line leaves
    // both fields empty.
    explicit Scrap(const QString& line);
    Scrap(const QString& citation, const QString& text);

    // The scrap line, without a line end.
    QString encode() const;

    // Sets both fields from a scrap line, or leaves both as they were when the line is not
    // well formed: not strict Base64 (outside or inside), or not exactly one NUL inside.
    void decode(const QString& line);
    // The same for a line given as the bytes of a scraps file: the line is decoded where it
    // stands, and what the buffer holds afterwards is of no use. A line with any byte beyond
    // ASCII (other than ASCII white space around it) is not of the form.
    void decodeInPlace(std::span<char> line);
    // How a line read: not as a scrap line (the fields are as they were); as a scrap line whose
    // texts are exactly its bytes; or as one whose texts are not all UTF-8 and read with
    // replacement characters, so that only the line itself says what it held.
    enum class Reading { NotScrapLine, Exact, Replaced };
    // The same again, leaving the line's bytes as they are: the decoding is done in scratch,
    // which is kept for the next line. Once the line is known to read exactly, and before the
    // texts are made, lineDone runs: the caller may free the line then, so a scrap of hundreds of
    // megabytes is never held as its line and its texts at once.
    Reading decodeBytes(QByteArrayView line, QByteArray& scratch,
                        const std::function<void()>& lineDone = {});

    // Edits: each drops the kept line, since the scrap now says something of its own.
    void setCitation(const QString& value);
    void setText(const QString& value);

    // Where the document keeps the bytes of the file line this scrap stands for, when the scrap
    // does not say all that line held; -1 when there is none. The document sets it when it reads
    // its file; a handle is good only within the document that gave it.
    qint64 keptLine() const { return m_keptLine; }
    void setKeptLine(qint64 handle) { m_keptLine = handle; }

private:
    qint64 m_keptLine = -1;
};
Q_DECLARE_TYPEINFO(Scrap, Q_RELOCATABLE_TYPE);
