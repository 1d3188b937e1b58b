#pragma once
// A thrown object (on the pooled copy, beside its Obstacle): it flies left at
// `speed` units per second for `totalTime` seconds, then its object goes
// inactive, ready for the effects pool to hand it out again.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class EnemyProjectile : public engine::ComponentT<EnemyProjectile> {
    HOPRUN_COMPONENT("EnemyProjectile")

public:
    float totalTime = 3;
    float speed = 3;
    // Its own node; lives as long as this component.
    engine::Transform* trans = nullptr;
    // Seconds since it was last enabled.
    float timer = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
};

}  // namespace game
