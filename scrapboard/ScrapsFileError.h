#pragma once

#include <QString>
#include <stdexcept>

// A scraps document that could not be read or written. what() is the system's reason in UTF-8
// (as QFile::errorString gives it); the window decides what to show the user.
class ScrapsFileError : public std::runtime_error {
public:
    ScrapsFileError(const QString& path, const QString& reason);

    QString path() const { return m_path; }
    QString reason() const { return QString::fromUtf8(what()); }

private:
    QString m_path;
};
