#pragma once
// An enemy that hovers until the character comes within `distanceToTrigger`
// (checked at most every kDistanceCheckInterval seconds), swoops to a point
// near the character (`groundOffset` above the ground below it) along
// `lerpCurve` in 1 / `flySpeed` seconds, strikes on arrival, waits
// `attackTime` there and flies back home the same way.
//
// It stays off until its on-screen trigger switches it on, and it is not in
// the enemy registry (kit recycling still resets it); its hearts animate
// while it is on. Death freezes it where
// it is; a reset leaves its flight state and position alone.
#include <span>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/EnumMembers.h"
#include "game/level/Enemy.h"

namespace engine {
class Transform;
}

namespace game {

class AttackTrigger;

class FlyingEnemy : public engine::ComponentT<FlyingEnemy, Enemy> {
    HOPRUN_COMPONENT("FlyingEnemy")

public:
    enum class FlyingState : int { Hovering = 0, FlyingToward = 1, Attacking = 2, FlyingAway = 3 };

    static constexpr float kDistanceCheckInterval = 0.25f;
    static constexpr float kGroundProbeLength = 10000.0f;

    float attackTime = 1;
    float distanceToTrigger = 2.5f;
    engine::Vec3 offsetFromPlayer;
    engine::AnimationCurve lerpCurve;
    // Flight progress per second.
    float flySpeed = 2;
    float groundOffset = 0.5f;
    bool useLocalOffset = false;
    engine::Vec3 localOffset;
    engine::Handle<AttackTrigger> attackTrigger;

    // Home, in the parent's space; taken each time the enemy is enabled.
    engine::Vec3 resetPos;
    engine::Transform* trans = nullptr;
    float aliveTime = 0;
    FlyingState flyState = FlyingState::Hovering;
    // Clock time of the last distance check.
    float lastDistCheck = 0;
    engine::Vec3 startPos;
    engine::Vec3 endPos;
    float lerpTime = 0;
    float attackingTime = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    // Holds still while the round is paused (the world's run switch).
    bool FollowsRunSwitch() const override { return true; }
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void StartSwoop(const engine::Vec3& characterPos);
    // One step of a flight; true once it has arrived.
    bool Fly(float dt);
    void Strike();
    engine::Vec3 HomePosition() const;
};

inline std::span<const engine::EnumMember<FlyingEnemy::FlyingState>> EnumMembers(FlyingEnemy::FlyingState) {
    using S = FlyingEnemy::FlyingState;
    static constexpr engine::EnumMember<S> kMembers[] = {{S::Hovering, "Hovering"},
                                                         {S::FlyingToward, "FlyingToward"},
                                                         {S::Attacking, "Attacking"},
                                                         {S::FlyingAway, "FlyingAway"}};
    return kMembers;
}

}  // namespace game
