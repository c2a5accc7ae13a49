#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// A scraps document that could not be read or written. what() is the reason in UTF-8, in the
// system's words where it gave any ("No space left on device", "Not a regular file"); the
// window decides what to show the user.
class ScrapsFileError : public std::runtime_error {
public:
    ScrapsFileError(const QString& path, const QString& reason);

    QString path() const { return m_path; }
    QString reason() const { return QString::fromUtf8(what()); }

    // Why reading or writing a scraps document failed, for the user, whatever was thrown: the
    // reason of a ScrapsFileError, or what ran out.
    static QString reasonOf(const std::exception_ptr& error);

private:
    QString m_path;
};
