// The press on the capture button to the frozen desktop shown, on a real Wayland desktop: the
// real program (QT_QPA_PLATFORM=wayland) in a headless sway session with the real desktop
// portal (xdg-desktop-portal with -wlr and -gtk), the press going through the compositor's seat.
// The window's 500 ms fade is part of the figure and is subtracted from it.
//
// Shown means sway has mapped a full-screen view of the program. Two ways of seeing it:
//  - sway's window events on a subscribed IPC connection, timestamped as they arrive (no
//    polling; this is the figure the benchmark reports as its time), and
//  - in the PolledTree variant, sway's tree asked for again and again on a persistent IPC
//    connection as a test would (swaymsg -t get_tree): what that sees, and what one look costs.
// The press itself is sent over the same kind of connection, and the clock starts as it leaves.
//
// The time is split with what the session bus carries (a dbus-monitor of its own): the
// program's Screenshot call to the portal, the portal's call to its -wlr backend, the file that
// grim writes for -wlr (/tmp/out.png, its modification time), and the portal's Response to the
// program. After the Response the program reads that PNG, builds the frozen desktop and shows it.
//
// The baseline in the same run is the fade's 500 ms, subtracted. Each iteration is one capture;
// the counters are the medians over the iterations (the time column is their mean).
//
// Needs sway, the portal packages, grim and wtype, as the Wayland desktop tests do; run as root
// the session runs as the user nobody. One session at a time on the machine (-wlr writes one
// fixed file).

#include "../tests/desktop/sway/program_in_session.h"
#include "../tests/desktop/sway/sway_session.h"
#include "desktop_session_bench.h"
#include "process_figures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace korvell::test;
using korvell::bench::Median;

constexpr double kFadeMs = 500.0;

// Wall-clock seconds: what dbus-monitor stamps its messages with and file times use.
double Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool ReadFull(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteFull(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// One connection to sway's IPC socket (what swaymsg speaks), without starting a process a look.
class SwayIpc {
public:
    static constexpr std::uint32_t kRunCommand = 0;
    static constexpr std::uint32_t kSubscribe = 2;
    static constexpr std::uint32_t kGetTree = 4;
    static constexpr std::uint32_t kWindowEvent = 0x80000003u;

    explicit SwayIpc(const QString& socketPath) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        if (m_fd < 0 || static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
            Close();
            return;
        }
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            Close();
        }
    }
    ~SwayIpc() { Close(); }
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;

    bool Ok() const { return m_fd >= 0; }

    bool Send(std::uint32_t type, const QByteArray& payload) const {
        QByteArray message("i3-ipc");
        const auto length = static_cast<std::uint32_t>(payload.size());
        message.append(reinterpret_cast<const char*>(&length), sizeof(length));
        message.append(reinterpret_cast<const char*>(&type), sizeof(type));
        message.append(payload);
        return Ok() &&
               WriteFull(m_fd, message.constData(), static_cast<std::size_t>(message.size()));
    }

    // The next message (a reply or an event) and its type; nullopt when the connection ends.
    std::optional<std::pair<std::uint32_t, QByteArray>> Receive() const {
        char header[14];
        if (!Ok() || !ReadFull(m_fd, header, sizeof(header)) ||
            std::memcmp(header, "i3-ipc", 6) != 0) {
            return std::nullopt;
        }
        std::uint32_t length = 0;
        std::uint32_t type = 0;
        std::memcpy(&length, header + 6, sizeof(length));
        std::memcpy(&type, header + 10, sizeof(type));
        QByteArray payload(static_cast<qsizetype>(length), Qt::Uninitialized);
        if (!ReadFull(m_fd, payload.data(), length)) {
            return std::nullopt;
        }
        return std::make_pair(type, payload);
    }

    std::optional<QByteArray> Ask(std::uint32_t type, const QByteArray& payload) const {
        if (!Send(type, payload)) {
            return std::nullopt;
        }
        auto reply = Receive();
        if (!reply) {
            return std::nullopt;
        }
        return reply->second;
    }

    bool Command(const QString& command) const {
        const auto reply = Ask(kRunCommand, command.toUtf8());
        return reply && !reply->contains("\"success\": false") &&
               !reply->contains("\"success\":false");
    }

    // Ends a Receive() waiting in another thread.
    void Shutdown() const {
        if (Ok()) {
            ::shutdown(m_fd, SHUT_RDWR);
        }
    }

private:
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }
    int m_fd = -1;
};

// A view that fills the output, or that sway has made full-screen: a frozen desktop.
bool CoversOutput(const QJsonObject& node) {
    const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
    const QRect place(
        rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
        rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt());
    return node.value(QStringLiteral("fullscreen_mode")).toInt() != 0 ||
           place.contains(QRect(0, 0, kOutputWidth, kOutputHeight));
}

bool TreeHasFullScreenViewOf(const QJsonObject& node, qint64 pid) {
    if (node.contains(QStringLiteral("pid")) &&
        static_cast<qint64>(node.value(QStringLiteral("pid")).toDouble()) == pid &&
        CoversOutput(node)) {
        return true;
    }
    for (const char* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
            if (TreeHasFullScreenViewOf(child.toObject(), pid)) {
                return true;
            }
        }
    }
    return false;
}

// sway's window events as they arrive, each with its arrival time.
class WindowEvents {
public:
    explicit WindowEvents(const QString& socketPath) : m_ipc(socketPath) {
        const auto reply = m_ipc.Ask(SwayIpc::kSubscribe, R"(["window"])");
        if (!reply || !reply->contains("true")) {
            return;
        }
        m_ok = true;
        m_reader = std::thread([this] {
            while (const auto message = m_ipc.Receive()) {
                const double at = Now();
                if (message->first != SwayIpc::kWindowEvent) {
                    continue;
                }
                const QJsonObject event = QJsonDocument::fromJson(message->second).object();
                const QJsonObject container = event.value(QStringLiteral("container")).toObject();
                const auto pid =
                    static_cast<qint64>(container.value(QStringLiteral("pid")).toDouble());
                const std::lock_guard lock(m_mutex);
                if (CoversOutput(container)) {
                    m_fullScreenAt.push_back({pid, at});
                    m_fullScreenNamedAt.push_back(
                        {container.value(QStringLiteral("name")).toString(), at});
                }
            }
        });
    }
    ~WindowEvents() {
        m_ipc.Shutdown();
        if (m_reader.joinable()) {
            m_reader.join();
        }
    }
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    bool Ok() const { return m_ok; }

    // The first time after `since` that a view of `pid` was full-screen in an event.
    std::optional<double> FullScreenSince(qint64 pid, double since) const {
        const std::lock_guard lock(m_mutex);
        for (const auto& [who, at] : m_fullScreenAt) {
            if (who == pid && at >= since) {
                return at;
            }
        }
        return std::nullopt;
    }

    // The first time after `since` that a view named `name` was full-screen in an event.
    std::optional<double> FullScreenNamedSince(const QString& name, double since) const {
        const std::lock_guard lock(m_mutex);
        for (const auto& [who, at] : m_fullScreenNamedAt) {
            if (who == name && at >= since) {
                return at;
            }
        }
        return std::nullopt;
    }

private:
    SwayIpc m_ipc;
    bool m_ok = false;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<std::pair<qint64, double>> m_fullScreenAt;
    std::vector<std::pair<QString, double>> m_fullScreenNamedAt;
};

// What the session bus carries of the screenshot: calls to the portal and its backend, and the
// portal's answers, stamped by dbus-monitor.
struct BusTimes {
    std::optional<double> screenshotCall; // program -> xdg-desktop-portal
    std::optional<double> backendCall;    // xdg-desktop-portal -> -wlr
    std::optional<double> response;       // xdg-desktop-portal -> program
};

BusTimes ReadBusTimes(const QString& logPath, double since) {
    BusTimes times;
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return times;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype timeAt = line.indexOf(" time=");
        if (timeAt < 0 || !(line.startsWith("method call") || line.startsWith("signal"))) {
            continue;
        }
        const qsizetype end = line.indexOf(' ', timeAt + 6);
        const double at = line.mid(timeAt + 6, end - timeAt - 6).toDouble();
        if (at < since) {
            continue;
        }
        const auto first = [at](std::optional<double>& slot) {
            if (!slot) {
                slot = at;
            }
        };
        if (line.contains("interface=org.freedesktop.portal.Screenshot; member=Screenshot")) {
            first(times.screenshotCall);
        } else if (line.contains("interface=org.freedesktop.impl.portal.Screenshot; "
                                 "member=Screenshot")) {
            first(times.backendCall);
        } else if (line.contains("interface=org.freedesktop.portal.Request; member=Response")) {
            first(times.response);
        }
    }
    return times;
}

std::optional<double> FileTime(const char* path) {
    struct stat status {};
    if (::stat(path, &status) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(status.st_mtim.tv_sec) +
           static_cast<double>(status.st_mtim.tv_nsec) * 1e-9;
}

// The session, the program and the watchers, shared by every benchmark of the run.
struct Desktop {
    std::unique_ptr<SwaySession> session;
    std::unique_ptr<ProgramInSession> program;
    std::unique_ptr<SwayIpc> commands;
    std::unique_ptr<SwayIpc> looks;
    std::unique_ptr<WindowEvents> events;
    std::unique_ptr<QProcess> busMonitor;
    QString problem;

    ~Desktop() {
        events.reset();
        looks.reset();
        commands.reset();
        for (QProcess* process : {busMonitor.get()}) {
            if (process != nullptr && process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(3000);
                }
            }
        }
        program.reset();
        session.reset(); // the compositor and the portal last
    }
};

std::unique_ptr<Desktop>& TheDesktop() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

Desktop* StartDesktop() {
    std::unique_ptr<Desktop>& desktop = TheDesktop();
    if (desktop) {
        return desktop->problem.isEmpty() ? desktop.get() : nullptr;
    }
    desktop = std::make_unique<Desktop>();
    Desktop& d = *desktop;
    d.session = std::make_unique<SwaySession>(SwaySessionOptions{});
    if (!d.session->Running()) {
        d.problem = d.session->Problem();
        return nullptr;
    }
    const QProcessEnvironment client = d.session->ClientEnvironment();
    const QString socket = client.value(QStringLiteral("SWAYSOCK"));
    d.commands = std::make_unique<SwayIpc>(socket);
    d.looks = std::make_unique<SwayIpc>(socket);
    d.events = std::make_unique<WindowEvents>(socket);
    if (!d.commands->Ok() || !d.looks->Ok() || !d.events->Ok()) {
        d.problem = QStringLiteral("cannot speak to sway on ") + socket;
        return nullptr;
    }
    d.busMonitor = d.session->Start(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--session"),
         QStringLiteral("type='method_call',interface='org.freedesktop.portal.Screenshot'"),
         QStringLiteral("type='method_call',interface='org.freedesktop.impl.portal.Screenshot'"),
         QStringLiteral("type='signal',interface='org.freedesktop.portal.Request',"
                        "member='Response'")},
        client, QStringLiteral("bench-bus"));
    d.program = std::make_unique<ProgramInSession>(*d.session,
                                                   ProgramSetup{"wayland", "wayland", true, {}});
    if (!d.program->WaitForMainWindow().has_value()) {
        d.problem = QStringLiteral("the main window never showed: ") +
                    QString::fromStdString(d.program->Describe()) + QLatin1Char('\n') +
                    d.program->Log();
        return nullptr;
    }
    return desktop.get();
}

// How one press went.
struct PressTimes {
    double pressed = 0;                 // the press left for sway
    std::optional<double> shownByEvent; // sway's event: a full-screen view of ours
    std::optional<double> shownByLook;  // the look at the tree that first saw it
    std::vector<double> lookMs;         // every look's own time
};

// Presses at `at` and waits (at most 10 s) until a view of `pid` fills the output; with
// `lookEveryMs`, looks at sway's tree every so many milliseconds meanwhile.
std::optional<PressTimes> PressUntilFullScreen(Desktop& d, qint64 pid, QPoint at,
                                               int lookEveryMs = 0) {
    const bool lookAtTree = lookEveryMs > 0;
    if (!d.commands->Command(
            QStringLiteral("seat seat0 cursor set %1 %2").arg(at.x()).arg(at.y()))) {
        return std::nullopt;
    }
    QThread::msleep(150); // the program learns where the pointer is
    PressTimes times;
    times.pressed = Now();
    if (!d.commands->Command(QStringLiteral("seat seat0 cursor press button1"))) {
        return std::nullopt;
    }
    const double deadline = times.pressed + 10.0;
    while (Now() < deadline) {
        if (lookAtTree) {
            const double start = Now();
            const auto tree = d.looks->Ask(SwayIpc::kGetTree, {});
            if (!tree) {
                return std::nullopt;
            }
            const bool seen = TreeHasFullScreenViewOf(QJsonDocument::fromJson(*tree).object(), pid);
            const double end = Now();
            times.lookMs.push_back((end - start) * 1e3);
            if (seen && !times.shownByLook) {
                times.shownByLook = end;
            }
            const double next = start + lookEveryMs * 1e-3;
            if (Now() < next) {
                QThread::usleep(static_cast<unsigned long>((next - Now()) * 1e6));
            }
        } else {
            QThread::usleep(500);
        }
        times.shownByEvent = d.events->FullScreenSince(pid, times.pressed);
        if (times.shownByEvent && (!lookAtTree || times.shownByLook)) {
            return times;
        }
    }
    return times;
}

// Press on cmdScreen to the frozen desktop shown; then release and wait, untimed, until the main
// window is back alone. Argument: 0 watches sway's events only; N > 0 also looks at its tree
// every N ms (a look costs about 0.2 ms of this process and more of sway's: looking back to back
// slows the capture itself).
void BM_PressToFrozenDesktop(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    const int lookEveryMs = static_cast<int>(state.range(0));
    const bool lookAtTree = lookEveryMs > 0;
    const QString busLog = d->session->LogPath(QStringLiteral("bench-bus"));
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        const QPoint button = d->program->CaptureButton();
        const auto shotBefore = FileTime("/tmp/out.png");
        const auto times = PressUntilFullScreen(*d, d->program->Pid(), button, lookEveryMs);
        if (!times || !times->shownByEvent) {
            d->commands->Command(QStringLiteral("seat seat0 cursor release button1"));
            state.SkipWithError(("the frozen desktop was not shown; " + d->program->Describe() +
                                 "\n" + d->program->Log().toStdString())
                                    .c_str());
            return;
        }
        const double total = *times->shownByEvent - times->pressed;
        state.SetIterationTime(total);

        // Untimed: the button goes up, the capture ends, the window comes back.
        d->commands->Command(QStringLiteral("seat seat0 cursor release button1"));
        if (!WaitUntil([&] { return d->program->BackAlone(); }, 5000)) {
            d->session->Key(QStringLiteral("Escape"));
            if (!WaitUntil([&] { return d->program->BackAlone(); }, 5000)) {
                state.SkipWithError(
                    ("the main window did not come back; " + d->program->Describe()).c_str());
                return;
            }
        }
        QThread::msleep(300); // dbus-monitor has written, the portal is idle again

        auto& counters = samples;
        counters["shown_ms"].push_back(total * 1e3);
        counters["less_fade_ms"].push_back(total * 1e3 - kFadeMs);
        const BusTimes bus = ReadBusTimes(busLog, times->pressed);
        const auto shot = FileTime("/tmp/out.png");
        if (bus.screenshotCall) {
            // The fade (and whatever runs before the portal is asked).
            counters["press_to_call_ms"].push_back((*bus.screenshotCall - times->pressed) * 1e3);
        }
        if (bus.screenshotCall && bus.backendCall) {
            counters["call_to_backend_ms"].push_back((*bus.backendCall - *bus.screenshotCall) *
                                                     1e3);
        }
        if (bus.backendCall && shot && shot != shotBefore) {
            counters["backend_to_png_ms"].push_back((*shot - *bus.backendCall) * 1e3);
        }
        if (shot && shot != shotBefore && bus.response) {
            counters["png_to_response_ms"].push_back((*bus.response - *shot) * 1e3);
        }
        if (bus.screenshotCall && bus.response) {
            counters["portal_round_trip_ms"].push_back((*bus.response - *bus.screenshotCall) * 1e3);
        }
        if (bus.response) {
            // Reading the PNG, the frozen desktop built, shown and mapped by sway.
            counters["response_to_shown_ms"].push_back((*times->shownByEvent - *bus.response) *
                                                       1e3);
        }
        if (lookAtTree && times->shownByLook) {
            const double look = Median(times->lookMs);
            counters["shown_by_look_ms"].push_back((*times->shownByLook - times->pressed) * 1e3);
            counters["look_ms"].push_back(look);
            counters["looks"].push_back(static_cast<double>(times->lookMs.size()));
            // A look sees the view up to one period after it was mapped, half of one on average.
            counters["shown_by_look_corrected_ms"].push_back(
                (*times->shownByLook - times->pressed) * 1e3 - lookEveryMs / 2.0);
            counters["look_lag_ms"].push_back((*times->shownByLook - *times->shownByEvent) * 1e3);
        }
    }
    for (const auto& [name, values] : samples) {
        state.counters[name + "_median"] = Median(values);
    }
}
BENCHMARK(BM_PressToFrozenDesktop)
    ->Arg(0)
    ->Arg(2)
    ->Arg(20)
    ->ArgName("look_every_ms")
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

// The portal's Screenshot for a plain D-Bus client in the session: the call leaving the client to
// the portal's Response arriving there, as the client measures it. The baseline of the pick below.
void BM_PortalScreenshotRoundTrip(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        std::string problem;
        const auto ms = korvell::bench::PlainPortalScreenshotMs(
            *d->session, QStringLiteral(KORVELL_PORTAL_CLIENT), problem);
        if (!ms) {
            state.SkipWithError(problem.c_str());
            return;
        }
        samples.push_back(*ms);
        state.SetIterationTime(*ms / 1e3);
    }
    state.counters["client_round_trip_ms_median"] = Median(samples);
}
BENCHMARK(BM_PortalScreenshotRoundTrip)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

// `korvell-color-picker --pick` started to its frozen desktop shown (sway's event: a full-screen
// view captioned "Pick a Color", the caption the windows take once the picture is in); then
// Escape, untimed.
void BM_PickToFrozenDesktop(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    const QString busLog = d->session->LogPath(QStringLiteral("bench-bus"));
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        const double started = Now();
        const std::unique_ptr<QProcess> picker =
            korvell::bench::StartPickerInSession(*d->session, QStringLiteral("bench-picker"));
        std::optional<double> shown;
        WaitUntil(
            [&] {
                shown = d->events->FullScreenNamedSince(QStringLiteral("Pick a Color"), started);
                return shown.has_value() || picker->state() == QProcess::NotRunning;
            },
            15000);
        if (!shown) {
            state.SkipWithError("the frozen desktop was not shown");
            return;
        }
        state.SetIterationTime(*shown - started);
        samples["exec_to_shown_ms"].push_back((*shown - started) * 1e3);
        d->session->Key(QStringLiteral("Escape"));
        if (!picker->waitForFinished(10000)) {
            picker->kill();
            picker->waitForFinished(3000);
        }
        QThread::msleep(300); // dbus-monitor has written, the portal is idle again
        const BusTimes bus = ReadBusTimes(busLog, started);
        if (bus.screenshotCall && bus.response) {
            samples["exec_to_call_ms"].push_back((*bus.screenshotCall - started) * 1e3);
            samples["portal_round_trip_ms"].push_back((*bus.response - *bus.screenshotCall) * 1e3);
            samples["response_to_shown_ms"].push_back((*shown - *bus.response) * 1e3);
        }
    }
    for (const auto& [name, values] : samples) {
        state.counters[name + "_median"] = Median(values);
    }
}
BENCHMARK(BM_PickToFrozenDesktop)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// One look at sway's tree as the polling above makes it: ask, receive, parse, search.
void BM_LookAtTree(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    const qint64 pid = d->program->Pid();
    for (auto _ : state) {
        const auto tree = d->looks->Ask(SwayIpc::kGetTree, {});
        benchmark::DoNotOptimize(
            tree && TreeHasFullScreenViewOf(QJsonDocument::fromJson(*tree).object(), pid));
    }
}
BENCHMARK(BM_LookAtTree)->Unit(benchmark::kMicrosecond);

// The same look as the tests make it: a swaymsg process (through setpriv when run as root).
void BM_LookAtTreeWithSwaymsg(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(d->session->Views().size());
    }
}
BENCHMARK(BM_LookAtTreeWithSwaymsg)->Iterations(20)->Unit(benchmark::kMillisecond);

// Where the portal's round trip goes: grim reading the output and writing it as a PNG (what the
// portal's -wlr backend has it do), against grim writing the same pixels uncompressed (PPM).
// Both run as processes in the session, as -wlr starts them.
void Grim(benchmark::State& state, const QString& type) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    const QString file = d->session->Folder() + QStringLiteral("/runtime/bench-shot.") + type;
    for (auto _ : state) {
        if (!d->session->Run(QStringLiteral("grim"), {QStringLiteral("-t"), type, file})
                 .Succeeded()) {
            state.SkipWithError("grim failed");
            return;
        }
    }
}
// What starting any process in the session costs (setpriv when run as root): grim's share
// without it.
void BM_StartProcessInSession(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(d->session->Run(QStringLiteral("true"), {}).Succeeded());
    }
}
BENCHMARK(BM_StartProcessInSession)->Iterations(10)->Unit(benchmark::kMillisecond);
void BM_GrimPng(benchmark::State& state) {
    Grim(state, QStringLiteral("png"));
}
void BM_GrimPpm(benchmark::State& state) {
    Grim(state, QStringLiteral("ppm"));
}
BENCHMARK(BM_GrimPng)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrimPpm)->Iterations(10)->Unit(benchmark::kMillisecond);

// The program's share after the portal answers: reading the portal's PNG of the whole output and
// converting it to the frozen desktop's format, here in this process.
void BM_DecodeScreenshot(benchmark::State& state) {
    QFile file(QStringLiteral("/tmp/out.png"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no screenshot in /tmp/out.png (run a capture first)");
        return;
    }
    const QByteArray png = file.readAll();
    for (auto _ : state) {
        QImage image;
        image.loadFromData(png, "PNG");
        const QImage frozen = image.convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(frozen.constBits());
    }
    QImage image;
    image.loadFromData(png, "PNG");
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
    state.counters["png_KiB"] = static_cast<double>(png.size()) / 1024.0;
}
BENCHMARK(BM_DecodeScreenshot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheDesktop().reset(); // the session ends here, its processes with it
    return 0;
}
