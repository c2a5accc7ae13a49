#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <span>

// One passage of scripture and its citation. In a scraps file a scrap is one line:
// Base64( Base64(UTF-8 citation) + NUL + Base64(UTF-8 text) ), never wrapped.
//
// A scrap is small (one string and two numbers) and kept by value: a board of a million scraps
// holds a million of them, so both texts share one string, the citation first, and a scrap of
// two texts costs one block of memory, not two. A scrap read from a line that is not a scrap line
// shows as an empty scrap, and keeps a reference to the line's bytes, which its document holds, so
// that the line is written back unchanged; so does a scrap line whose texts are not all UTF-8. Any
// edit through setCitation or setText drops that reference.
class Scrap {
public:
    Scrap() = default;
    // Decodes one line of a scraps file; a line that is not a well-formed scrap line leaves
    // both texts empty.
    explicit Scrap(const QString& line);
    Scrap(const QString& citation, const QString& text);

    // The passage of scripture and its citation, good until the scrap changes or goes.
    QStringView text() const { return QStringView(m_texts).sliced(m_citationSize); }
    QStringView citation() const { return QStringView(m_texts).first(m_citationSize); }
    // The string that holds both texts, the citation first: shared rather than copied where a
    // long text must outlive a change to the scrap.
    const QString& texts() const { return m_texts; }

    // The scrap line, without a line end.
    QString encode() const;

    // Sets both texts from a scrap line, or leaves both as they were when the line is not
    // well formed: not strict Base64 (outside or inside), or not exactly one NUL inside.
    void decode(const QString& line);
    // The same for a line given as the bytes of a scraps file: the line is decoded where it
    // stands, and what the buffer holds afterwards is of no use. A line with any byte beyond
    // ASCII (other than ASCII white space around it) is not of the form.
    void decodeInPlace(std::span<char> line);
    // How a line read: not as a scrap line (the texts are as they were); as a scrap line whose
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
    void setCitation(QStringView value);
    void setText(QStringView value);

    // Where the document keeps the bytes of the file line this scrap stands for, when the scrap
    // does not say all that line held; -1 when there is none. The document sets it when it reads
    // its file; a handle is good only within the document that gave it.
    qint64 keptLine() const { return m_keptLine; }
    void setKeptLine(qint64 handle) { m_keptLine = handle; }

private:
    void setTexts(QStringView citation, QStringView text);

    QString m_texts; // the citation, then the text
    qsizetype m_citationSize = 0;
    qint64 m_keptLine = -1;
};
Q_DECLARE_TYPEINFO(Scrap, Q_RELOCATABLE_TYPE);
