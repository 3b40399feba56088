#pragma once

// A service the benchmark runs in a process of its own, pinned to its cores with taskset.

#include "bench/account/CoreSet.h"
#include "bench/account/LoopbackPort.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

class ChildProcess {
public:
    struct Launch {
        std::string name; // for messages
        std::string program;
        std::vector<std::string> arguments;
        CoreSet cores;
        // Added to (or replacing in) this process's environment.
        std::vector<std::pair<std::string, std::string>> environment;
    };

    explicit ChildProcess(const Launch& launch) : name_(launch.name)
    {
        // Everything exec needs is built before fork: the benchmark has threads, and the
        // child may only call async-signal-safe functions until it execs.
        std::vector<std::string> words{"taskset", "-c", launch.cores.text(), launch.program};
        words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);

        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            std::string variable = *entry;
            bool replaced = false;
            for (const auto& [key, value] : launch.environment)
                replaced = replaced || variable.rfind(key + "=", 0) == 0;
            if (!replaced)
                variables.push_back(std::move(variable));
        }
        for (const auto& [key, value] : launch.environment)
            variables.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("cannot fork for " + name_);
        if (pid_ == 0) {
            ::execvpe("taskset", argv.data(), envp.data());
            static const char failed[] = "exec taskset failed\n";
            [[maybe_unused]] auto written = ::write(2, failed, sizeof failed - 1);
            ::_exit(127);
        }
    }

    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Returns once the service accepts connections on `port`; throws when it exits first
    // or does not listen in time.
    void waitUntilListening(std::uint16_t port, std::chrono::seconds timeout)
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (acceptsConnections(port))
                return;
            if (exited())
                throw std::runtime_error(name_ + " exited before it listened on port " + std::to_string(port));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error(name_ + " did not listen on port " + std::to_string(port) + " in time");
    }

    bool exited()
    {
        if (pid_ <= 0)
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return false;
    }

    // User plus system CPU seconds the service has used. taskset execs the service in
    // its own process, so the pid is the service's.
    double cpuSeconds() const
    {
        if (pid_ <= 0)
            return 0;
        FILE* file = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
        if (!file)
            return 0;
        char buffer[2048];
        std::size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        buffer[length] = 0;
        // The command name may hold spaces and parentheses: the fields start after the last ')'.
        const char* afterName = std::strrchr(buffer, ')');
        if (!afterName)
            return 0;
        std::istringstream fields(afterName + 2);
        std::string field;
        unsigned long long utime = 0;
        unsigned long long stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // SIGTERM, and SIGKILL when the service has not ended within ten seconds.
    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!exited()) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "%s did not stop on SIGTERM: killed\n", name_.c_str());
                ::kill(pid_, SIGKILL);
                int status = 0;
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    std::string name_;
    pid_t pid_ = -1;
};

} // namespace bench
