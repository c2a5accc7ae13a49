#pragma once

#include <QClipboard>
#include <QString>

class QMimeData;
class QWidget;

// What a paste would bring, checked before anything is inserted. On X, nobody owning the
// clipboard or the primary selection is the normal state (nothing copied yet, or the program
// that copied has quit), and a transfer that fails (a huge text, a program that does not
// answer) leaves a source with no formats at all; Qt's text controls must never be handed such
// a source. Every place that takes a paste asks here first.
namespace PasteGuard {

enum class Offer {
    Text,    // text to insert
    Nothing, // nobody holds it, or it holds no text: a paste does nothing
    Failed,  // another program holds it, but its contents did not arrive
};

// What the clipboard (or the primary selection) offers now. Reads the formats only, never the
// text itself.
Offer offer(QClipboard::Mode mode);
// The same, asked again only when the clipboard changed since: for the menu-enabling pass,
// which runs often and must not ask a program that holds the clipboard but does not answer
// each time.
Offer lastOffer(QClipboard::Mode mode);
// Forgets what was offered, so that the next lastOffer asks again (before a menu shows).
void forget();
// The same judgement for a source already fetched from that clipboard.
Offer judge(const QMimeData* source, QClipboard::Mode mode);

// Whether another program holds the clipboard or the selection on the X server now. False
// where the desktop is not X, and where this program holds it.
bool heldElsewhere(QClipboard::Mode mode);

// Why a paste got nothing from the program holding the copied text.
QString failureReason();

// Tells the user that a paste failed ("Unable to paste.", with the reason).
void reportFailure();

} // namespace PasteGuard
