#include "platform/Seams.h"

#include <QDesktopServices>
#include <QFileDialog>

namespace Seams {

namespace {
AlertAnswerer g_alert;
FileAnswerer g_file;
UrlOpener g_url;
} // namespace

void setAlertAnswerer(AlertAnswerer answerer) {
    g_alert = std::move(answerer);
}

const AlertAnswerer& alertAnswerer() {
    return g_alert;
}

void setFileAnswerer(FileAnswerer answerer) {
    g_file = std::move(answerer);
}

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter) {
    if (g_file)
        return g_file(caption, filter, QString());
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& proposedName) {
    if (g_file)
        return g_file(caption, filter, proposedName);
    return QFileDialog::getSaveFileName(parent, caption, proposedName, filter);
}

void setUrlOpener(UrlOpener opener) {
    g_url = std::move(opener);
}

void openUrl(const QUrl& url) {
    if (g_url)
        g_url(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace Seams
