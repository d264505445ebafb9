// The pick from anywhere (korvell-color-picker --pick), on the X server named by DISPLAY (for
// example a private Xvfb with one 1920x1080 screen, or a 4480x1440 one made into a 2560x1440 and
// a 1920x1080 monitor with xrandr --setmonitor; start that Xvfb with -noreset, or it forgets the
// monitors as soon as xrandr, its last client, leaves):
//   - exec to the frozen desktop mapped on every monitor, against exec to a bare Qt window
//     mapped, with the resident memory of each once shown (on X the picker is the command;
//     where it runs as a process of its own, the command that waits for it is counted apart),
//     and exec to the magnifier shown beside the pointer (magnifier_shown_ms);
//   - the magnifier's update after a pointer move (the move and the repaint of what changed), at
//     each enlargement, in process CPU time;
//   - the clipboard keeper that stays after a pick: its resident memory and the processor time
//     it uses while it waits.
// Run with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true for medians.

#include "process_watch.h"
#include "ui/pick/magnifier.h"
#include "ui/pick/pick_overlay.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <benchmark/benchmark.h>
#include <xcb/randr.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace korvell::bench;

// The widths of the X server's monitors, as the picker covers them.
std::multiset<int> MonitorWidths() {
    std::multiset<int> widths;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_randr_get_monitors_reply_t* monitors = xcb_randr_get_monitors_reply(
            connection, xcb_randr_get_monitors(connection, root, 1), nullptr);
        if (monitors != nullptr) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                widths.insert(it.data->width);
            }
            std::free(monitors);
        }
    }
    xcb_disconnect(connection);
    return widths;
}

// The first child of a process (a picker's picking process, where it has one), or 0.
pid_t ChildOf(pid_t pid) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

// A small square of the root window where the magnifier shows once the pick has drawn it: the
// pointer is put at a known place first, and the square is watched until it changes. The frozen
// desktop itself looks like the screen it froze, so the magnifier is the first sign that the
// picture is in and the pick can be used.
class MagnifierWatcher {
public:
    MagnifierWatcher() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0) {
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const QPoint pointer(200, 200);
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0,
                         static_cast<std::int16_t>(pointer.x()),
                         static_cast<std::int16_t>(pointer.y()));
        const QRect box = korvell::Magnifier().Place(pointer, QRect(0, 0, 10000, 10000));
        // In the caption under the cells (a dark bar with the code): the cells alone may look
        // like the desktop they enlarge, as they do over one even grey.
        m_square = QRect(box.left() + box.width() / 2, box.bottom() - 15, 16, 16);
        m_before = Square();
    }
    MagnifierWatcher(const MagnifierWatcher&) = delete;
    MagnifierWatcher& operator=(const MagnifierWatcher&) = delete;
    ~MagnifierWatcher() { xcb_disconnect(m_connection); }

    bool Ok() const { return !m_before.empty(); }

    // Waits until the square shows something else; false on timeout.
    bool WaitForChange(std::chrono::seconds timeout) {
        const Clock::time_point end = Clock::now() + timeout;
        while (Clock::now() < end) {
            const std::string now = Square();
            if (!now.empty() && now != m_before) {
                return true;
            }
            ::usleep(500);
        }
        return false;
    }

private:
    std::string Square() {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                              static_cast<std::int16_t>(m_square.x()),
                                              static_cast<std::int16_t>(m_square.y()),
                                              static_cast<std::uint16_t>(m_square.width()),
                                              static_cast<std::uint16_t>(m_square.height()), ~0u),
                                nullptr);
        std::string pixels;
        if (image != nullptr) {
            pixels.assign(reinterpret_cast<const char*>(xcb_get_image_data(image)),
                          static_cast<std::size_t>(xcb_get_image_data_length(image)));
            std::free(image);
        }
        return pixels;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    QRect m_square;
    std::string m_before;
};

void BM_BareQtWindow(benchmark::State& state) {
    MeasureBareWindowStart(state, KORVELL_BARE_WINDOW);
}

void BM_PickFrozenDesktop(benchmark::State& state) {
    const std::multiset<int> widths = MonitorWidths();
    for (auto _ : state) {
        MapWatcher watcher;
        MagnifierWatcher magnifier;
        if (!watcher.Ok() || !magnifier.Ok() || widths.empty()) {
            state.SkipWithError("no X server with monitors: set DISPLAY");
            return;
        }
        const Clock::time_point start = Clock::now();
        const pid_t pid = Start(KORVELL_PROGRAM, {"--pick", "--no-copy"});
        if (!watcher.WaitForMaps(widths, std::chrono::seconds(30))) {
            Stop(ChildOf(pid));
            Stop(pid);
            state.SkipWithError("the frozen desktop was never mapped on every monitor");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!magnifier.WaitForChange(std::chrono::seconds(30))) {
            Stop(ChildOf(pid));
            Stop(pid);
            state.SkipWithError("the magnifier never showed");
            return;
        }
        state.counters["magnifier_shown_ms"] =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ::usleep(300 * 1000);
        // On X the command is the picker; elsewhere it waits for a picker of its own.
        const pid_t child = ChildOf(pid);
        state.counters["rss_MiB"] = ResidentMiB(child != 0 ? child : pid).value_or(0.0);
        if (child != 0) {
            state.counters["waiting_rss_MiB"] = ResidentMiB(pid).value_or(0.0);
        }
        Stop(child);
        Stop(pid);
    }
}

void BM_ClipboardKeeper(benchmark::State& state) {
    for (auto _ : state) {
        int input[2];
        int answer[2];
        if (::pipe(input) != 0 || ::pipe(answer) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const Clock::time_point start = Clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::dup2(answer[1], STDOUT_FILENO);
            ::close(input[1]);
            ::close(answer[0]);
            ::execl(KORVELL_KEEPER, KORVELL_KEEPER, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(answer[1]);
        const char code[] = "#12AB9F";
        (void)!::write(input[1], code, sizeof code - 1);
        ::close(input[1]);
        char reply[16] = {};
        const bool owned =
            ::read(answer[0], reply, sizeof reply - 1) > 0 && std::string(reply) == "owned\n";
        ::close(answer[0]);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!owned) {
            Stop(pid);
            state.SkipWithError("the keeper did not take the clipboard");
            return;
        }
        const long long before = CpuTicks(pid).value_or(0);
        ::sleep(2);
        state.counters["rss_MiB"] = ResidentMiB(pid).value_or(0.0);
        state.counters["cpu_ticks_in_2s"] = static_cast<double>(CpuTicks(pid).value_or(0) - before);
        Stop(pid);
    }
}

// The magnifier follows a pointer moving one pixel at a time across a display: each step moves
// it and repaints what changed (its old and new place), as a pointer move does.
void BM_MagnifierUpdate(benchmark::State& state) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    QImage desktop(size, QImage::Format_RGB32);
    for (int y = 0; y < desktop.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(desktop.scanLine(y));
        for (int x = 0; x < desktop.width(); ++x) {
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
    }
    korvell::Magnifier magnifier;
    magnifier.Step(static_cast<int>(state.range(0)) - korvell::Magnifier::kDefaultLevel);
    korvell::PickOverlay overlay(desktop, desktop.rect(), screen, magnifier);
    overlay.showFullScreen();
    QApplication::processEvents();
    QPoint pixel(100, 300);
    for (auto _ : state) {
        pixel.rx() = pixel.x() < size.width() - 200 ? pixel.x() + 1 : 100;
        overlay.ShowMagnifier(korvell::PickOverlay::Target{overlay.LocalPoint(pixel), pixel,
                                                           QStringLiteral("#123456"),
                                                           QColor(desktop.pixel(pixel))});
        overlay.repaint(overlay.MagnifierRect().adjusted(-40, -40, 40, 40));
    }
    state.counters["cell_px"] = magnifier.CellSize();
}

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickFrozenDesktop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardKeeper)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagnifierUpdate)
    ->DenseRange(0, static_cast<int>(korvell::Magnifier::kCellSizes.size()) - 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
