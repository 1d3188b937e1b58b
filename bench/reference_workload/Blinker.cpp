/*
 * Looks up the sprite and collider once on waking, then in Update switches both together, but only
 * when the state for the frame's time differs from the last one applied.
 */
#include "Blinker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include "WorkloadShape.h"

namespace reference_workload {

void Blinker::Awake() {
    m_renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    m_collider = gameObject().GetComponent<engine::Collider2D>();
    if (!m_renderer || !m_collider)
        engine::Log::Errorf("Blinker on '{}' needs a sprite and a collider beside it", gameObject().name());
}

void Blinker::Update() {
    const bool on = BlinkerOn(m_index, FrameTime(world().time().frameCount() - 1));
    if (on == m_on) return;
    m_on = on;
    if (auto* renderer = m_renderer.Get()) renderer->SetEnabled(on);
    if (auto* collider = m_collider.Get()) collider->SetEnabled(on);
    // Counts changes of state, so it rises even if a handle came back empty.
    ++m_toggles;
}

}  // namespace reference_workload
