// The pick from anywhere on KDE Plasma: `korvell-color-picker --pick` started to its frozen
// desktop shown, against the desktop portal's own Screenshot round trip for a plain D-Bus client
// in the same session: KWin 5.27 on a virtual output with the real portal and its KDE
// backend, the session of the KDE desktop tests, with the program installed (KWin gives it its
// own picture).
//
// Covered means KWin has a window of the program with the frozen desktop's caption over the whole
// output (a KWin script loaded for the run prints, with KWin's own clock, every window that is
// added or changes its place or full-screen state). Shown means KWin's picture of the output
// shows the pick's magnifier, which comes with the desktop's picture. The desktop's part comes
// from what the session bus carries (a dbus-monitor of its own): the call for the picture and its
// answer.
//
// Each iteration is one screenshot or one pick (cancelled with Escape once shown); the counters
// are medians over the iterations.
//
// The main window's capture: the press on its capture button to the frozen desktop shown by the
// window itself. The window fades out (500 ms), goes full screen, the desktop's picture is taken
// through it and the window then draws it; shown means KWin's picture of what the window draws
// is full screen and opaque (the window is clear until the desktop's picture is in).

#include "../tests/desktop/kde/kde_program.h"
#include "desktop_session_bench.h"
#include "process_figures.h"
#include "test_paths.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

namespace {

using namespace korvell::test;
using korvell::bench::Median;

constexpr const char* kFrozenDesktopCaption = "Pick a Color";

double Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Every window KWin adds, and every change of its place or full-screen state, printed with the
// time in milliseconds.
constexpr const char* kWindowWatch = R"(
function report(w) {
    print("korvell-bench-window " + Date.now() + " " + w.pid + " " + w.x + " " + w.y + " " +
          w.width + " " + w.height + " " + w.caption);
}
workspace.clientAdded.connect(function(w) {
    report(w);
    w.frameGeometryChanged.connect(function() { report(w); });
    w.fullScreenChanged.connect(function() { report(w); });
    w.captionChanged.connect(function() { report(w); });
});
)";

// The first time after `since` that KWin reported a window with the frozen desktop's caption
// over the whole output.
std::optional<double> ShownSince(const KdeSession& session, double since) {
    QFile log(session.LogPath(QStringLiteral("kwin")));
    if (!log.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QString cover = QStringLiteral(" 0 0 %1 %2 %3")
                              .arg(kKdeOutputWidth)
                              .arg(kKdeOutputHeight)
                              .arg(QLatin1String(kFrozenDesktopCaption));
    for (const QByteArray& line : log.readAll().split('\n')) {
        const qsizetype at = line.indexOf("korvell-bench-window ");
        if (at < 0 || !QString::fromUtf8(line).endsWith(cover)) {
            continue;
        }
        const double time = line.mid(at + 21).split(' ').value(0).toDouble() / 1e3;
        if (time >= since) {
            return time;
        }
    }
    return std::nullopt;
}

// The call for the desktop's picture after `since` and its answer, as dbus-monitor stamped them:
// the portal's Screenshot and its Response, or KWin's own CaptureWorkspace (the program
// installed) and KWin's return of it.
struct BusTimes {
    std::optional<double> call;
    std::optional<double> response;
    bool kwin = false; // the picture was KWin's own
};

BusTimes ReadBusTimes(const QString& logPath, double since) {
    BusTimes times;
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return times;
    }
    const auto field = [](const QByteArray& line, const char* name) {
        const QByteArray key = QByteArray(" ") + name + '=';
        const qsizetype at = line.indexOf(key);
        if (at < 0) {
            return QByteArray();
        }
        const qsizetype from = at + key.size();
        const qsizetype end = line.indexOf(' ', from);
        return line.mid(from, end < 0 ? -1 : end - from).replace(";", "");
    };
    QByteArray caller;
    QByteArray serial;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray time = field(line, "time");
        if (time.isEmpty() || time.toDouble() < since) {
            continue;
        }
        const double at = time.toDouble();
        if (!times.call) {
            if (line.contains("interface=org.freedesktop.portal.Screenshot; member=Screenshot")) {
                times.call = at;
            } else if (line.contains(
                           "interface=org.kde.KWin.ScreenShot2; member=CaptureWorkspace")) {
                times.call = at;
                times.kwin = true;
                caller = field(line, "sender");
                serial = field(line, "serial");
            }
        } else if (!times.response) {
            if (times.kwin
                    ? line.startsWith("method return") && field(line, "destination") == caller &&
                          field(line, "reply_serial") == serial
                    : line.contains("interface=org.freedesktop.portal.Request; "
                                    "member=Response")) {
                times.response = at;
            }
        }
    }
    return times;
}

// A look at the screen: whether it shows what is waited for, and when it was asked of KWin.
using Look = std::function<bool(double& askedAt)>;

// The first moment a look saw what it waits for: looked for again and again, each look stamped
// when it went to KWin, from the answer with the desktop's picture after `since` on (looks before
// it would slow KWin, which takes that picture). The median time between two looks, the figure's
// resolution, goes to `lookInterval`.
std::optional<double> SeenSince(const QString& busLog, double since, const Look& look,
                                double& lookInterval) {
    if (!PollUntil([&] { return ReadBusTimes(busLog, since).response.has_value(); }, 15000, 2)) {
        return std::nullopt;
    }
    std::optional<double> seen;
    double lastLook = 0;
    std::vector<double> intervals;
    PollUntil(
        [&] {
            double askedAt = 0;
            const bool sees = look(askedAt);
            if (lastLook > 0 && askedAt > 0) {
                intervals.push_back((askedAt - lastLook) * 1e3);
            }
            lastLook = askedAt;
            if (sees && askedAt > 0) {
                seen = askedAt;
            }
            return seen.has_value();
        },
        15000, 1);
    lookInterval = Median(intervals);
    return seen;
}

// The window `id` draws an opaque full-output picture itself (it is clear until the desktop's
// picture is in).
Look WindowOpaque(const KdeSession& session, const QString& id) {
    return [&session, id](double& askedAt) {
        const QImage own = session.GrabWindow(id, &askedAt);
        bool opaque = own.size() == QSize(kKdeOutputWidth, kKdeOutputHeight);
        for (int y = 0; opaque && y < own.height(); y += 7) {
            const auto* line = reinterpret_cast<const QRgb*>(own.constScanLine(y));
            for (int x = 0; opaque && x < own.width(); x += 7) {
                opaque = qAlpha(line[x]) == 255;
            }
        }
        return opaque;
    };
}

// The output shows something besides the background: the pick's magnifier, which the pick's
// windows draw with the first frame of the desktop's picture (drawing nothing before). Asked of
// the output, not of the window: KWin answers for a full-screen window only when it paints it
// again, which the frozen desktop, once drawn, never needs.
Look MagnifierShown(const KdeSession& session) {
    return [&session](double& askedAt) {
        const QImage output =
            session.Grab(QRect(0, 0, kKdeOutputWidth, kKdeOutputHeight), &askedAt);
        for (int y = 0; y < output.height(); y += 5) {
            const auto* line = reinterpret_cast<const QRgb*>(output.constScanLine(y));
            for (int x = 0; x < output.width(); x += 5) {
                if (line[x] != DesktopPixel(x, y)) {
                    return true;
                }
            }
        }
        return false;
    };
}

struct Desktop {
    std::unique_ptr<KdeSession> session;
    std::unique_ptr<QProcess> busMonitor;
    QString problem;
    ~Desktop() {
        if (busMonitor && busMonitor->state() != QProcess::NotRunning) {
            busMonitor->kill();
            busMonitor->waitForFinished(3000);
        }
        session.reset();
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
    d.session = std::make_unique<KdeSession>(KdeSessionOptions{});
    if (!d.session->Running()) {
        d.problem = d.session->Problem();
        return nullptr;
    }
    const QString script = d.session->Folder() + QStringLiteral("/bench-window-watch.js");
    d.session->WriteFile(QStringLiteral("bench-window-watch.js"), kWindowWatch);
    for (const auto& [method, arguments] : std::vector<std::pair<QString, QVariantList>>{
             {QStringLiteral("loadScript"), {script, QStringLiteral("korvell-bench-watch")}},
             {QStringLiteral("start"), {}}}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
            QStringLiteral("org.kde.kwin.Scripting"), method);
        call.setArguments(arguments);
        if (d.session->Bus().call(call, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage) {
            d.problem = QStringLiteral("KWin did not run the window watch");
            return nullptr;
        }
    }
    d.busMonitor = d.session->Start(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--session"),
         QStringLiteral("type='method_call',interface='org.freedesktop.portal.Screenshot'"),
         QStringLiteral("type='signal',interface='org.freedesktop.portal.Request',"
                        "member='Response'"),
         QStringLiteral("type='method_call',interface='org.kde.KWin.ScreenShot2',"
                        "member='CaptureWorkspace'"),
         QStringLiteral("type='method_return',sender='org.kde.KWin'")},
        d.session->ClientEnvironment(), QStringLiteral("bench-bus"));
    PollUntil([&] { return !d.session->LogTail(QStringLiteral("bench-bus")).isEmpty(); }, 10000);
    return desktop.get();
}

void ClearPictures(const KdeSession& session) {
    for (const QString& name : session.PicturesLeft()) {
        QFile::remove(session.Pictures() + QLatin1Char('/') + name);
    }
}

// The portal's Screenshot for a plain D-Bus client in the session: the call leaving the client to
// the portal's Response arriving there, as the client measures it; and the same two on the bus.
void BM_PortalScreenshotRoundTrip(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    const QString busLog = d->session->LogPath(QStringLiteral("bench-bus"));
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        const double since = Now();
        std::string problem;
        const auto answered = korvell::bench::PlainPortalScreenshotMs(
            *d->session, QStringLiteral(KORVELL_PORTAL_CLIENT), problem);
        if (!answered) {
            state.SkipWithError(problem.c_str());
            return;
        }
        const double ms = *answered;
        state.SetIterationTime(ms / 1e3);
        samples["client_round_trip_ms"].push_back(ms);
        BusTimes bus;
        if (PollUntil(
                [&] {
                    bus = ReadBusTimes(busLog, since);
                    return bus.response.has_value();
                },
                2000, 5) &&
            bus.call) {
            samples["bus_round_trip_ms"].push_back((*bus.response - *bus.call) * 1e3);
        }
        ClearPictures(*d->session);
    }
    for (const auto& [name, values] : samples) {
        state.counters[name + "_median"] = Median(values);
    }
}
BENCHMARK(BM_PortalScreenshotRoundTrip)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

// `korvell-color-picker --pick` started to its frozen desktop shown; then Escape, untimed.
void BM_PickToFrozenDesktop(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    const QString busLog = d->session->LogPath(QStringLiteral("bench-bus"));
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        d->session->MovePointer(QPoint(1000, 600));
        const double started = Now();
        const std::unique_ptr<QProcess> picker =
            korvell::bench::StartPickerInSession(*d->session, QStringLiteral("bench-picker"));
        std::optional<double> covered;
        PollUntil(
            [&] {
                covered = ShownSince(*d->session, started);
                return covered.has_value() || picker->state() == QProcess::NotRunning;
            },
            15000, 5);
        std::optional<double> shown;
        double lookInterval = 0;
        if (covered) {
            shown = SeenSince(busLog, started, MagnifierShown(*d->session), lookInterval);
        }
        if (!shown) {
            state.SkipWithError("the frozen desktop was not shown");
            return;
        }
        state.SetIterationTime(*shown - started);
        samples["exec_to_covered_ms"].push_back((*covered - started) * 1e3);
        samples["exec_to_shown_ms"].push_back((*shown - started) * 1e3);
        samples["look_interval_ms"].push_back(lookInterval);
        const BusTimes bus = ReadBusTimes(busLog, started);
        if (bus.call && bus.response) {
            samples["exec_to_call_ms"].push_back((*bus.call - started) * 1e3);
            samples[bus.kwin ? "kwin_round_trip_ms" : "portal_round_trip_ms"].push_back(
                (*bus.response - *bus.call) * 1e3);
            samples["response_to_shown_ms"].push_back((*shown - *bus.response) * 1e3);
        }
        d->session->Key(kEscapeKey);
        if (!picker->waitForFinished(10000)) {
            picker->kill();
            picker->waitForFinished(3000);
        }
        // The command ends at once; the picker, a process of its own, closes its windows a
        // moment later, and the next pick must not find them.
        PollUntil([&] { return !d->session->CoveredBy(QLatin1String(kFrozenDesktopCaption)); },
                  5000);
        // The command ends at once; the picker, a process of its own, closes its windows a
        // moment later, and the next pick must not find them.
        PollUntil([&] { return !d->session->CoveredBy(QLatin1String(kFrozenDesktopCaption)); },
                  5000);
        ClearPictures(*d->session);
    }
    for (const auto& [name, values] : samples) {
        state.counters[name + "_median"] = Median(values);
    }
}
BENCHMARK(BM_PickToFrozenDesktop)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// The main window's capture: the press on cmdScreen to the frozen desktop shown in the window;
// then the release, untimed. One program for all the iterations, as a user captures again and
// again.
void BM_MainWindowCaptureToFrozenDesktop(benchmark::State& state) {
    Desktop* d = StartDesktop();
    if (d == nullptr) {
        state.SkipWithError(TheDesktop()->problem.toStdString().c_str());
        return;
    }
    KdeSession& session = *d->session;
    const ProgramInKde program(session);
    const std::optional<KdeWindow> main = program.WaitForMainWindow();
    if (!main) {
        state.SkipWithError(("the main window never showed; " + program.Describe()).c_str());
        return;
    }
    const QString busLog = session.LogPath(QStringLiteral("bench-bus"));
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        const QPoint button = program.CaptureButton();
        session.MovePointer(button);
        const double pressed = Now();
        session.PressButton();
        double lookInterval = 0;
        const std::optional<double> shown =
            SeenSince(busLog, pressed, WindowOpaque(session, main->id), lookInterval);
        session.ReleaseButton();
        if (!shown) {
            state.SkipWithError(
                ("the window did not show the frozen desktop; " + program.Describe()).c_str());
            return;
        }
        state.SetIterationTime(*shown - pressed);
        samples["press_to_shown_ms"].push_back((*shown - pressed) * 1e3);
        samples["look_interval_ms"].push_back(lookInterval);
        const BusTimes bus = ReadBusTimes(busLog, pressed);
        if (bus.call && bus.response) {
            const double roundTrip = (*bus.response - *bus.call) * 1e3;
            samples["press_to_call_ms"].push_back((*bus.call - pressed) * 1e3);
            samples[bus.kwin ? "kwin_round_trip_ms" : "portal_round_trip_ms"].push_back(roundTrip);
            samples["response_to_shown_ms"].push_back((*shown - *bus.response) * 1e3);
            // What the capture cannot do without: its fade and the desktop's own round trip.
            samples["fade_plus_round_trip_ms"].push_back(500.0 + roundTrip);
        }
        if (!PollUntil([&] { return program.BackAlone(); }, 10000)) {
            state.SkipWithError(("the window did not come back; " + program.Describe()).c_str());
            return;
        }
        ClearPictures(session);
    }
    for (const auto& [name, values] : samples) {
        state.counters[name + "_median"] = Median(values);
    }
}
BENCHMARK(BM_MainWindowCaptureToFrozenDesktop)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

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
