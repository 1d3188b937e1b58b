#pragma once
// On an enemy's visible part: switches the enemy's behaviour on when the
// picture comes into view, and off again once it has been out of view for
// more than kOffscreenLimit seconds of running game (time passes only while
// the world's run switch is on).
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class Enemy;

class EnemyOnscreenTrigger : public engine::ComponentT<EnemyOnscreenTrigger> {
    HOPRUN_COMPONENT("EnemyOnscreenTrigger")

public:
    static constexpr float kOffscreenLimit = 10.0f;

    engine::Handle<Enemy> enemy;
    // Seconds out of view.
    float timer = 0;
    bool markedForDisable = false;

    void Awake() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game
