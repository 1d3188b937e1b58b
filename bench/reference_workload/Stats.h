#pragma once
// Mean, 99th percentile (nearest rank) and maximum of a set of timings.
#include <cstddef>
#include <vector>

namespace reference_workload {

struct Summary {
    long count = 0;
    double mean = 0;
    double p99 = 0;
    double max = 0;
};

// An empty set gives count 0 and zeros.
Summary Summarise(std::vector<double> values);

// Mean of values[first..] (0 when there are none).
double MeanFrom(const std::vector<double>& values, std::size_t first);
// Largest of values[0..end) (0 when there are none).
double MaxBefore(const std::vector<double>& values, std::size_t end);

}  // namespace reference_workload
