#pragma once
// Repeats an obstacle's damage on the character every `timeInterval`
// seconds (game clock) from the first touch until the obstacle stops it
// when the contact ends. It stays off until it is started.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace game {

class DamageEmitter : public engine::ComponentT<DamageEmitter> {
    HOPRUN_COMPONENT("DamageEmitter")

public:
    int damage = 1;
    // Seconds between hits.
    float timeInterval = 1;
    // Game-clock time of the last hit, in seconds.
    float lastHitTime = 0;
    // Started at least once.
    bool firstInit = false;

    // The touch just hit: the next hit comes `timeBetweenHits` seconds from now.
    void BeginDamagingPlayer(int newDamage, float timeBetweenHits);

    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
};

}  // namespace game
