#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace bench {

// Percentiles of a set of measured durations, in whatever unit they were taken.
struct LatencySummary {
    std::size_t count = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
    double mean = 0;

    static LatencySummary of(std::vector<double> values)
    {
        LatencySummary summary;
        summary.count = values.size();
        if (values.empty())
            return summary;
        std::sort(values.begin(), values.end());
        summary.p50 = rank(values, 0.50);
        summary.p99 = rank(values, 0.99);
        summary.max = values.back();
        summary.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
        return summary;
    }

private:
    // The nearest-rank percentile of sorted values: with 30 samples p99 is the largest.
    static double rank(const std::vector<double>& sorted, double p)
    {
        auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size()) + 0.999999);
        index = std::clamp<std::size_t>(index, 1, sorted.size());
        return sorted[index - 1];
    }
};

} // namespace bench
