#include "Mover.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include "WorkloadShape.h"

namespace reference_workload {

void Mover::Update() {
    // Game time at the start of this frame, exact: frame f runs at f / 60 s.
    const double t = FrameTime(world().time().frameCount() - 1);
    transform().SetPosition(MoverPosition(m_index, t));
}

}  // namespace reference_workload
