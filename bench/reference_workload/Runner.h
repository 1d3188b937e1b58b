#pragma once
// The character: each fixed step it is placed on its hop curve, casts one ray
// 3 m straight down and one 0.75 m circle at its position against the level
// layer and counts what they found. It times the physics catching up with
// what moved since the last step apart from the pair of queries.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

#include "WorkloadCounts.h"
#include "WorkloadShape.h"

namespace engine {
class Collider2D;
class PhysicsWorld;
}  // namespace engine

namespace reference_workload {

class Runner final : public engine::Component {
public:
    // `times` receives one entry per step in each list; reserve them for the whole run.
    Runner(WorkloadCounts& counts, QueryTimes& times) : m_counts(counts), m_times(times) {}
    void Awake() override;
    void FixedUpdate() override;

private:
    WorkloadCounts& m_counts;  // owned by the run, which outlives the world
    QueryTimes& m_times;
    engine::PhysicsWorld* m_physics = nullptr;  // a service: lives as long as the world
    engine::LayerMask m_mask;
    long m_step = 0;
    std::array<engine::Collider2D*, kProbeCapacity> m_found{};
};

}  // namespace reference_workload
