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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <algorithm>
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

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// A line of /proc/<pid>/status ("VmRSS:   3120 kB"), in KiB.
std::optional<double> StatusKiB(qint64 pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2) {
                return parts[1].toDouble();
            }
        }
    }
    return std::nullopt;
}

// User and system time so far, in clock ticks (fields 14 and 15 of /proc/<pid>/stat).
std::optional<long long> CpuTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold spaces: the fields after it are counted from its end.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return std::nullopt;
    }
    return fields[11].toLongLong() + fields[12].toLongLong();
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

        const qint64 pid = keeper.processId();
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
