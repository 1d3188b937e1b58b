#pragma once
// When this process started, and how much memory it has held at most.
//
// The start is taken from the earliest source available:
//  1. HOPRUN_LAUNCHED_AT, the wall-clock time (seconds since the epoch, as
//     bash's $EPOCHREALTIME prints it) set by the launcher just before it
//     started us; bench/reference_workload.sh sets it. Accepted only when it
//     lies between the kernel's start time and our own first instruction.
//  2. The kernel's start time of the process (/proc/self/stat), which counts
//     in 10 ms clock ticks and is rounded down: it may overstate the cold
//     start by up to one tick.
//  3. The first static initialiser of this program (misses the loader's work).
#include <optional>
#include <string>

#include "FrameTimeline.h"

namespace reference_workload {

struct ProcessStart {
    WallClock::time_point at;
    std::string source;                // which of the sources above, for the run's notes
    WallClock::time_point staticInit;  // source 3, for the notes
};

ProcessStart FindProcessStart();

// VmHWM from /proc/self/status in MiB, or nothing when it cannot be read.
std::optional<double> PeakResidentMiB();

}  // namespace reference_workload
