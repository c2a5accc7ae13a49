/*
 * Shows the program's alerts as QMessageBox dialogs parented to the active window: showError
 * offers a single OK button, and showChoice offers a verb button beside Cancel. Both beep first.
 * When Seams supplies an alert answerer, they hand it the alert and show no box. showFileError and
 * mayReplace build their texts and go through these two. openWebSite gives the address to
 * Seams::openUrl with a callback that reports failure through showError.
 */
#include "core/KwDialogs.h"

#include "platform/Seams.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace KwDialogs {

namespace {
QWidget* parentWindow() {
    // The active window may be null when no window of the program has focus; the box is then a
    // top-level window of its own.
    return QApplication::activeWindow();
}
} // namespace

void showError(const QString& message, const QString& explanation) {
    QApplication::beep();
    if (const auto& answer = Seams::alertAnswerer()) {
        // The alert carries an empty verb here, unlike showChoice's. The answerer's result is
        // ignored, since there is nothing to choose.
        answer(Seams::Alert{message, explanation, QString()});
        return;
    }
    QMessageBox box(parentWindow());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Error"));
    box.setText(message);
    box.setInformativeText(explanation);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // OK is both the default and the Escape button, so Return, Escape and a click all close the
    // box the same way.
    box.setEscapeButton(ok);
    box.exec();
}

bool showChoice(const QString& message, const QString& explanation, const QString& verb) {
    QApplication::beep();
    if (const auto& answer = Seams::alertAnswerer())
        return answer(Seams::Alert{message, explanation, verb});
    QMessageBox box(parentWindow());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Error"));
    box.setText(message);
    box.setInformativeText(explanation);
    QPushButton* verbButton = box.addButton(verb, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape, closing the window and Return all give the Cancel button here, so only a click on
    // the verb button returns true.
    return box.clickedButton() == verbButton;
}

void showFileError(const QString& message, const QString& path, const QString& reason) {
    QString explanation = QDir::toNativeSeparators(path);
    // The newline goes in only when there is text on both sides. For example, "/a/b.txt" and
    // "Permission denied" give two lines, while an empty reason leaves just the path with no
    // trailing blank line.
    if (!explanation.isEmpty() && !reason.isEmpty())
        explanation += QLatin1Char('\n');
    showError(message, explanation + reason);
}

bool mayReplace(const QString& chosen, const QString& path) {
    if (path == chosen || !QFileInfo::exists(path))
        return true;
    // For example, if the user chose "notes" and the program made "notes.lscr", which exists, the
    // question names only "notes.lscr", not its folder.
    return showChoice(
        QStringLiteral("\u201C%1\u201D already exists.").arg(QFileInfo(path).fileName()),
        QStringLiteral("Do you want to replace it?"), QStringLiteral("Replace"));
}

void openWebSite(const QUrl& url) {
    // The lambda keeps its own copy of the address, since the failure may be reported after this
    // function has returned.
    Seams::openUrl(url, [url] {
        showError(QStringLiteral("Unable to open the web site."), url.toDisplayString());
    });
}

} // namespace KwDialogs
