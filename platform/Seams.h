#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

// The places where the program waits on the user or hands something to the desktop. Tests
// install answerers here, so no modal dialog or browser ever blocks a test.
namespace Seams {

struct Alert {
    QString message;
    QString explanation;
    QString verb; // empty for an error report
};

// Answers an alert instead of showing it: the result is whether the verb button was chosen.
using AlertAnswerer = std::function<bool(const Alert&)>;
void setAlertAnswerer(AlertAnswerer answerer);
const AlertAnswerer& alertAnswerer();

// Answers a file dialog instead of showing it: the chosen path, or empty for Cancel.
using FileAnswerer = std::function<QString(const QString& caption, const QString& filter,
                                           const QString& proposedName)>;
void setFileAnswerer(FileAnswerer answerer);

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter);
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& proposedName);

using UrlOpener = std::function<void(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
void openUrl(const QUrl& url);

} // namespace Seams
