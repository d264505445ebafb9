#include "clipboard_keeper/wayland_selection_owner.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace korvell {

namespace {

// The codes are ASCII, so every text form carries the same bytes.
constexpr std::array<const char*, 5> kTextTypes{"text/plain;charset=utf-8", "text/plain",
                                                "UTF8_STRING", "TEXT", "STRING"};

// How long a paster may leave its pipe full before it is given up: one that stops reading must
// not keep the others waiting.
constexpr int kStallMs = 1000;

bool Offered(const char* type) {
    for (const char* offered : kTextTypes) {
        if (std::strcmp(type, offered) == 0) {
            return true;
        }
    }
    return false;
}

// Writes all of `text` to a paster's pipe, or as much as it takes before it goes away or stalls.
void WriteAll(int fd, const std::string& text) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            int polled = 0;
            do {
                polled = ::poll(&ready, 1, kStallMs);
            } while (polled < 0 && errno == EINTR);
            if (polled == 1 && (ready.revents & POLLOUT) != 0) {
                continue;
            }
        }
        return; // EPIPE (the paster has gone), a stall, or another failure
    }
}

} // namespace

struct WaylandSelectionOwner::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    zwlr_data_control_source_v1* source = nullptr;
    const std::string* text = nullptr;
    bool lost = false; // the source was cancelled or the seat's device ended

    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<Connection*>(data);
        if (self->seat == nullptr && std::strcmp(interface, wl_seat_interface.name) == 0) {
            self->seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (self->manager == nullptr &&
                   std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
            self->manager = static_cast<zwlr_data_control_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
        }
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

    // The selection as every data-control device hears of it, ours included: nothing here needs
    // the offers, and each is let go as soon as it is announced.
    static void DataOffer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
    static void Selection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        if (offer != nullptr) {
            zwlr_data_control_offer_v1_destroy(offer);
        }
    }
    static void Finished(void* data, zwlr_data_control_device_v1*) {
        static_cast<Connection*>(data)->lost = true;
    }

    static void Send(void* data, zwlr_data_control_source_v1*, const char* type, std::int32_t fd) {
        const auto* self = static_cast<Connection*>(data);
        if (Offered(type)) {
            WriteAll(fd, *self->text);
        }
        ::close(fd);
    }
    static void Cancelled(void* data, zwlr_data_control_source_v1*) {
        static_cast<Connection*>(data)->lost = true; // another program has the clipboard now
    }

    static constexpr wl_registry_listener kRegistryListener{&Global, &GlobalRemove};
    static constexpr zwlr_data_control_device_v1_listener kDeviceListener{&DataOffer, &Selection,
                                                                          &Finished, nullptr};
    static constexpr zwlr_data_control_source_v1_listener kSourceListener{&Send, &Cancelled};
};

WaylandSelectionOwner::WaylandSelectionOwner(std::string text) : m_text(std::move(text)) {}

WaylandSelectionOwner::~WaylandSelectionOwner() {
    if (m_wayland == nullptr) {
        return;
    }
    if (m_wayland->source != nullptr) {
        zwlr_data_control_source_v1_destroy(m_wayland->source);
    }
    if (m_wayland->device != nullptr) {
        zwlr_data_control_device_v1_destroy(m_wayland->device);
    }
    if (m_wayland->manager != nullptr) {
        zwlr_data_control_manager_v1_destroy(m_wayland->manager);
    }
    if (m_wayland->seat != nullptr) {
        wl_seat_destroy(m_wayland->seat);
    }
    if (m_wayland->registry != nullptr) {
        wl_registry_destroy(m_wayland->registry);
    }
    wl_display_disconnect(m_wayland->display);
    delete m_wayland;
}

bool WaylandSelectionOwner::Take() {
    // Without a display named, libwayland would guess "wayland-0": on a desktop that is not
    // Wayland that is someone else's compositor, or none.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if ((name == nullptr || *name == '\0') && std::getenv("WAYLAND_SOCKET") == nullptr) {
        return false;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    m_wayland = new Connection{};
    m_wayland->display = display;
    m_wayland->text = &m_text;
    m_wayland->registry = wl_display_get_registry(display);
    wl_registry_add_listener(m_wayland->registry, &Connection::kRegistryListener, m_wayland);
    if (wl_display_roundtrip(display) == -1 || m_wayland->seat == nullptr ||
        m_wayland->manager == nullptr) {
        return false;
    }

    m_wayland->device =
        zwlr_data_control_manager_v1_get_data_device(m_wayland->manager, m_wayland->seat);
    zwlr_data_control_device_v1_add_listener(m_wayland->device, &Connection::kDeviceListener,
                                             m_wayland);
    m_wayland->source = zwlr_data_control_manager_v1_create_data_source(m_wayland->manager);
    zwlr_data_control_source_v1_add_listener(m_wayland->source, &Connection::kSourceListener,
                                             m_wayland);
    for (const char* type : kTextTypes) {
        zwlr_data_control_source_v1_offer(m_wayland->source, type);
    }
    zwlr_data_control_device_v1_set_selection(m_wayland->device, m_wayland->source);
    // The compositor has answered everything sent before the roundtrip's end: a source it did
    // not take would have been cancelled, a request it refused would have ended the connection.
    return wl_display_roundtrip(display) != -1 && !m_wayland->lost;
}

void WaylandSelectionOwner::Serve() {
    if (m_wayland == nullptr || m_wayland->source == nullptr) {
        return;
    }
    // A paster that closes its end of the pipe early makes the write fail with EPIPE instead of
    // ending the keeper.
    std::signal(SIGPIPE, SIG_IGN);
    while (!m_wayland->lost && wl_display_dispatch(m_wayland->display) != -1) {
    }
}

} // namespace korvell
