#include "platform/PasteGuard.h"

#include "platform/PlatformApplication.h"

#include <QGuiApplication>
#include <QMimeData>

#if LECTORIA_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace PasteGuard {

namespace {
// Whether formats hold text. Asked of a list fetched once: asking the source again would ask
// the program that holds the clipboard again, and wait for it again if it does not answer.
bool holdsText(const QStringList& formats) {
    return formats.contains(QLatin1String("text/plain")) ||
           formats.contains(QLatin1String("text/plain;charset=utf-8"));
}

// What the formats alone say. A source with formats but no text holds a picture or the like:
// nothing to paste. One with no formats at all while another program holds the clipboard is a
// failed transfer.
Offer judge(const QStringList& formats, QClipboard::Mode mode) {
    if (holdsText(formats))
        return Offer::Text;
    if (!formats.isEmpty())
        return Offer::Nothing;
    return heldElsewhere(mode) ? Offer::Failed : Offer::Nothing;
}

// What each mode offered when last asked, until it changes.
struct Remembered {
    bool known = false;
    Offer offer = Offer::Nothing;
};
Remembered g_remembered[2];

Remembered* rememberedFor(QClipboard::Mode mode) {
    static const bool watching = [] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            QObject::connect(
                clipboard, &QClipboard::changed, clipboard, [](QClipboard::Mode changed) {
                    if (changed == QClipboard::Clipboard || changed == QClipboard::Selection)
                        g_remembered[changed].known = false;
                });
        return true;
    }();
    Q_UNUSED(watching);
    return mode == QClipboard::Clipboard || mode == QClipboard::Selection ? &g_remembered[mode]
                                                                          : nullptr;
}

const QMimeData* sourceOf(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return nullptr;
    return clipboard->mimeData(mode);
}
} // namespace

Fetched fetch(const QMimeData* source, QClipboard::Mode mode) {
    const QStringList formats = source ? source->formats() : QStringList();
    Fetched fetched{judge(formats, mode), QString()};
    if (fetched.offer != Offer::Text)
        return fetched;
    fetched.text = source->text();
    // Text was offered and none came: refused, never answered, or stopped halfway. What is
    // empty where this program itself holds the clipboard is simply nothing.
    if (fetched.text.isEmpty())
        fetched.offer = heldElsewhere(mode) ? Offer::Failed : Offer::Nothing;
    return fetched;
}

Fetched fetch(QClipboard::Mode mode) {
    return fetch(sourceOf(mode), mode);
}

void forget() {
    for (Remembered& remembered : g_remembered)
        remembered.known = false;
}

Offer lastOffer(QClipboard::Mode mode) {
    Remembered* remembered = rememberedFor(mode);
    if (remembered && remembered->known)
        return remembered->offer;
    const QMimeData* source = sourceOf(mode);
    const Offer now = judge(source ? source->formats() : QStringList(), mode);
    if (remembered)
        *remembered = {true, now};
    return now;
}

bool heldElsewhere(QClipboard::Mode mode) {
#if LECTORIA_HAVE_XCB
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode != QClipboard::Clipboard && mode != QClipboard::Selection))
        return false;
    if (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection())
        return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_atom_t selection = XCB_ATOM_PRIMARY;
    if (mode == QClipboard::Clipboard) {
        static const char name[] = "CLIPBOARD";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        selection = atom->atom;
        std::free(atom);
        if (selection == XCB_ATOM_NONE)
            return false; // nobody ever named it, so nobody holds it
    }
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool held = owner->owner != XCB_NONE;
    std::free(owner);
    return held;
#else
    Q_UNUSED(mode);
    return false;
#endif
}

QString failureReason() {
    return QStringLiteral("The copied text did not arrive from the program that holds it.");
}

void reportFailure() {
    if (PlatformApplication* app = PlatformApplication::instance())
        app->pasteFailed(failureReason());
}

} // namespace PasteGuard
