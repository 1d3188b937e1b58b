#pragma once
// The character: each fixed step it is placed on its hop curve, casts one ray
// 3 m straight down and one 0.75 m circle at its position against the level
// layer, counts what they found and times the pair.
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
    // `queryMicros` receives one entry per step; reserve it for the whole run.
    Runner(WorkloadCounts& counts, std::vector<double>& queryMicros)
        : m_counts(counts), m_queryMicros(queryMicros) {}
    void Awake() override;
    void FixedUpdate() override;

private:
    WorkloadCounts& m_counts;  // owned by the run, which outlives the world
    std::vector<double>& m_queryMicros;
    engine::PhysicsWorld* m_physics = nullptr;  // a service: lives as long as the world
    engine::LayerMask m_mask;
    long m_step = 0;
    std::array<engine::Collider2D*, kProbeCapacity> m_found{};
};

}  // namespace reference_workload
