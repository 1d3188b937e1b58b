#pragma once
// A level box shown for six quarter-seconds out of eight, phase-shifted by its
// index: each change hides or shows its sprite and switches its collider with
// it, and is counted.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace reference_workload {

class Blinker final : public engine::Component {
public:
    Blinker(int index, long& toggles) : m_index(index), m_toggles(toggles) {}
    void Awake() override;
    void Update() override;

private:
    int m_index;
    long& m_toggles;   // owned by the run, which outlives the world
    bool m_on = true;  // every blinker starts shown and solid
    engine::Handle<engine::SpriteRenderer> m_renderer;
    engine::Handle<engine::Collider2D> m_collider;
};

}  // namespace reference_workload
