#pragma once
// A level box sliding on an ellipse about its origin, 0.25 m across and
// 0.5 m up, half a turn per second; its static collider follows the Transform.
#include "engine/core/Component.h"

namespace reference_workload {

class Mover final : public engine::Component {
public:
    explicit Mover(int index) : m_index(index) {}
    void Update() override;

private:
    int m_index;  // g = 20 k + j
};

}  // namespace reference_workload
