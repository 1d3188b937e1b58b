/*
 * Plays a grow-and-fade pop: OnEnable rewinds the age, Update advances it, and Show turns progress
 * into scale, alpha and visibility.
 */
#include "services/PopFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace services {

float PopFade::progress() const {
    return duration > 0 ? std::clamp(m_age / duration, 0.0f, 1.0f) : 1.0f;
}

// Taken once, so repeated pops scale from the same base instead of compounding.
void PopFade::Awake() {
    m_baseScale = transform().localScale();
}

void PopFade::OnEnable() {
    m_age = 0;
    if (auto* picture = gameObject().GetComponent<engine::Renderer>()) picture->SetEnabled(true);
    Show(0);
}

void PopFade::Update() {
    if (progress() >= 1) return;
    m_age += world().time().deltaTime();
    Show(progress());
}

// With endScale 1.7, t = 0.5 gives grow 0.75, a scale factor of 1.525 and alpha 0.5.
void PopFade::Show(float t) {
    // Fast at first, settling at the largest size as it disappears.
    const float grow = 1 - (1 - t) * (1 - t);
    transform().SetLocalScale(m_baseScale * (1 + (endScale - 1) * grow));
    auto* picture = gameObject().GetComponent<engine::Renderer>();
    if (picture == nullptr) return;
    picture->SetAnimatedFloat("alpha", 1 - t);
    if (t >= 1) picture->SetEnabled(false);
}

}  // namespace services
