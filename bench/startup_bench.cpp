// Start-up of the desktop program against a bare Qt window program, on the X server named by
// DISPLAY (for example a private Xvfb):
//   - time from exec to the first window mapped (the splash; the bare program's one window);
//   - resident memory once the main window is shown (the bare program: once its window is).
// Each repetition is one fresh start; run with --benchmark_repetitions=10 for medians of 10, and
// with --benchmark_enable_random_interleaving=true so that both programs meet the same moments of
// a busy machine (start-up times here drift by more than the difference being measured).
//
// The windows are seen from outside, as a desktop sees them: the benchmark watches the root
// window for map notifications, so the programs run unmodified.

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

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

    // Waits until a window of the given width (any width when 0) is mapped; false on timeout.
    bool WaitForMap(int width, std::chrono::seconds timeout) {
        const Clock::time_point end = Clock::now() + timeout;
        while (Clock::now() < end) {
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
            if (mapped && (width == 0 || WidthOf(window) == width)) {
                return true;
            }
        }
        return false;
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

pid_t Start(const char* program) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

std::optional<double> ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0; // kB
        }
    }
    return std::nullopt;
}

// One start: exec, first window mapped (timed), then the window of `shownWidth` mapped, a moment
// to paint, and its resident memory.
void MeasureStart(benchmark::State& state, const char* program, int firstWidth, int shownWidth) {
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

void BM_BareQtWindow(benchmark::State& state) {
    MeasureStart(state, KORVELL_BARE_WINDOW, 744, 744);
}

// The splash (502 wide) is the first window; the main window (744 wide) follows its five seconds.
void BM_KorvellColorPicker(benchmark::State& state) {
    MeasureStart(state, KORVELL_PROGRAM, 502, 744);
}

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KorvellColorPicker)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
