#pragma once

// Programs started as processes and their windows seen from outside, as a desktop sees them:
// the root window of the X server named by DISPLAY is watched for windows being mapped, so the
// programs run unmodified.

#include "process_figures.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace korvell::bench {

using Clock = std::chrono::steady_clock;

// Watches the root window for windows being mapped.
class MapWatcher {
public:
    MapWatcher() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0) {
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;
    ~MapWatcher() { xcb_disconnect(m_connection); }

    bool Ok() const { return m_ok; }

    // Waits until a window of the given width is mapped; false on timeout.
    bool WaitForMap(int width, std::chrono::seconds timeout) {
        return WaitForMaps({width}, timeout);
    }

    // Waits until windows of each of the widths are mapped; false on timeout.
    bool WaitForMaps(std::multiset<int> widths, std::chrono::seconds timeout) {
        const Clock::time_point end = Clock::now() + timeout;
        while (!widths.empty() && Clock::now() < end) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (event == nullptr) {
                if (xcb_connection_has_error(m_connection) != 0) {
                    return false;
                }
                ::usleep(200);
                continue;
            }
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (mapped) {
                const auto found = widths.find(WidthOf(window));
                if (found != widths.end()) {
                    widths.erase(found);
                }
            }
        }
        return widths.empty();
    }

private:
    int WidthOf(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const int width = geometry != nullptr ? geometry->width : -1;
        std::free(geometry);
        return width;
    }

    xcb_connection_t* m_connection;
    bool m_ok = false;
};

// Starts `program` with `arguments` (without the program's own name).
inline pid_t Start(const char* program, std::vector<const char*> arguments = {}) {
    arguments.insert(arguments.begin(), program);
    arguments.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(program, const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    return pid;
}

// Ends a process started by Start (nothing for 0, which kill() would take for the whole group).
inline void Stop(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// One start: exec, first window mapped (timed), then the window of `shownWidth` mapped, a moment
// to paint, and its resident memory.
template <typename State>
void MeasureStart(State& state, const char* program, int firstWidth, int shownWidth) {
    for (auto _ : state) {
        MapWatcher watcher;
        if (!watcher.Ok()) {
            state.SkipWithError("no X server: set DISPLAY");
            return;
        }
        const Clock::time_point start = Clock::now();
        const pid_t pid = Start(program);
        if (!watcher.WaitForMap(firstWidth, std::chrono::seconds(30))) {
            Stop(pid);
            state.SkipWithError("the first window was never mapped");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (shownWidth != firstWidth && !watcher.WaitForMap(shownWidth, std::chrono::seconds(30))) {
            Stop(pid);
            state.SkipWithError("the main window was never shown");
            return;
        }
        ::usleep(300 * 1000);
        state.counters["rss_MiB"] = ResidentMiB(pid).value_or(0.0);
        Stop(pid);
    }
}

// The baseline of the start-up benchmarks: a bare Qt window of the main window's size.
template <typename State> void MeasureBareWindowStart(State& state, const char* bareWindow) {
    MeasureStart(state, bareWindow, 744, 744);
}

} // namespace korvell::bench
