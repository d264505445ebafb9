// What the clipboard keeper costs on a real Wayland desktop: korvell-clipboard-keeper --wayland
// in a headless sway session (the one the Wayland desktop tests start, here without Xwayland or
// the portal), given a colour code on standard input as the picker gives it.
//
// Each iteration starts the keeper, and its time is from the start of the process to its
// "owned" on standard output. Then, with the keeper waiting for pastes: its resident memory
// (VmRSS) and the processor time it uses in 2 s of waiting, in clock ticks (user + system, from
// /proc/<pid>/stat). The counters are the medians over the iterations.
//
// The keeper is started by this process directly, with the session's environment, so that the
// time is the keeper's own and not that of a shell or of setpriv; run as root, it reaches the
// session's socket as root.
//
// Needs sway, as the Wayland desktop tests do; one session at a time on the machine.

#include "../tests/desktop/sway/sway_session.h"
#include "process_figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace korvell::test;
using korvell::bench::CpuTicks;
using korvell::bench::Median;
using korvell::bench::StatusKiB;

std::unique_ptr<SwaySession>& TheSession() {
    static std::unique_ptr<SwaySession> session;
    return session;
}

SwaySession* StartSession() {
    std::unique_ptr<SwaySession>& session = TheSession();
    if (!session) {
        session =
            std::make_unique<SwaySession>(SwaySessionOptions{false, SessionPortal::None, false});
    }
    return session->Running() ? session.get() : nullptr;
}

void BM_WaylandClipboardKeeper(benchmark::State& state) {
    SwaySession* session = StartSession();
    if (session == nullptr) {
        state.SkipWithError(TheSession()->Problem().toStdString().c_str());
        return;
    }
    std::map<std::string, std::vector<double>> samples;
    for (auto _ : state) {
        QProcess keeper;
        keeper.setProcessEnvironment(session->ClientEnvironment());
        QElapsedTimer clock;
        clock.start();
        keeper.start(QStringLiteral(KORVELL_KEEPER), {QStringLiteral("--wayland")});
        keeper.write("#12AB9F");
        keeper.closeWriteChannel();
        QByteArray answer;
        while (!answer.endsWith('\n') && keeper.waitForReadyRead(5000)) {
            answer += keeper.readAllStandardOutput();
        }
        const double ownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (answer != "owned\n") {
            state.SkipWithError(("the keeper answered \"" + answer.toStdString() +
                                 "\": " + keeper.readAllStandardError().toStdString())
                                    .c_str());
            return;
        }
        state.SetIterationTime(ownMs / 1e3);
        samples["own_ms"].push_back(ownMs);

        const auto pid = static_cast<pid_t>(keeper.processId());
        const std::optional<long long> before = CpuTicks(pid);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::optional<long long> after = CpuTicks(pid);
        const std::optional<double> rss = StatusKiB(pid, "VmRSS:");
        if (!before || !after || !rss || keeper.state() != QProcess::Running) {
            state.SkipWithError("the keeper ended while it waited");
            return;
        }
        samples["rss_KiB"].push_back(*rss);
        samples["wait_cpu_ticks_2s"].push_back(static_cast<double>(*after - *before));
        if (const std::optional<double> peak = StatusKiB(pid, "VmHWM:")) {
            samples["peak_rss_KiB"].push_back(*peak);
        }
        keeper.terminate();
        keeper.waitForFinished(3000);
    }
    for (const auto& [name, values] : samples) {
        state.counters[name + "_median"] = Median(values);
    }
    state.counters["ticks_per_s"] = static_cast<double>(::sysconf(_SC_CLK_TCK));
}
BENCHMARK(BM_WaylandClipboardKeeper)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheSession().reset(); // the session ends here, its processes with it
    return 0;
}
