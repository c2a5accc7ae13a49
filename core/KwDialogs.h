#pragma once

#include <QString>
#include <QUrl>

// The two alerts through which the program reports failures and asks for confirmation.
namespace KwDialogs {

void showError(const QString& message, const QString& explanation);
// True only when the user chose the verb button; "Cancel" is the default and the Escape button.
bool showChoice(const QString& message, const QString& explanation, const QString& verb);
// An error about a file: the explanation names the file, then says why.
void showFileError(const QString& message, const QString& path, const QString& reason);
// Whether a save may write to path, the final name of what the user chose in the save dialog:
// the dialog asked about the chosen name itself, so only a name the program changed (an
// extension added) that already exists is asked about here.
bool mayReplace(const QString& chosen, const QString& path);
// Hands a web address to the user's browser and returns at once. When nothing takes it (no
// browser is set up, or the launcher fails), the alert says so and names the address, so the
// user can still go there by hand.
void openWebSite(const QUrl& url);

} // namespace KwDialogs
