#pragma once
// The first component in the world: its Update opens each frame's update
// phase on the FrameTimeline (and the very first one ends the cold start).
#include "engine/core/Component.h"
#include "engine/core/World.h"

#include "FrameTimeline.h"

namespace reference_workload {

class UpdateProbe final : public engine::Component {
public:
    explicit UpdateProbe(FrameTimeline& timeline) : m_timeline(timeline) {}
    void Update() override { m_timeline.MarkUpdatesStart(world().time().frameCount() - 1); }

private:
    FrameTimeline& m_timeline;  // a service of this world: lives as long as it
};

}  // namespace reference_workload
