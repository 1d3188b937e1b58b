#pragma once
#include <vector>
// What the workload counts while it runs; compared with CountModel at the end.
namespace reference_workload {

// Per physics step, microseconds: bringing what moved into the physics
// before the queries, and the ray and circle queries themselves.
struct QueryTimes {
    std::vector<double> syncUs;
    std::vector<double> queryUs;
};

struct WorkloadCounts {
    int levelObjects = 0;   // level objects built
    long physicsSteps = 0;  // physics world steps (FrameTimeline)
    long runnerSteps = 0;   // the runner's FixedUpdates
    long blinkToggles = 0;
    long rayHitSteps = 0;   // steps whose ray met a level box
    long overlapSteps = 0;  // steps whose circle met at least one level box

    bool operator==(const WorkloadCounts&) const = default;
};

}  // namespace reference_workload
