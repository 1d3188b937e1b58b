#pragma once
// Wall-clock marks of each frame, taken inside the engine's own frame loop:
// where the frame's Updates begin (UpdateProbe, the first component to update)
// and where they end (OnAfterUpdate, right after the last Update and the
// routines), and how many physics steps ran. Storage is reserved up front so marking never allocates.
#include <chrono>
#include <vector>

#include "engine/core/Service.h"

namespace reference_workload {

using WallClock = std::chrono::steady_clock;

class FrameTimeline final : public engine::Service {
public:
    explicit FrameTimeline(long frames);

    void MarkUpdatesStart(long frame);
    void OnAfterUpdate(engine::World& world) override;
    // Added after the PhysicsWorld: called once per physics step, after it.
    void OnFixedStep(engine::World& world, float step) override;

    long framesMarked() const { return m_marked; }
    long fixedSteps() const { return m_fixedSteps; }
    // Index f: frame f (0-based). Only the first framesMarked() are set.
    const std::vector<WallClock::time_point>& updatesStart() const { return m_start; }
    const std::vector<WallClock::time_point>& updatesEnd() const { return m_end; }

private:
    std::vector<WallClock::time_point> m_start;
    std::vector<WallClock::time_point> m_end;
    long m_marked = 0;
    long m_current = -1;  // frame whose Updates are running
    long m_fixedSteps = 0;
};

}  // namespace reference_workload
