#pragma once

#include <QClipboard>
#include <QString>

class QMimeData;
class QWidget;

// What a paste brings, judged by what arrived. On X, nobody owning the clipboard or the primary
// selection is the normal state (nothing copied yet, or the program that copied has quit), and
// another program may list text among its formats and then refuse it, never answer, or stop
// halfway (a huge text, a hung program): Qt's text controls, which ask the clipboard again
// themselves, would then replace their selection with nothing. Every place that takes a paste
// fetches the text here once, inserts exactly that, and changes nothing when none arrived.
namespace PasteGuard {

enum class Offer {
    Text,    // text to insert
    Nothing, // nobody holds it, or it holds no text: a paste does nothing
    Failed,  // another program holds it, but its contents did not arrive
};

// What the clipboard (or the primary selection) offers, as last asked: asked again only when
// the clipboard changed since. For the menu-enabling pass, which runs often and must not ask a
// program that holds the clipboard but does not answer each time. Reads the formats only,
// never the text itself, so it cannot tell that the text will not arrive.
Offer lastOffer(QClipboard::Mode mode);
// Forgets what was offered, so that the next lastOffer asks again (before a menu shows).
void forget();

// What a paste brought: Text with the text, or why there is none. A program that holds the
// clipboard is asked once for its formats and at most once for its text, so a transfer that
// stalls holds the window for one of Qt's waits only.
struct Fetched {
    Offer offer = Offer::Nothing;
    QString text;
};
// From source, the clipboard's contents for mode.
Fetched fetch(const QMimeData* source, QClipboard::Mode mode);
// From the clipboard (or the primary selection) now.
Fetched fetch(QClipboard::Mode mode);

// Whether another program holds the clipboard or the selection on the X server now. False
// where the desktop is not X, and where this program holds it.
bool heldElsewhere(QClipboard::Mode mode);

// Why a paste got nothing from the program holding the copied text.
QString failureReason();

// Tells the user that a paste failed ("Unable to paste.", with the reason).
void reportFailure();

} // namespace PasteGuard
