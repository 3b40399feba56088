#pragma once

// How busy a set of cores was, from /proc/stat: with the service's own CPU use beside it,
// what is left is other work on its cores (a build running at the same time).

#include "bench/account/CoreSet.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace bench {

struct CoreTimes {
    double busySeconds = 0;

    static CoreTimes of(const CoreSet& cores)
    {
        CoreTimes times;
        std::ifstream file("/proc/stat");
        std::string line;
        const auto ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
        while (std::getline(file, line)) {
            // The lines of single cores: "cpu3 ...", not the "cpu ..." total.
            if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9')
                continue;
            std::istringstream fields(line.substr(3));
            int core = -1;
            fields >> core;
            if (!cores.contains(core))
                continue;
            unsigned long long value = 0;
            // user nice system idle iowait irq softirq steal: idle and iowait are not busy,
            // steal is time the core was not ours, and the guest fields after it are already
            // counted in user.
            for (int field = 0; field < 7 && fields >> value; ++field)
                if (field != 3 && field != 4)
                    times.busySeconds += static_cast<double>(value) / ticks;
        }
        return times;
    }

    // Cores busy on average between two readings.
    static double busyCores(const CoreTimes& before, const CoreTimes& after, double elapsedSeconds)
    {
        return (after.busySeconds - before.busySeconds) / elapsedSeconds;
    }
};

} // namespace bench
