/*
 * Moves the runner along its fixed path and probes the level below it, adding to counters and
 * timing lists that belong to the caller. Awake must have found the physics service and built the
 * mask before a step can probe.
 */
#include "Runner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include "FrameTimeline.h"
#include "WorkloadShape.h"

namespace reference_workload {

void Runner::Awake() {
    m_physics = world().GetService<engine::PhysicsWorld>();
    if (!m_physics) engine::Log::Error("Runner: the world has no PhysicsWorld; nothing will be probed");
    m_mask = engine::LayerMask::Layer(kLevelLayer);
}

void Runner::FixedUpdate() {
    const long step = m_step++;
    ++m_counts.runnerSteps;
    // Without physics the step still counts, but no timings are added.
    if (!m_physics) return;

    const engine::Vec2 at = RunnerPosition(step);
    transform().SetPosition(at);

    const WallClock::time_point synced = WallClock::now();
    m_physics->SyncMoved();
    const WallClock::time_point begin = WallClock::now();
    const auto hit = m_physics->Raycast(at, {0.0f, -1.0f}, kRayLength, m_mask);
    const int found =
        m_physics->OverlapCircleNonAlloc(at, kProbeRadius, m_found.data(), kProbeCapacity, m_mask);
    const WallClock::time_point end = WallClock::now();

    if (hit) ++m_counts.rayHitSteps;
    if (found > 0) ++m_counts.overlapSteps;
    // Stored after the last clock reading, so the lists' own work stays out of the timings.
    m_times.syncUs.push_back(std::chrono::duration<double, std::micro>(begin - synced).count());
    m_times.queryUs.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
}

}  // namespace reference_workload
