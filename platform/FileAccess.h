#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

class QFile;
class QFileDevice;

// Reading files that come from outside the program, and why file operations fail. QtCore only:
// the document code uses it as well as the windows.
namespace FileAccess {

// What a reader of an outside file reads from: the file itself (Reader), or what a test puts in
// its place (Seams::setSourceFactory).
class Source {
public:
    virtual ~Source() = default;
    // False, with errorString() set, when there is nothing to read.
    virtual bool open() = 0;
    // The size the file reports, in bytes.
    virtual qint64 size() const = 0;
    // Up to maxSize bytes: how many were read, 0 at the end, or -1 with errorString() set.
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    virtual QString errorString() const = 0;
};
// The source of the file at path, not yet opened.
using SourceFactory = std::function<std::unique_ptr<Source>(const QString& path)>;

// A file opened for reading only when the path names a regular file (through symbolic links).
// A folder, FIFO, device or socket is refused before anything is opened, and opening never
// waits: a FIFO whose other end nobody holds must not stop the program, and a device such as
// /dev/zero never ends.
class Reader : public Source {
public:
    explicit Reader(const QString& path);
    ~Reader() override;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False, with errorString() set, when the path names no regular file or it can't be opened.
    bool open() override;
    // The file's size in bytes when it was opened.
    qint64 size() const override { return m_size; }
    // Reads up to maxSize bytes into data: how many were read, 0 at the end of the file, or -1
    // with errorString() set.
    qint64 read(char* data, qint64 maxSize) override;
    QString errorString() const override { return m_error; }
    // The system's error number behind errorString(): EISDIR for a folder, 0 for a FIFO, device
    // or socket.
    int errorNumber() const { return m_errno; }

private:
    void fail(int errorNumber);

    QString m_path;
    QString m_error;
    int m_errno = 0;
    qint64 m_size = 0;
    int m_fd = -1;           // Unix
    QFile* m_file = nullptr; // elsewhere
};

// The whole content of a regular file, read up to its end. False, with the reason set, when the
// file can't be opened or read, or keeps streaming past readBound of the size it reported.
bool readAll(const QString& path, QByteArray& bytes, QString& reason);

// What reading a small file came to.
enum class SmallRead {
    Read,
    Missing,    // no such file, or a folder on the way is missing or is a file
    NotRegular, // a folder, FIFO, device or socket, told on the opened file where it was opened
    TooLarge,   // the file reported, or gave, more than the bound
    Failed,     // the system refused to open or read it
};
// Reads the whole of a file of at most maxBytes through Reader: opened without waiting and
// checked as a regular file on the open file, so a FIFO put in its place after any check is
// still refused. The reason is set for every outcome but Read and TooLarge.
SmallRead readSmall(const QString& path, qint64 maxBytes, QByteArray& bytes, QString& reason);

// Whether a path may be read now and replaced later: a regular file (through symbolic links), or
// nothing yet. Told by the file's status alone, so a FIFO or a device is never opened to find out.
enum class Presence {
    RegularFile,
    Missing, // no such file, or a folder on the way is missing or is a file
    Other,   // a folder, FIFO, device or socket, or a status that can't be read; see reason
};
Presence presence(const QString& path, QString& reason);

// How many bytes a reader takes from a file that reported reportedSize when it was opened
// before it gives up: a file may grow a little while it is read, but one that keeps streaming
// (a system file that says it is empty, a device behind a link) would never end.
qint64 readBound(qint64 reportedSize);
// Why a file was given up at that bound.
QString pastBoundReason(qint64 reportedSize);

// Whether two paths name the same file, through symbolic links and other names of it (the same
// device and file number where the system has them). A path whose file is gone (deleted, or moved
// away) still names the place where it stood: there it is the same as another path when both,
// made absolute and cleaned, are one path, or name one entry (the same name) of one folder.
bool sameFile(const QString& a, const QString& b);

// The system's text for an errno value, such as "No space left on device".
QString systemReason(int errorNumber);

// Why the last operation on a file failed: the file's own error text, or the system's text for
// errorNumber where Qt has none. QSaveFile says "Unknown error" when a write stops part way
// (which is how a full disk shows), though the system said exactly why. Take errorNumber from
// errno straight after the failing call.
QString failureReason(const QFileDevice& file, int errorNumber);

// Writes a file through a temporary file beside it (beside the file a link leads to, so a link
// stays a link) that replaces it only once fully written. A failure at any step leaves the old
// file whole, and reason() then says why, in the system's words where Qt has none.
class SaveFile {
public:
    explicit SaveFile(const QString& path) : m_file(path) {}
    bool open();
    bool write(QByteArrayView bytes);
    // Replaces the file. The final flush is checked first: QSaveFile::commit() does not look at
    // it, so a disk that fills at the very end would pass a cut-short file for a good one.
    bool commit();
    const QString& reason() const { return m_reason; }

private:
    bool fail(int errorNumber);

    QSaveFile m_file;
    QString m_reason;
};

} // namespace FileAccess
