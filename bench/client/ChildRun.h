#pragma once

// This benchmark program run again in a child process, its standard output read back line by
// line; the child is killed when it has not finished in time.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

struct ChildOutcome {
    std::vector<std::string> lines;
    int exitCode = -1; // -1 when it was killed or ended on a signal
};

inline ChildOutcome runSelf(const std::vector<std::string>& arguments, std::chrono::seconds limit)
{
    // Built before fork: after it, the child only calls async-signal-safe functions until it execs.
    std::vector<std::string> words { "/proc/self/exe" };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe for a child");
    pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execv("/proc/self/exe", argv.data());
        static const char failed[] = "exec of the benchmark itself failed\n";
        [[maybe_unused]] auto written = ::write(2, failed, sizeof failed - 1);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    ChildOutcome outcome;
    std::string pending;
    auto deadline = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd watched { pipeEnds[0], POLLIN, 0 };
        int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 500)));
        if (ready <= 0)
            continue;
        char buffer[4096];
        ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break; // the child closed its output: it has ended
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            outcome.lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // Its output closed, it may still be stopping: bounded by the same limit.
    while (!killed && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        ::usleep(10000);
    }
    if (killed)
        ::waitpid(pid, &status, 0);
    if (!killed && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}

} // namespace bench
