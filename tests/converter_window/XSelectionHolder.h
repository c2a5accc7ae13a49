#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <atomic>
#include <cstdlib>
#include <poll.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

// Another X client, in the test's process but on a connection of its own, as another program
// is to the application: it takes the clipboard or the primary selection away from the
// application and keeps it, refusing every request for its contents (a transfer that fails),
// or then gives it up (nobody holds it, as after the copying program quit).
class XSelectionHolder {
public:
    XSelectionHolder() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~XSelectionHolder() {
        m_stop = true;
        if (m_answerer.joinable())
            m_answerer.join();
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    XSelectionHolder(const XSelectionHolder&) = delete;
    XSelectionHolder& operator=(const XSelectionHolder&) = delete;

    bool connected() const { return m_ok; }

    // Takes the selection ("CLIPBOARD" or "PRIMARY") and keeps it, answering every request for
    // it with a refusal; true once it holds it.
    bool holdRefusing(const char* selection) {
        const xcb_atom_t atom = intern(selection);
        if (!m_ok || !atom || !take(atom))
            return false;
        m_held.push_back(atom);
        if (!m_answerer.joinable())
            m_answerer = std::thread([this] { answerRefusing(); });
        return true;
    }

    // Gives up what it holds, so that nobody holds it; true once the server says so. Wait for
    // the application to see that it lost the selection before: a program that sees its
    // selection go straight to nobody may not notice.
    bool dropAll() {
        bool dropped = true;
        for (const xcb_atom_t atom : m_held) {
            xcb_set_selection_owner(m_connection, XCB_NONE, atom, XCB_CURRENT_TIME);
            dropped = owner(atom) == XCB_NONE && dropped;
        }
        m_held.clear();
        return dropped;
    }

private:
    xcb_atom_t intern(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    xcb_window_t owner(xcb_atom_t atom) {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom), nullptr);
        const xcb_window_t window = reply ? reply->owner : xcb_window_t(XCB_NONE);
        std::free(reply);
        return window;
    }
    bool take(xcb_atom_t atom) {
        xcb_set_selection_owner(m_connection, m_window, atom, XCB_CURRENT_TIME);
        return owner(atom) == m_window;
    }
    // Refuses every conversion of the selection: the requestor learns at once that nothing
    // comes, as from a program that cannot hand its contents over.
    void answerRefusing() {
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_stop) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                    const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                    xcb_selection_notify_event_t notify{};
                    notify.response_type = XCB_SELECTION_NOTIFY;
                    notify.time = request->time;
                    notify.requestor = request->requestor;
                    notify.selection = request->selection;
                    notify.target = request->target;
                    notify.property = XCB_NONE;
                    xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&notify));
                    xcb_flush(m_connection);
                }
                std::free(event);
            }
            if (xcb_connection_has_error(m_connection))
                return;
            poll(&fd, 1, 20);
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_answerer;
    std::vector<xcb_atom_t> m_held;
};
