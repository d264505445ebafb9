#pragma once

// Runs a program of the project as a process and collects its exit status and output.

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvell::test {

struct ProgramRun {
    int status = -1; // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// What the program's environment differs in from the test's: variables removed, and variables set
// ("NAME=value").
struct EnvironmentChange {
    std::vector<std::string> unset;
    std::vector<std::string> set;
};

// Runs `program` with the arguments and collects what it writes. With stdoutFile set, its
// standard output goes to that file instead (for example /dev/full).
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& stdoutFile = std::string(),
                             const EnvironmentChange& environment = {}) {
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        int out = outPipe[1];
        if (!stdoutFile.empty()) {
            out = ::open(stdoutFile.c_str(), O_WRONLY);
            if (out < 0) {
                ::_exit(127);
            }
        }
        ::dup2(out, STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        for (const std::string& name : environment.unset) {
            ::unsetenv(name.c_str());
        }
        for (std::string assignment : environment.set) {
            const std::size_t equals = assignment.find('=');
            assignment[equals] = '\0';
            ::setenv(assignment.c_str(), assignment.c_str() + equals + 1, 1);
        }
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    ProgramRun run;
    std::array<pollfd, 2> fds{pollfd{outPipe[0], POLLIN, 0}, pollfd{errPipe[0], POLLIN, 0}};
    std::string* sinks[] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const int ready = ::poll(fds.data(), fds.size(), 10000);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break; // a program that hangs fails the test through its missing output
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const auto got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    if (open > 0) {
        ::kill(pid, SIGKILL);
    }
    for (const auto& fd : fds) {
        if (fd.fd >= 0) {
            ::close(fd.fd);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace korvell::test
