#pragma once
// Builds the reference workload in a World of its own and plays it for a
// number of exact 1/60 s frames back to back (no pacing, window or drawing).
#include <vector>

#include "FrameTimeline.h"
#include "WorkloadCounts.h"

namespace reference_workload {

struct WorkloadRun {
    WorkloadCounts counts;
    long objectsInWorld = 0;  // every object alive at the end (level, runner, host)
    // Per frame f, milliseconds: from the start of its Updates to the start
    // of the next frame's (so the next frame's fixed steps count in it); the
    // last frame has no successor and is left out.
    std::vector<double> frameMs;
    // Per frame f, milliseconds: its update phase, level laying included.
    std::vector<double> processMs;
    // Per physics step, microseconds: the runner's ray cast and circle overlap.
    QueryTimes queries;
    WallClock::time_point firstUpdate;  // the first Update call of the run
    WallClock::time_point finished;     // the end of the last frame
};

WorkloadRun RunWorkload(long frames);

}  // namespace reference_workload
