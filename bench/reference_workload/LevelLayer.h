#pragma once
// Lays the level while the workload runs: in frame 0 the runner and kits 0-8,
// then one kit per frame (kits 9-49 in frames 1-41). Everything it makes
// first updates in the frame after it was made; making it costs the frame it
// happens in.
#include <vector>

#include "engine/core/Component.h"

#include "WorkloadCounts.h"

namespace reference_workload {

class LevelLayer final : public engine::Component {
public:
    LevelLayer(WorkloadCounts& counts, QueryTimes& times) : m_counts(counts), m_times(times) {}
    void Update() override;

private:
    void LayRunner();
    void LayKit(int kit);
    void LayBox(int kit, int slot);

    WorkloadCounts& m_counts;  // owned by the run, which outlives the world
    QueryTimes& m_times;
    int m_nextKit = 0;
};

}  // namespace reference_workload
