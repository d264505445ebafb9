// The pick from anywhere on a real GNOME desktop: the headless GNOME Shell session of the GNOME
// desktop tests, with the real desktop portal (xdg-desktop-portal and -gnome), programs allowed
// to take screenshots.
//
//  - BM_PortalScreenshot: the baseline, the portal's own Screenshot round trip for a plain D-Bus
//    client (this program run again in the session as its user with --portal-client: the portal
//    refuses callers it cannot look into, such as root's processes): the call to the Response
//    signal, which names the PNG that GNOME wrote to the pictures folder.
//  - BM_CaptureToFrozenDesktop: the main window's capture, the press on cmdScreen (through
//    mutter's remote desktop) to the frozen desktop in the window: the window fades out (500 ms),
//    goes full screen, the portal's screenshot is taken through it, and the program reads the
//    picture and shows it at once, deleting the portal's file as it reads it. Its counters: the
//    press to the window full screen (seen through the shell probe, asked again and again), to
//    the portal's file written, and to that file deleted by the program (a watch on the pictures
//    folder); the iteration's time is the last.
//  - BM_ExecToFrozenDesktop: `korvell-color-picker --pick` started as a process to the frozen
//    desktop shown, that is the shell managing a full-screen "Pick a Color" window, seen through
//    the tests' shell probe asked again and again (one look costs BM_LookAtWindows); Escape then
//    ends the picker.
//
// Each iteration is one round; the counters are the medians over the iterations. Run as root,
// the session runs as the user nobody.

#include "../tests/desktop/gnome/gnome_session.h"
#include "../tests/desktop/gnome/main_window_in_gnome.h"
#include "../tests/desktop/gnome/pictures_watch.h"
#include "process_figures.h"
#include "test_paths.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace korvell::test;
using korvell::bench::Median;

// The portal client's side: waits for one Response on its request's path.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    uint code = 99;
    QString uri;
    QEventLoop loop;

public slots:
    void Response(uint response, const QVariantMap& results) {
        code = response;
        uri = results.value(QStringLiteral("uri")).toString();
        loop.quit();
    }
};

// Run in the session as its user: `rounds` Screenshot calls, each one's milliseconds on a line
// of its own ("failed <code>" for one that did not answer 0). The pictures are deleted.
int PortalClient(int rounds) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    for (int round = 0; round < rounds; ++round) {
        const QString token = QStringLiteral("korvell%1").arg(round);
        const QString handle =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        ResponseWaiter waiter;
        bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), handle,
                    QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                    &waiter, SLOT(Response(uint, QVariantMap)));
        QElapsedTimer clock;
        clock.start();
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
        call.setArguments({QString(), QVariantMap{{QStringLiteral("handle_token"), token},
                                                  {QStringLiteral("interactive"), false}}});
        const QDBusMessage reply = bus.call(call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::printf("failed %s\n", qPrintable(reply.errorMessage()));
            return 1;
        }
        QTimer::singleShot(20000, &waiter.loop, &QEventLoop::quit);
        waiter.loop.exec();
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (waiter.code != 0) {
            std::printf("failed %u\n", waiter.code);
            return 1;
        }
        std::printf("%.3f\n", ms);
        std::fflush(stdout);
        QFile::remove(QUrl(waiter.uri).toLocalFile());
    }
    return 0;
}

std::unique_ptr<GnomeSession>& TheDesktop() {
    static std::unique_ptr<GnomeSession> session;
    if (!session) {
        session = std::make_unique<GnomeSession>();
    }
    return session;
}

QString Self;

double MsSince(std::chrono::steady_clock::time_point start,
               std::chrono::steady_clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_CaptureToFrozenDesktop(benchmark::State& state) {
    GnomeSession& session = *TheDesktop();
    if (!session.Running()) {
        state.SkipWithError(qPrintable(session.Problem()));
        return;
    }
    MainWindowInGnome program(session);
    if (!program.WaitForMainWindow()) {
        state.SkipWithError("the main window never showed");
        return;
    }
    const auto backInPlace = [&] {
        const std::optional<GnomeWindow> main = program.MainWindow();
        return main && !main->fullscreen && program.Windows().size() == 1;
    };
    std::vector<double> fullScreen;
    std::vector<double> written;
    std::vector<double> read;
    int ignored = 0;
    std::chrono::steady_clock::time_point start;
    for (auto _ : state) {
        if (!WaitUntil(backInPlace, 10000)) {
            state.SkipWithError(
                ("the main window did not come back; " + program.Describe()).c_str());
            return;
        }
        QThread::msleep(500); // the window settles
        PicturesWatch pictures(session);
        std::optional<double> full;
        bool taken = false;
        // A press that started no capture (the window not yet taking input) is pressed again.
        for (int attempt = 0; attempt < 3 && !full; ++attempt) {
            session.ReleaseButton();
            session.MovePointer(program.CaptureButton() + QPoint(1, 1));
            session.MovePointer(program.CaptureButton());
            QThread::msleep(100);
            const auto pressed = std::chrono::steady_clock::now();
            session.PressButton();
            taken = PollUntil(
                [&] {
                    const auto now = std::chrono::steady_clock::now();
                    if (!full && program.FullScreen()) {
                        full = MsSince(pressed, now);
                    }
                    return (full.has_value() && pictures.FirstDeleted().has_value()) ||
                           (!full && MsSince(pressed, now) > 3000);
                },
                20000, 2);
            ignored += full ? 0 : 1;
            start = pressed;
        }
        session.ReleaseButton();
        if (!taken || !full || !pictures.FirstWritten()) {
            const std::string seen =
                "no frozen desktop within 20 s of the press: full screen " +
                std::to_string(full.has_value()) + ", picture written " +
                std::to_string(pictures.FirstWritten().has_value()) + ", read " +
                std::to_string(pictures.FirstDeleted().has_value()) + "; " + program.Describe() +
                "; shell modal " + std::to_string(session.State() ? session.State()->modal : -1) +
                ", overview " + std::to_string(session.State() && session.State()->overview) +
                "; pressed at " + Where(program.CaptureButton());
            state.SkipWithError(seen.c_str());
            return;
        }
        fullScreen.push_back(*full);
        written.push_back(MsSince(start, *pictures.FirstWritten()));
        read.push_back(MsSince(start, *pictures.FirstDeleted()));
        state.SetIterationTime(read.back() / 1000);
    }
    state.counters["press_to_full_screen_ms_median"] = Median(fullScreen);
    state.counters["press_to_picture_written_ms_median"] = Median(written);
    state.counters["press_to_frozen_ms_median"] = Median(read);
    state.counters["presses_that_started_nothing"] = ignored;
}
BENCHMARK(BM_CaptureToFrozenDesktop)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PortalScreenshot(benchmark::State& state) {
    GnomeSession& session = *TheDesktop();
    if (!session.Running()) {
        state.SkipWithError(qPrintable(session.Problem()));
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const GnomeSession::Result result =
            session.Run(session.Reachable(Self),
                        {QStringLiteral("--portal-client"), QStringLiteral("1")}, 30000);
        const QString line = QString::fromUtf8(result.output).trimmed();
        bool number = false;
        const double ms = line.toDouble(&number);
        if (!result.Succeeded() || !number) {
            state.SkipWithError(qPrintable(QStringLiteral("the portal client: %1 %2")
                                               .arg(line, QString::fromUtf8(result.errors))));
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["screenshot_ms_median"] = Median(times);
}
BENCHMARK(BM_PortalScreenshot)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

bool FrozenDesktopShown(const GnomeSession& session) {
    for (const GnomeWindow& window : session.Windows()) {
        if (window.title == QLatin1String("Pick a Color") &&
            window.frame == QRect(0, 0, kGnomeWidth, kGnomeHeight)) {
            return true;
        }
    }
    return false;
}

void BM_ExecToFrozenDesktop(benchmark::State& state) {
    GnomeSession& session = *TheDesktop();
    if (!session.Running()) {
        state.SkipWithError(qPrintable(session.Problem()));
        return;
    }
    const QString program = session.Reachable(QString::fromLatin1(kProgramDir)) +
                            QStringLiteral("/korvell-color-picker");
    QProcessEnvironment environment = session.ClientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    std::vector<double> times;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<QProcess> picker =
            session.Start(program, {QStringLiteral("--pick"), QStringLiteral("--no-copy")},
                          environment, QStringLiteral("bench-pick-%1").arg(++round));
        const bool shown = PollUntil([&] { return FrozenDesktopShown(session); }, 20000, 2);
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (!shown) {
            state.SkipWithError("no frozen desktop");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
        QThread::msleep(300);
        session.Key(kKeyEscape);
        if (!picker->waitForFinished(10000)) {
            state.SkipWithError("Escape did not end the picker");
            return;
        }
    }
    state.counters["exec_to_frozen_ms_median"] = Median(times);
}
BENCHMARK(BM_ExecToFrozenDesktop)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// What one look at the shell's windows costs (the resolution of the figure above).
void BM_LookAtWindows(benchmark::State& state) {
    GnomeSession& session = *TheDesktop();
    if (!session.Running()) {
        state.SkipWithError(qPrintable(session.Problem()));
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.Windows());
    }
}
BENCHMARK(BM_LookAtWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--portal-client") == 0) {
        QCoreApplication app(argc, argv);
        return PortalClient(std::atoi(argv[2]));
    }
    QCoreApplication app(argc, argv);
    Self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheDesktop().reset(); // the session ends here, its processes with it
    return 0;
}

#include "gnome_pick_bench.moc"
