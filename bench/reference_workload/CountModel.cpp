#include "CountModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "WorkloadShape.h"

namespace reference_workload {

namespace {

// Fixed steps completed once frame f has run: the accumulator gains 1/60 s a
// frame and pays 1/50 s a step, so floor(5 (f + 1) / 6).
long StepsThroughFrame(long frame) {
    return frame < 0 ? 0 : 5 * (frame + 1) / 6;
}

// The last frame whose Updates ran before the steps of frame `frame`.
long LastUpdatedFrame(long frame) {
    return frame - 1;
}

// Object g's own frame of first Update.
long FirstUpdateFrame(int index) {
    return CreationFrameOfKit(index / kSlotsPerKit) + 1;
}

// Blinker state after the Updates of frame `frame` (on before its first).
bool BlinkerOnAfter(int index, long frame) {
    if (frame < FirstUpdateFrame(index)) return true;
    return BlinkerOn(index, FrameTime(frame));
}

struct Box {
    bool exists = false;
    engine::Vec2 centre;
};

// Box g as the steps of frame `frame` see it (the pose set by its last Update).
Box BoxSeen(int index, long frame) {
    Box b;
    const long last = LastUpdatedFrame(frame);
    b.exists = CreationFrameOfKit(index / kSlotsPerKit) <= last;
    if (!b.exists) return b;
    b.centre = OriginOf(index);
    if (RoleOf(index) == Role::Mover && last >= FirstUpdateFrame(index))
        b.centre = MoverPosition(index, FrameTime(last));
    return b;
}

double DistanceToBox(engine::Vec2 p, engine::Vec2 centre) {
    const double dx = std::max(std::fabs(static_cast<double>(p.x) - centre.x) - kBoxWidth / 2.0, 0.0);
    const double dy = std::max(std::fabs(static_cast<double>(p.y) - centre.y) - kBoxHeight / 2.0, 0.0);
    return std::hypot(dx, dy);
}

// A vertical ray from p down `length` meets the box.
bool RayMeets(engine::Vec2 p, engine::Vec2 centre) {
    const double halfW = kBoxWidth / 2.0, halfH = kBoxHeight / 2.0;
    if (std::fabs(static_cast<double>(p.x) - centre.x) > halfW) return false;
    const double top = centre.y + halfH, bottom = centre.y - halfH;
    return bottom <= p.y && top >= static_cast<double>(p.y) - kRayLength;
}

}  // namespace

CountModelResult ModelCounts(long frames, ReenableRule rule) {
    CountModelResult result;
    WorkloadCounts& c = result.counts;
    c.levelObjects = 0;
    for (int kit = 0; kit < kKits; ++kit)
        if (CreationFrameOfKit(kit) < frames) c.levelObjects += kSlotsPerKit;

    for (int g = 0; g < kLevelObjects; ++g) {
        if (RoleOf(g) != Role::Blinker) continue;
        bool on = true;
        for (long f = FirstUpdateFrame(g); f < frames; ++f) {
            const bool now = BlinkerOn(g, FrameTime(f));
            if (now != on) ++c.blinkToggles;
            on = now;
        }
    }

    c.physicsSteps = StepsThroughFrame(frames - 1);
    c.runnerSteps = c.physicsSteps;
    std::vector<long> frameOfStep(static_cast<size_t>(c.physicsSteps));
    for (long f = 0, s = 0; f < frames; ++f)
        for (; s < StepsThroughFrame(f); ++s) frameOfStep[static_cast<size_t>(s)] = f;

    double margin = std::numeric_limits<double>::infinity();
    for (long s = 0; s < c.physicsSteps; ++s) {
        const long frame = frameOfStep[static_cast<size_t>(s)];
        const engine::Vec2 p = RunnerPosition(s);
        const int below = static_cast<int>(std::floor(p.x));
        bool rayHit = false, overlap = false;
        // Boxes reach at most 0.75 m past their slot, the circle 0.75 m past
        // its centre: only the two neighbours on each side can matter.
        for (int g = std::max(0, below - 2); g <= std::min(kLevelObjects - 1, below + 2); ++g) {
            const Box box = BoxSeen(g, frame);
            if (!box.exists) continue;
            if (RoleOf(g) == Role::Blinker) {
                const long last = LastUpdatedFrame(frame);
                bool live = BlinkerOnAfter(g, last);
                if (live && rule == ReenableRule::AfterNextStep && s > 0) {
                    // Switched on since the previous step's physics ran: not seen yet.
                    const long before = LastUpdatedFrame(frameOfStep[static_cast<size_t>(s - 1)]);
                    live = BlinkerOnAfter(g, before);
                }
                if (!live) continue;
            }
            if (RayMeets(p, box.centre)) rayHit = true;
            const double d = DistanceToBox(p, box.centre);
            margin = std::min(margin, std::fabs(d - kProbeRadius));
            if (d < kProbeRadius) overlap = true;
        }
        if (rayHit) ++c.rayHitSteps;
        if (overlap) ++c.overlapSteps;
    }
    result.closestTouchMargin = margin;
    return result;
}

WorkloadCounts PublishedCounts3000() {
    WorkloadCounts c;
    c.levelObjects = kLevelObjects;
    c.physicsSteps = 2500;
    c.runnerSteps = 2500;
    c.blinkToggles = 4997;
    c.rayHitSteps = 2433;
    c.overlapSteps = 235;
    return c;
}

}  // namespace reference_workload
