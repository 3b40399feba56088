/*
 * Keeps a list of core numbers, either read from text or made of what other sets leave over, and
 * applies it in two ways: as text for taskset when a process is started, and as the affinity of
 * the calling thread. Numbers stay in the order given and repeats are kept, so the size counts
 * entries.
 */
#pragma once

// Which processor cores a benchmark's processes and threads run on.

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class CoreSet {
public:
    CoreSet() = default;
    explicit CoreSet(std::vector<int> cores) : cores_(std::move(cores)) {}

    // "0,1", "2-14" or "0,4-7", as taskset -c takes them.
    static CoreSet parse(const std::string& text)
    {
        std::vector<int> cores;
        std::stringstream stream(text);
        std::string part;
        while (std::getline(stream, part, ',')) {
            // In "4-7" the dash splits 4 from 7; without one, the whole part is a single core. A
            // leading dash leaves nothing before it, and std::stoi throws.
            auto dash = part.find('-');
            int first = std::stoi(part.substr(0, dash));
            int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
            if (first < 0 || last < first)
                throw std::invalid_argument("bad core range \"" + part + "\"");
            for (int core = first; core <= last; ++core)
                cores.push_back(core);
        }
        // Empty text yields no parts at all, so it gets this far.
        if (cores.empty())
            throw std::invalid_argument("no cores in \"" + text + "\"");
        return CoreSet(std::move(cores));
    }

    // Every core of this machine that none of `taken` holds.
    static CoreSet allExcept(const std::vector<CoreSet>& taken)
    {
        std::vector<int> cores;
        // hardware_concurrency may return 0 when the count is unknown; the result is then empty,
        // which the caller has to check.
        for (int core = 0; core < static_cast<int>(std::thread::hardware_concurrency()); ++core) {
            bool used =
                std::any_of(taken.begin(), taken.end(), [core](const CoreSet& set) { return set.contains(core); });
            if (!used)
                cores.push_back(core);
        }
        return CoreSet(std::move(cores));
    }

    bool contains(int core) const { return std::find(cores_.begin(), cores_.end(), core) != cores_.end(); }
    std::size_t size() const { return cores_.size(); }
    bool empty() const { return cores_.empty(); }

    // The list as taskset -c takes it.
    std::string text() const
    {
        std::string result;
        for (int core : cores_)
            result += (result.empty() ? "" : ",") + std::to_string(core);
        return result;
    }

    void pinThisThread() const
    {
        // Replaces the thread's earlier mask. Threads it creates afterwards inherit the new one.
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int core : cores_)
            CPU_SET(core, &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }

private:
    std::vector<int> cores_;
};

} // namespace bench
