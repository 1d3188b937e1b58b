#pragma once
// A level box that only ages: the cheapest per-frame Update there is.
#include "engine/core/Component.h"

namespace reference_workload {

class Idler final : public engine::Component {
public:
    void Update() override;
    float age() const { return m_age; }

private:
    float m_age = 0;  // seconds of game time since its first Update
};

}  // namespace reference_workload
