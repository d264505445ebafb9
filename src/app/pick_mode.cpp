#include "app/pick_mode.h"

#include "app/command_line.h"
#include "app/no_display_watch.h"
#include "colour/code_notation.h"

#include "platform/desktop.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/write_all.h"
#include "platform/x11/x11_screen_source.h"
#include "ui/pick/pick_session.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <malloc.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace korvell {

namespace {

constexpr int kPicked = kStatusPicked;
constexpr int kCancelled = kStatusCancelled;
constexpr int kCannot = kStatusCannot;

// What the picker tells the command that waits for it: the exit status, the line for standard
// output and the one for standard error.
struct Outcome {
    int status = kCannot;
    std::string out;
    std::string err;
};

void SendOutcome(int fd, const Outcome& outcome) {
    WriteAll(fd, std::to_string(outcome.status) + '\n' + outcome.out + '\n' + outcome.err);
    ::close(fd);
}

bool ReadOutcome(int fd, Outcome& outcome) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t first = bytes.find('\n');
    const std::size_t second = first == std::string::npos ? first : bytes.find('\n', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    outcome.status = std::atoi(bytes.substr(0, first).c_str());
    outcome.out = bytes.substr(first + 1, second - first - 1);
    outcome.err = bytes.substr(second + 1);
    return true;
}

// From here on the process only keeps the clipboard: it lets go of the terminal and of the
// output of whoever started it, so that a shell waiting for that output is not held up.
void BecomeClipboardKeeper() {
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ::setsid();
}

// Where a compositing manager runs on X, the screen is read while Qt starts: the root window,
// which with no Qt yet stands for the whole desktop. The compositor may draw the frozen desktop's
// windows as soon as they are mapped (faded or zoomed in), so the screen is read before.
// Without one nothing is read here (a null picture): windows that have drawn nothing leave the
// display as it is, and the session reads it through them once they are up, a read that then
// does not compete with Qt's start for the processors and the X server. Elsewhere no future.
std::future<QImage> ReadX11DesktopEarly(const CommandLine& options) {
    const ScreenSourceChoice choice = ScreenSourceChoiceOf(options.screenSource);
    const bool x11 =
        choice == ScreenSourceChoice::X11 ||
        (choice == ScreenSourceChoice::Automatic &&
         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (!x11) {
        return {};
    }
    return std::async(std::launch::async,
                      [] { return X11CompositorRunning() ? ReadX11Desktop() : QImage(); });
}

// Where the outcome goes: printed by the picker itself, or sent to the command that waits for a
// picker forked from it.
using Teller = std::function<void(const Outcome&)>;

void Print(const Outcome& outcome) {
    if (outcome.status == kPicked || outcome.status == kStatusNotCopied) {
        std::printf("%s\n", outcome.out.c_str());
        std::fflush(stdout);
    }
    std::fputs(outcome.err.c_str(), stderr);
}

// The picker itself: the Qt program. `mayStay`: the picker runs in a process of its own, which
// may go on in the background to keep the clipboard once the outcome is told; otherwise the
// outcome's status is the process's.
int RunPicker(int argc, char** argv, const CommandLine& options, const Teller& tell, bool mayStay) {
    std::future<QImage> early = ReadX11DesktopEarly(options);
    // None of the pick's windows has a frame. Qt's Wayland platform, asked for its first window
    // whether it could draw frames, loads the desktop's whole OpenGL stack to answer (a quarter
    // of a second before the frozen desktop can show); told there are none, it loads nothing.
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    std::optional<QApplication> started;
    {
        // Where no display can be opened, the one line that says so is the outcome.
        const NoDisplayWatch watch(kCannot, [&tell](const std::string& line) {
            tell({kCannot, {}, line});
        });
        started.emplace(argc, argv);
    }
    QApplication& app = *started;
    QApplication::setApplicationName(QStringLiteral("korvell-color-picker"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvell.ColorPicker"));
    // The clipboard must outlive every window.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto screen = CreateDesktopScreenSource(ScreenSourceChoiceOf(options.screenSource));
    const DesktopKind desktop = DetectDesktopKind();
    auto* session = new PickSession(*screen, options.notation, desktop, &app);
    QtClipboard clipboard(desktop.display);
    bool keepClipboard = false;
    int status = kCannot;
    const auto finish = [&](const Outcome& outcome) {
        session->deleteLater(); // the frozen desktop's memory goes with it
        status = outcome.status;
        tell(outcome);
        if (!keepClipboard) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return;
        }
        BecomeClipboardKeeper();
        QTimer::singleShot(0, [] { ::malloc_trim(0); });
    };
    // Puts the picked code on the clipboard so that it stays there after the command has ended:
    // the small keeper takes it over where it can; elsewhere (a Wayland desktop that lets only a
    // client with a window set it) this process keeps it. A copy that did not happen, or that
    // would not outlive the command, is said, and the status says so too: the code is printed
    // all the same.
    const auto copy = [&](Outcome& outcome) {
        switch (clipboard.SetTextBeyondExit(QString::fromStdString(outcome.out))) {
        case ClipboardKeeping::ByKeeper:
            return;
        case ClipboardKeeping::WhileThisRuns:
            if (mayStay) {
                keepClipboard = true;
                return;
            }
            outcome.err += "korvell-color-picker: the clipboard keeper did not start: the code is "
                           "not kept on the clipboard after this program ends\n";
            break;
        case ClipboardKeeping::Not:
            outcome.err += "korvell-color-picker: the code was not copied: the desktop did not "
                           "give this program the clipboard\n";
            break;
        }
        outcome.status = kStatusNotCopied;
    };
    QObject::connect(session, &PickSession::Picked, &app, [&](const QString& code, QColor) {
        Outcome outcome{kPicked, code.toStdString(), {}};
        if (options.copy) {
            copy(outcome);
        }
        finish(outcome);
    });
    QObject::connect(session, &PickSession::Cancelled, &app, [&] { finish({kCancelled, {}, {}}); });
    QObject::connect(session, &PickSession::Failed, &app, [&](const QString& message) {
        finish({kCannot, {}, "korvell-color-picker: " + message.toStdString() + '\n'});
    });
    // Kept until another program takes the clipboard.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &app,
                     [&](QClipboard::Mode mode) {
                         if (keepClipboard && mode == QClipboard::Clipboard &&
                             !QGuiApplication::clipboard()->ownsClipboard()) {
                             QCoreApplication::quit();
                         }
                     });
    // Started before the event loop. The frozen desktop's windows go to the X server at once,
    // before the early read is waited for: they draw nothing until the picture is in, so the
    // display shows what is read meanwhile.
    std::function<QImage()> readAtStart;
    if (early.valid()) {
        readAtStart = [&early] {
            FlushQtX11Connection();
            return early.get();
        };
    }
    session->Start(readAtStart);
    FlushQtX11Connection();
    QApplication::exec();
    return status;
}

// Whether Qt will run on X: its clipboard then goes to the keeper program and the picker can
// end with the pick, so it needs no process of its own. Qt's -platform comes before its
// environment variable.
bool SurelyOnX11(const CommandLine& command) {
    const QByteArray platform = command.qtPlatform.isEmpty() ? qgetenv("QT_QPA_PLATFORM")
                                                             : command.qtPlatform.toLocal8Bit();
    if (!platform.isEmpty()) {
        return platform == "xcb" || platform.startsWith("xcb:");
    }
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

std::optional<CodeNotation> ReadPickFormat(const QString& value, QString& problem) {
    const std::optional<CodeNotation> notation = CodeNotationNamed(value.toStdString());
    if (!notation) {
        problem = QStringLiteral("--format takes a notation: %1 (korvell-code --help lists them)")
                      .arg(QString::fromStdString(CodeNotationChoices()));
    }
    return notation;
}

// The command the user (or a shortcut) runs ends as soon as the colour is picked, with its code
// on standard output. On X it is the picker, and a small keeper program keeps the clipboard
// afterwards. Elsewhere the picker may have to keep the clipboard itself: it then runs in a
// process of its own, which goes on in the background for as long as it keeps the clipboard. The
// split is made before Qt starts, the only point where a process may fork.
int RunPickMode(int argc, char** argv, const CommandLine& options) {
    // The X display Qt's -display names is the one for every part of the pick: the early read of
    // the screen and the clipboard keeper open the display of the environment.
    if (!options.qtDisplay.isEmpty()) {
        qputenv("DISPLAY", options.qtDisplay.toLocal8Bit());
    }
    if (SurelyOnX11(options)) {
        return RunPicker(argc, argv, options, Print, false);
    }
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        std::perror("korvell-color-picker");
        return kCannot;
    }
    const pid_t picker = ::fork();
    if (picker < 0) {
        std::perror("korvell-color-picker");
        return kCannot;
    }
    if (picker == 0) {
        ::close(channel[0]);
        const int outcomeFd = channel[1];
        const Teller send = [outcomeFd](const Outcome& outcome) {
            SendOutcome(outcomeFd, outcome);
        };
        ::_exit(RunPicker(argc, argv, options, send, true));
    }
    ::close(channel[1]);
    Outcome outcome;
    const bool told = ReadOutcome(channel[0], outcome);
    ::close(channel[0]);
    if (!told) {
        int status = 0;
        ::waitpid(picker, &status, 0);
        std::fprintf(stderr, "korvell-color-picker: the picker ended without a result\n");
        return kCannot;
    }
    Print(outcome);
    // A picker that keeps nothing has ended or ends in a moment: reaped here if it has ended
    // already. One that keeps the clipboard goes on in the background; once this command has
    // ended, init reaps it.
    ::waitpid(picker, nullptr, WNOHANG);
    return outcome.status;
}

} // namespace korvell
