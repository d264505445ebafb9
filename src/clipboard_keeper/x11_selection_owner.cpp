/*
 * Holds the X CLIPBOARD selection for one text through xcb. Take connects to the display, makes a
 * one-pixel input-only window on the chosen screen, interns the atoms it answers to into the
 * shared Connection, learns a server time from a property-change event, claims the selection at
 * that time and reads the owner back. Serve uses that connection to answer each selection request
 * with TARGETS, TIMESTAMP or the text, and returns on a selection clear or when the connection
 * ends. The destructor closes whatever connection Take kept.
 */
#include "clipboard_keeper/x11_selection_owner.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace korvell {

namespace {

// Owns an xcb reply and releases it with std::free, the way xcb reply structures are freed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Interns the name, creating the atom if it does not exist yet (only_if_exists is 0), and blocks
// for the reply; a failed request yields XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                         &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

// State that Take fills and Serve reads: the connection, the owning window, the server time the
// selection was taken at, and the interned atoms each request's target is compared against.
struct X11SelectionOwner::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    // Stays CURRENT_TIME only if the connection ends before a property event arrives; otherwise it
    // holds that event's server time, which TIMESTAMP requests are also given.
    xcb_timestamp_t since = XCB_CURRENT_TIME;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t timestamp = XCB_ATOM_NONE;
    xcb_atom_t utf8 = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
    xcb_atom_t plain = XCB_ATOM_NONE;
    xcb_atom_t plainUtf8 = XCB_ATOM_NONE;
};

X11SelectionOwner::X11SelectionOwner(std::string text) : m_text(std::move(text)) {}

X11SelectionOwner::~X11SelectionOwner() {
    if (m_x != nullptr) {
        xcb_disconnect(m_x->connection);
        delete m_x;
    }
}

bool X11SelectionOwner::Take() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    m_x = new Connection{};
    m_x->connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // screenNumber is the screen part of the display name; stepping stops early if the server has
    // fewer screens.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    // rem is 0 when the name asked for a screen the server lacks; m_x is already set, so the
    // destructor still disconnects.
    if (screens.rem == 0) {
        return false;
    }
    m_x->window = xcb_generate_id(connection);
    // PropertyNotify on this window is the event the time query below waits for.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_x->window, screens.data->root, 0, 0, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    m_x->clipboard = Atom(connection, "CLIPBOARD");
    m_x->targets = Atom(connection, "TARGETS");
    m_x->timestamp = Atom(connection, "TIMESTAMP");
    m_x->utf8 = Atom(connection, "UTF8_STRING");
    m_x->text = Atom(connection, "TEXT");
    m_x->plain = Atom(connection, "text/plain");
    m_x->plainUtf8 = Atom(connection, "text/plain;charset=utf-8");

    // A selection is taken at a server time, not "now": an empty append to a property of our
    // own window tells the time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, m_x->window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    // Events before the first PropertyNotify are dropped; if the connection fails, the loop ends
    // with since still CURRENT_TIME.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit of response_type marks an event sent by another client; masking it lets such
        // events count like the server's own.
        const bool property = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (property) {
            m_x->since = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        }
        std::free(event);
        if (property) {
            break;
        }
    }
    // Setting the owner has no reply, so the owner is read back with a request whose round trip
    // also sends the set request first.
    xcb_set_selection_owner(connection, m_x->window, m_x->clipboard, m_x->since);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection,
                                      xcb_get_selection_owner(connection, m_x->clipboard), nullptr),
        &std::free);
    // A different owner means the server ignored the claim, as it does when the given time is
    // earlier than the selection's last change.
    return owner && owner->owner == m_x->window;
}

void X11SelectionOwner::Serve() {
    if (m_x == nullptr) {
        return;
    }
    xcb_connection_t* connection = m_x->connection;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // Masked as in Take, so sent events are matched by their type as well.
        const std::uint8_t type = event->response_type & 0x7f;
        // SelectionClear arrives when another client takes CLIPBOARD, which ends the service.
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            return; // another program has the clipboard now
        }
        if (type != XCB_SELECTION_REQUEST) {
            std::free(event);
            continue;
        }
        const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
        // Old clients ask with no property: the answer then goes to the target's name.
        const xcb_atom_t property =
            request->property == XCB_ATOM_NONE ? request->target : request->property;
        bool answered = true;
        // TARGETS lists every target this loop answers, as 32-bit atoms.
        if (request->target == m_x->targets) {
            const std::vector<xcb_atom_t> offered{m_x->targets,   m_x->timestamp, m_x->utf8,
                                                  m_x->plainUtf8, m_x->text,      m_x->plain,
                                                  XCB_ATOM_STRING};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(offered.size()),
                                offered.data());
        } else if (request->target == m_x->timestamp) {
            // TIMESTAMP answers with the time the selection was taken, the same value passed to
            // set_selection_owner.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &m_x->since);
        } else if (request->target == m_x->utf8 || request->target == m_x->plainUtf8 ||
                   request->target == m_x->text || request->target == m_x->plain ||
                   request->target == XCB_ATOM_STRING) {
            // The codes are ASCII, so every text form carries the same bytes.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                request->target, 8, static_cast<std::uint32_t>(m_text.size()),
                                m_text.data());
        } else {
            // Any other target leaves the requestor's window untouched and is refused through the
            // notify below.
            answered = false;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        // NONE tells the requestor the conversion failed; otherwise it names the property just
        // written on its window.
        notify.property = answered ? property : xcb_atom_t{XCB_ATOM_NONE};
        // An empty event mask with propagate 0 delivers the notify to the client that created the
        // requestor window.
        xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection);
        // Freed last because request points into this event.
        std::free(event);
    }
}

} // namespace korvell
