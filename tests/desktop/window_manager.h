#pragma once

// A real window manager on the test's X server, and what it says of the windows it manages, read
// straight from the server: the tests wait for the manager's own marks (its selection, a
// window's WM_STATE or allowed actions) rather than for a time.

#include "wait_for.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvell::test {

// One connection to the X server named by DISPLAY, for reading windows' properties and
// watching them change.
class X11Properties {
public:
    X11Properties() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~X11Properties() { xcb_disconnect(m_connection); }
    X11Properties(const X11Properties&) = delete;
    X11Properties& operator=(const X11Properties&) = delete;

    bool Connected() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_connection_t* Connection() const { return m_connection; }

    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::string AtomName(xcb_atom_t atom) const {
        xcb_get_atom_name_reply_t* reply =
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr);
        std::string name;
        if (reply != nullptr) {
            name.assign(xcb_get_atom_name_name(reply),
                        static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
        }
        std::free(reply);
        return name;
    }

    // The 32-bit values of a window's property; empty when the window has no such property (or
    // is gone).
    std::optional<std::vector<std::uint32_t>> Values(xcb_window_t window, const char* name) const {
        // Large enough for a property holding icons of every size up to 256 x 256.
        constexpr std::uint32_t kMaxWords = 1u << 20;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, Atom(name),
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxWords),
                                   nullptr);
        std::optional<std::vector<std::uint32_t>> values;
        if (reply != nullptr && reply->type != XCB_ATOM_NONE && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.emplace(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    // The names of the atoms a window's property lists (as _NET_WM_ALLOWED_ACTIONS does).
    std::set<std::string> AtomNames(xcb_window_t window, const char* name) const {
        std::set<std::string> names;
        for (const std::uint32_t atom :
             Values(window, name).value_or(std::vector<std::uint32_t>{})) {
            names.insert(AtomName(atom));
        }
        return names;
    }

    bool SelectionOwned(const char* name) const {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, Atom(name)), nullptr);
        const bool owned = owner != nullptr && owner->owner != XCB_NONE;
        std::free(owner);
        return owned;
    }

private:
    xcb_connection_t* m_connection;
};

// openbox, running on the test's display from construction until destruction. Ready() waits until
// it says its start-up is done (its --startup command) and owns the screen's window manager
// selection: a window shown before then may never be managed.
class Openbox {
public:
    static bool Installed() {
        return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
    }

    Openbox() {
        m_process.start(
            QStringLiteral("openbox"),
            {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
             QStringLiteral("/bin/touch ") + m_started.filePath(QStringLiteral("ready"))});
    }
    ~Openbox() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // True once a window manager manages the screen: a window mapped from then on is managed.
    // Where one already ran on the display, this openbox has left at once, and that one serves.
    bool Ready(const X11Properties& x11, int timeoutMs = 10000) {
        return WaitFor(
            [&] {
                const bool started = QFile::exists(m_started.filePath(QStringLiteral("ready"))) ||
                                     m_process.state() == QProcess::NotRunning;
                return started && x11.SelectionOwned("WM_S0");
            },
            timeoutMs);
    }

private:
    QTemporaryDir m_started; // openbox touches "ready" in it once its start-up is done
    QProcess m_process;
};

// A bare window of no toolkit, with neither icon nor caption nor hints, mapped on the screen for
// the window manager to take in: what it gives such a window is its default.
class BareWindow {
public:
    explicit BareWindow(const X11Properties& x11) : m_connection(x11.Connection()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 120, 80,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~BareWindow() {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    xcb_window_t Id() const { return m_window; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
};

// Waits until the window manager has taken the window in: it sets the window's WM_STATE when it
// manages it.
inline bool WaitUntilManaged(const X11Properties& x11, xcb_window_t window, int timeoutMs = 10000) {
    return WaitFor([&] { return x11.Values(window, "WM_STATE").has_value(); }, timeoutMs);
}

} // namespace korvell::test
