#pragma once
// A picture that pops: each time its object becomes active (a pooled effect
// restarts that way) it grows from its own scale to `endScale` times it
// while fading from full to nothing over `duration`, then switches its
// renderer off until the next time. Used where a collected coin vanishes.
//
// Runs on game time in Update: a paused game or a round stopped by the run
// switch holds it. The renderer is the first one on the object; its "alpha"
// is what fades.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace services {

class PopFade : public engine::ComponentT<PopFade> {
    HOPRUN_COMPONENT("PopFade")

public:
    float duration = 0.18f;  // seconds
    float endScale = 1.7f;   // times the object's own scale

    // 0 at the start of a pop, 1 once it is over.
    float progress() const;

    bool FollowsRunSwitch() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Show(float t);

    engine::Vec3 m_baseScale{1, 1, 1};
    float m_age = 0;
};

}  // namespace services
