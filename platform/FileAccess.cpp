#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileAccess {

namespace {

QString notRegularReason() {
    return QStringLiteral("Not a regular file");
}

} // namespace

Reader::Reader(const QString& path) : m_path(path) {}

Reader::~Reader() {
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
    delete m_file;
}

void Reader::fail(int errorNumber) {
    m_errno = errorNumber;
    m_error = errorNumber != 0 ? systemReason(errorNumber) : notRegularReason();
}

#ifdef Q_OS_UNIX

bool Reader::open() {
    if (m_path.isEmpty()) {
        fail(ENOENT);
        return false;
    }
    const QByteArray native = QFile::encodeName(m_path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        fail(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(S_ISDIR(info.st_mode) ? EISDIR : 0);
        return false;
    }
    // O_NONBLOCK: the path may have been replaced by a FIFO since the check; opening it then
    // returns at once, and the check on the open file below refuses it.
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    if (::fstat(fd, &info) != 0) {
        fail(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(S_ISDIR(info.st_mode) ? EISDIR : 0);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = qint64(info.st_size);
    return true;
}

qint64 Reader::read(char* data, qint64 maxSize) {
    if (m_fd < 0) {
        fail(EBADF);
        return -1;
    }
    ssize_t count = 0;
    do {
        count = ::read(m_fd, data, size_t(maxSize));
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        fail(errno);
        return -1;
    }
    return qint64(count);
}

#else

// Elsewhere there are no FIFOs or devices to meet by path; Qt's file class reads the file.
bool Reader::open() {
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.exists()) {
        fail(ENOENT);
        return false;
    }
    if (!info.isFile()) {
        fail(info.isDir() ? EISDIR : 0);
        return false;
    }
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(QIODevice::ReadOnly)) {
        m_errno = EIO; // Qt's text says why; the number only tells a failure from the rest
        m_error = file->errorString();
        return false;
    }
    m_size = file->size();
    m_file = file.release();
    return true;
}

qint64 Reader::read(char* data, qint64 maxSize) {
    const qint64 count = m_file ? m_file->read(data, maxSize) : -1;
    if (count < 0) {
        m_errno = EIO;
        m_error = m_file ? m_file->errorString() : systemReason(EBADF);
    }
    return count;
}

#endif

Presence presence(const QString& path, QString& reason) {
    if (path.isEmpty()) {
        reason = systemReason(ENOENT);
        return Presence::Missing;
    }
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        reason = systemReason(error);
        return error == ENOENT || error == ENOTDIR ? Presence::Missing : Presence::Other;
    }
    if (S_ISREG(info.st_mode))
        return Presence::RegularFile;
    reason = S_ISDIR(info.st_mode) ? systemReason(EISDIR) : notRegularReason();
    return Presence::Other;
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        reason = systemReason(ENOENT);
        return Presence::Missing;
    }
    if (info.isFile())
        return Presence::RegularFile;
    reason = info.isDir() ? systemReason(EISDIR) : notRegularReason();
    return Presence::Other;
#endif
}

namespace {
enum class ReadOutcome { Read, Failed, PastLimit };

// Reads an opened file to its end, or until it has given more than limit bytes. The buffer is
// sized once from the size the file reported, with one byte more to see its end; only a file
// that grows meanwhile (or a system file that tells no size) makes it grow.
ReadOutcome readUpTo(Reader& file, qint64 limit, QByteArray& bytes, QString& reason) {
    QByteArray buffer(qMin(file.size(), limit) + 1, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == buffer.size()) {
            if (done > limit)
                return ReadOutcome::PastLimit;
            buffer.resize(qMin(done + qMax<qint64>(done / 2, 64 * 1024), limit + 1));
        }
        const qint64 count = file.read(buffer.data() + done, buffer.size() - done);
        if (count < 0) {
            reason = file.errorString();
            return ReadOutcome::Failed;
        }
        if (count == 0)
            break;
        done += count;
    }
    if (done > limit)
        return ReadOutcome::PastLimit;
    buffer.truncate(done);
    bytes = std::move(buffer);
    return ReadOutcome::Read;
}
} // namespace

bool readAll(const QString& path, QByteArray& bytes, QString& reason) {
    Reader file(path);
    if (!file.open()) {
        reason = file.errorString();
        return false;
    }
    const qint64 reported = file.size();
    switch (readUpTo(file, readBound(reported), bytes, reason)) {
    case ReadOutcome::Read:
        return true;
    case ReadOutcome::PastLimit:
        reason = pastBoundReason(reported);
        return false;
    case ReadOutcome::Failed:
        break;
    }
    return false;
}

SmallRead readSmall(const QString& path, qint64 maxBytes, QByteArray& bytes, QString& reason) {
    Reader file(path);
    if (!file.open()) {
        reason = file.errorString();
        switch (file.errorNumber()) {
        case ENOENT:
        case ENOTDIR:
            return SmallRead::Missing;
        case 0:
        case EISDIR:
            return SmallRead::NotRegular;
        default:
            return SmallRead::Failed;
        }
    }
    if (file.size() > maxBytes)
        return SmallRead::TooLarge;
    switch (readUpTo(file, maxBytes, bytes, reason)) {
    case ReadOutcome::Read:
        return SmallRead::Read;
    case ReadOutcome::PastLimit:
        return SmallRead::TooLarge;
    case ReadOutcome::Failed:
        break;
    }
    return SmallRead::Failed;
}

qint64 readBound(qint64 reportedSize) {
    constexpr qint64 slack = 16 * 1024 * 1024;
    return reportedSize + qMax(reportedSize, slack);
}

QString pastBoundReason(qint64 reportedSize) {
    return QStringLiteral("The file kept growing past the %1 bytes it reported while it was read.")
        .arg(reportedSize);
}

namespace {

// Names compare as the usual file systems of the platform do.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity nameCase = Qt::CaseSensitive;
#endif

// What makes a file or folder the one it is, through links and other names of it; none when the
// path leads to nothing.
#ifdef Q_OS_UNIX
std::optional<std::pair<dev_t, ino_t>> identity(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair(info.st_dev, info.st_ino);
}
#else
std::optional<QString> identity(const QString& path) {
    QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return canonical;
}
#endif

// Where a path leads, absolute and cleaned, with a link whose file is gone followed to where that
// file stood, so that two names of one missing file meet there.
QString placeOf(const QString& path) {
    QString place = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A bound on the hops, as the system has, for links that lead round in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(place);
        if (!info.isSymLink())
            break;
        place = QDir::cleanPath(info.symLinkTarget());
    }
    return place;
}

} // namespace

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto first = identity(a);
    const auto second = identity(b);
    if (first && second)
        return *first == *second;
    // One of them is gone: the same place, or the same name in one folder.
    const QFileInfo one(placeOf(a));
    const QFileInfo other(placeOf(b));
    if (one.filePath().compare(other.filePath(), nameCase) == 0)
        return true;
    if (one.fileName().compare(other.fileName(), nameCase) != 0)
        return false;
    const auto folder = identity(one.path());
    return folder && folder == identity(other.path());
}

QString systemReason(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString failureReason(const QFileDevice& file, int errorNumber) {
    const QString own = file.errorString();
    // An untouched file device answers with Qt's fallback text, in whatever language Qt speaks.
    static const QString fallback = QFile().errorString();
    if ((own.isEmpty() || own == fallback) && errorNumber != 0)
        return systemReason(errorNumber);
    return own;
}

bool SaveFile::fail(int errorNumber) {
    m_reason = failureReason(m_file, errorNumber);
    m_file.cancelWriting();
    return false;
}

// errno is read straight after each call, before anything else can change it.
bool SaveFile::open() {
    errno = 0;
    return m_file.open(QIODevice::WriteOnly) || fail(errno);
}

bool SaveFile::write(QByteArrayView bytes) {
    errno = 0;
    return m_file.write(bytes.data(), bytes.size()) == bytes.size() || fail(errno);
}

bool SaveFile::commit() {
    errno = 0;
    if (!m_file.flush())
        return fail(errno);
    errno = 0;
    if (m_file.commit())
        return true;
    m_reason = failureReason(m_file, errno);
    return false;
}

} // namespace FileAccess
