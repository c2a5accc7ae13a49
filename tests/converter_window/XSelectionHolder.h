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
// application and keeps it, answering requests for its contents the way a program that cannot
// hand them over does, or then gives it up (nobody holds it, as after the copying program quit).
class XSelectionHolder {
public:
    // How the holder answers a request for the selection's contents.
    enum class Answer {
        RefuseAll,        // refuses everything, even the list of its formats
        ListThenRefuse,   // lists text among its formats, then refuses the text
        ListThenStall,    // lists text among its formats, then never answers for the text
        ListThenStopIncr, // lists text, starts sending it in pieces (INCR), and sends none
    };

    XSelectionHolder() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
        xcb_flush(m_connection);
        m_targets = intern("TARGETS");
        m_text = intern("UTF8_STRING");
        m_incr = intern("INCR");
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
    // How many times the text itself was asked for.
    int textRequests() const { return m_textRequests; }

    // Takes the selection ("CLIPBOARD" or "PRIMARY") and keeps it, answering every request for
    // it with a refusal; true once it holds it.
    bool holdRefusing(const char* selection) { return hold(selection, Answer::RefuseAll); }

    // Takes the selection and keeps it, answering as answer says; true once it holds it. One
    // holder answers one way for everything it holds.
    bool hold(const char* selection, Answer answer) {
        const xcb_atom_t atom = intern(selection);
        if (!m_ok || !atom)
            return false;
        m_answer = answer;
        if (!take(atom))
            return false;
        m_held.push_back(atom);
        if (!m_answerer.joinable())
            m_answerer = std::thread([this] { answerRequests(); });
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
    // Tells the requestor where the answer is: in the property, or nowhere (a refusal).
    void notify(const xcb_selection_request_event_t* request, xcb_atom_t property) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = property;
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(m_connection);
    }

    void answerRequest(const xcb_selection_request_event_t* request) {
        // An old requestor names no property: the target is the place.
        const xcb_atom_t property =
            request->property != XCB_NONE ? request->property : request->target;
        if (request->target == m_text)
            ++m_textRequests;
        if (m_answer == Answer::RefuseAll) {
            notify(request, XCB_NONE);
        } else if (request->target == m_targets) {
            const xcb_atom_t targets[] = {m_targets, m_text};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, 2, targets);
            notify(request, property);
        } else if (request->target != m_text || m_answer == Answer::ListThenRefuse) {
            notify(request, XCB_NONE);
        } else if (m_answer == Answer::ListThenStopIncr) {
            // The size of what is to come, then nothing ever comes.
            const uint32_t size = 1 << 20;
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                m_incr, 32, 1, &size);
            notify(request, property);
        }
        // ListThenStall: no answer at all.
    }

    void answerRequests() {
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_stop) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                    answerRequest(reinterpret_cast<xcb_selection_request_event_t*>(event));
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
    std::atomic<Answer> m_answer{Answer::RefuseAll};
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_text = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    std::atomic<int> m_textRequests{0};
    std::atomic<bool> m_stop{false};
    std::thread m_answerer;
    std::vector<xcb_atom_t> m_held;
};
