#pragma once

#include <QString>

// The two alerts through which the program reports failures and asks for confirmation.
namespace KwDialogs {

void showError(const QString& message, const QString& explanation);
// True only when the user chose the verb button; "Cancel" is the default and the Escape button.
bool showChoice(const QString& message, const QString& explanation, const QString& verb);

} // namespace KwDialogs
