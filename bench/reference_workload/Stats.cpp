/*
 * Reduces lists of timings to a few figures; empty input or an empty range yields zeros rather
 * than a division by zero.
 */
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace reference_workload {

// Takes a copy because it sorts: PrintReport later reads the same list by frame index through
// MeanFrom and MaxBefore.
Summary Summarise(std::vector<double> values) {
    Summary s;
    s.count = static_cast<long>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    // Nearest rank: the smallest value with at least 99 % of the set at or below it.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
    // Ranks start at 1, indexes at 0: 50 values give ceil(49.5) = 50, so index 49, the maximum.
    s.p99 = values[std::max<size_t>(rank, 1) - 1];
    s.max = values.back();
    return s;
}

double MeanFrom(const std::vector<double>& values, std::size_t first) {
    if (first >= values.size()) return 0;
    const auto from = values.begin() + static_cast<std::ptrdiff_t>(first);
    return std::accumulate(from, values.end(), 0.0) / static_cast<double>(values.size() - first);
}

double MaxBefore(const std::vector<double>& values, std::size_t end) {
    end = std::min(end, values.size());
    if (end == 0) return 0;
    return *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace reference_workload
