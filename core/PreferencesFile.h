#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>

// One group of a settings file in the INI format that QSettings reads and writes: the group's
// pairs as texts, and the rest of the file as it was, so that a save rewrites the group only.
// The file is read in one pass, each line once.
namespace PreferencesFile {

using Table = QMap<QString, QString>;

struct Contents {
    Table values; // the group's pairs, name to text
    // Pairs whose text the group's own writing would spell differently (a list, a typed value,
    // another escaping): name to the text as read and the line as it stood, so that a save
    // writes such a pair back as it was while its text is unchanged.
    QHash<QString, QPair<QString, QByteArray>> keptLines;
    QByteArray rest;        // the file without the group's lines
    qsizetype groupAt = -1; // where in rest the group stood; -1 when it was not there
};

// Reads the group named group from data. False, with reason set, when the file does not read
// cleanly: bytes that are not UTF-8, a line that is neither a pair, a group name nor a comment,
// or a group name without its closing bracket. A later save would otherwise drop or garble
// what the user wrote.
bool parse(const QByteArray& data, const QString& group, Contents& contents, QString& reason);

// The whole file with the group holding exactly values, everything else as it was read.
QByteArray compose(const Contents& contents, const QString& group, const Table& values);

// A name and a text as QSettings writes them in a file.
QByteArray escapedName(const QString& name);
QByteArray escapedText(const QString& text);

} // namespace PreferencesFile
