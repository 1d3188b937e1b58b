#pragma once
// The run's figures as 'peer.' lines on stdout (three decimals), notes for
// people on other lines, and the count check.
#include <string>

#include "CountModel.h"
#include "ProcessClock.h"
#include "Workload.h"

namespace reference_workload {

// Prints every figure; returns true when the counts check out.
bool PrintReport(long frames, const WorkloadRun& run, const ProcessStart& start);

// "OK", or "FAIL" and what differs, comparing a run's counts with the expected ones.
std::string CheckCounts(const WorkloadCounts& got, const WorkloadCounts& expected);

}  // namespace reference_workload
