#pragma once
// An enemy that hops from platform to platform in one direction: every
// `timeBetweenHops` seconds it looks for ground one column ahead (from
// `maxStepHeight` above itself, straight down) and hops there along
// `jumpCurve` in 1 / `jumpSpeed` seconds. With no ground ahead it stays put
// but still plays its jump animation and sound. It strikes `attackDelay`
// after the character enters its attack range.
//
// It stays off until its on-screen trigger switches it on; a reset puts it
// back at its start position.
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Routine.h"
#include "game/level/Enemy.h"

namespace engine {
class Transform;
}

namespace game {

class AttackTrigger;

class HoppingEnemy : public engine::ComponentT<HoppingEnemy, Enemy> {
    HOPRUN_COMPONENT("HoppingEnemy")

public:
    static constexpr float kGroundProbeLength = 10000.0f;

    engine::AnimationCurve jumpCurve;
    float timeBetweenHops = 1;
    float maxStepHeight = 1.5f;
    float jumpHeight = 1;
    // Hop progress per second.
    float jumpSpeed = 2;
    bool goesLeft = true;
    std::string hopSoundEvent;
    float attackDelay = 0.5f;
    engine::Handle<AttackTrigger> attackTrigger;

    // Start position (local), taken at creation.
    engine::Vec3 resetPos;
    engine::Transform* trans = nullptr;
    // Clock time of the next hop attempt.
    float nextHopTime = 0;
    bool isHopping = false;
    engine::Vec3 startPos;
    engine::Vec3 targetPos;
    float hopLerp = 0;

    void Reset() override;
    void Attack() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
    void OnBecameVisible() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void TryHop(float now);
    engine::Routine StrikeRoutine();
};

}  // namespace game
