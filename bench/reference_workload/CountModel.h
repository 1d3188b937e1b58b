#pragma once
// The counts the workload must produce, worked out without the engine: frame
// and step schedule by integer arithmetic, the boxes where the workload's
// formulas put them, and ray and circle tests done by hand against
// axis-aligned boxes. The engine's run must match it exactly.
//
// Query visibility of a collider switched back on is the one rule engines
// differ in, so it is a parameter:
//  * AtOnce: queries see it from the moment it is enabled (our PhysicsWorld).
//  * AfterNextStep: queries see it only once a physics step has run since it
//    was enabled. The published reference counts (2,433 ray-hit steps in
//    3,000 frames) follow this rule.
#include "WorkloadCounts.h"

namespace reference_workload {

enum class ReenableRule { AtOnce, AfterNextStep };

struct CountModelResult {
    WorkloadCounts counts;
    // Smallest gap, over all steps, between the circle's radius and its
    // distance to a live box: how far the overlap count is from a touching
    // case that float rounding could tip either way (metres).
    double closestTouchMargin = 0;
};

CountModelResult ModelCounts(long frames, ReenableRule rule);

// The numbers given with the workload for 3,000 frames.
WorkloadCounts PublishedCounts3000();

}  // namespace reference_workload
