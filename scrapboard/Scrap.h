#pragma once

#include <QString>
#include <span>

// One passage of scripture and its citation. In a scraps file a scrap is one line:
// Base64( Base64(UTF-8 citation) + NUL + Base64(UTF-8 text) ), never wrapped.
class Scrap {
public:
    QString text;
    QString citation;

    // Decodes one line of a scraps file; a line that is not a well-formed scrap line leaves
    // both fields empty.
    explicit Scrap(const QString& line);
    Scrap(const QString& citation, const QString& text);

    // The scrap line, without a line end.
    QString encode() const;

    // Sets both fields from a scrap line, or leaves both as they were when the line is not
    // well formed: not strict Base64 (outside or inside), or not exactly one NUL inside.
    void decode(const QString& line);
    // The same for a line given as the bytes of a scraps file, as the document reads it: the
    // line is decoded where it stands, and what the buffer holds afterwards is of no use. A
    // line with any byte beyond ASCII (other than ASCII white space around it) is not of the
    // form.
    void decodeInPlace(std::span<char> line);
};
