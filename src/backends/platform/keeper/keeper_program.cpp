#include "platform/keeper/keeper_program.h"
#include "platform/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvell {

std::vector<KeeperSide> KeeperSidesFor(DesktopKind::Display display) {
    switch (display) {
    case DesktopKind::Display::X11:
        return {KeeperSide::X11};
    case DesktopKind::Display::Xwayland:
        // The X one where the compositor has no data-control (GNOME): it bridges X's clipboard.
        return {KeeperSide::Wayland, KeeperSide::X11};
    case DesktopKind::Display::Wayland:
        return {KeeperSide::Wayland};
    case DesktopKind::Display::Other:
        break;
    }
    return {};
}

bool HandToKeeperProgram(const std::string& keeper, KeeperSide side, const std::string& text) {
    int input[2];
    int answer[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(answer, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID); // not ended with the terminal
    char waylandArgument[] = "--wayland";
    char* const arguments[] = {const_cast<char*>(keeper.c_str()),
                               side == KeeperSide::Wayland ? waylandArgument : nullptr, nullptr};
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, keeper.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(answer[1]);
    if (spawned == 0) {
        WriteAll(input[1], text);
    }
    ::close(input[1]);
    std::string reply;
    pollfd ready{answer[0], POLLIN, 0};
    while (spawned == 0 && ::poll(&ready, 1, 3000) > 0) {
        char buffer[64];
        const ssize_t n = ::read(answer[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(answer[0]);
    if (reply == "owned\n") {
        return true; // goes on in its own session: once this process has ended, init reaps it
    }
    // One that answered otherwise is ending: reaped here, so that a picker that keeps the
    // clipboard itself does not hold a zombie. One that never answered is left to init.
    if (spawned == 0) {
        ::waitpid(pid, nullptr, reply.empty() ? WNOHANG : 0);
    }
    return false;
}

} // namespace korvell
