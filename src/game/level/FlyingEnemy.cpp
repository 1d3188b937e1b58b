/*
 * Runs a flyer's cycle as a state machine in Update: hover, swoop, strike once, linger, fly home,
 * hover again. Both flights share startPos, endPos and lerpTime, which must be set before the
 * state changes, because Fly only advances them and reports arrival. Being enabled fixes the home
 * position that the return flight aims for.
 */
#include "game/level/FlyingEnemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/AttackTrigger.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"

namespace game {

void FlyingEnemy::RemapReferences(const engine::CloneMap& map) {
    Enemy::RemapReferences(map);
    map.Remap(attackTrigger);
}

void FlyingEnemy::Awake() {
    trans = &transform();
    if (lerpCurve.length() == 0) {
        // A flight along an empty curve would never leave its start.
        engine::Log::Warningf("{}: a flying enemy without a lerpCurve flies in a straight line",
                              gameObject().name());
        lerpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    }
    Enemy::Awake();
}

void FlyingEnemy::Start() {
    // Off until its on-screen trigger wakes it.
    SetEnabled(false);
}

void FlyingEnemy::OnEnable() {
    aliveTime = 0;
    resetPos = trans->localPosition();
    // Not registered (a continue's ResetAll skips flyers), but its hearts
    // animate like every enemy's, or they would never show a hit.
    if (showHearts) EnableHearts(true);
}

// The home is stored in the parent's space and converted on demand, so it follows a parent that
// has moved since the flyer was enabled.
engine::Vec3 FlyingEnemy::HomePosition() const {
    if (const engine::Transform* parent = trans->parent()) return parent->TransformPoint(resetPos);
    return resetPos;
}

void FlyingEnemy::Update() {
    if (isDead) return;
    const float dt = world().time().deltaTime();
    aliveTime += dt;
    switch (flyState) {
        case FlyingState::Hovering: {
            const float now = world().time().time();
            if (!(now > lastDistCheck + kDistanceCheckInterval)) break;
            // Stamped before the character is looked up, so a round without a live character also
            // waits a full interval between checks.
            lastDistCheck = now;
            const LevelPlayer* character = LiveCharacter();
            if (character == nullptr) break;
            const engine::Vec3 target = character->transform().position();
            if (engine::Vec2::Distance(target.xy(), trans->position().xy()) <= distanceToTrigger)
                StartSwoop(target);
            break;
        }
        case FlyingState::FlyingToward:
            if (Fly(dt)) {
                flyState = FlyingState::Attacking;
                Strike();
            }
            break;
        case FlyingState::Attacking:
            attackingTime += dt;
            if (attackingTime > attackTime) {
                lerpTime = 0;
                attackingTime = 0;
                // The return leg starts from where the flyer is now, and its end is computed once,
                // here, not tracked during the flight.
                startPos = trans->position();
                endPos = HomePosition();
                flyState = FlyingState::FlyingAway;
            }
            break;
        case FlyingState::FlyingAway:
            if (Fly(dt)) flyState = FlyingState::Hovering;
            break;
    }
}

void FlyingEnemy::StartSwoop(const engine::Vec3& characterPos) {
    startPos = trans->position();
    lerpTime = 0;
    endPos = useLocalOffset ? trans->position() + localOffset : characterPos + offsetFromPlayer;
    PlayAttack();
    if (auto* physics = world().GetService<engine::PhysicsWorld>()) {
        if (const Round* round = Round::Of(world())) {
            // The probe starts one unit above the end point, so ground slightly higher than the
            // target is still found. With ground hit at y 1.5 and a groundOffset of 0.5, the swoop
            // ends at y 2; on a miss the height stays as computed.
            const engine::Vec2 from = endPos.xy() + engine::Vec2(0, 1);
            if (auto hit = physics->Raycast(from, {0, -1}, kGroundProbeLength, round->groundLayer))
                endPos.y = hit->point.y + groundOffset;
        }
    }
    flyState = FlyingState::FlyingToward;
}

bool FlyingEnemy::Fly(float dt) {
    // Progress runs from 0 to 1 whatever the distance, so flySpeed is legs per second: at 2, a leg
    // takes just over half a second. The clamp below keeps a curve that overshoots from carrying
    // the flyer past either end.
    lerpTime += dt * flySpeed;
    const float blend = std::clamp(lerpCurve.Evaluate(lerpTime), 0.0f, 1.0f);
    trans->SetPosition(engine::Vec3::Lerp(startPos, endPos, blend));
    return lerpTime > 1;
}

// Contact is tested only at the moment of arrival, so a character who has already left the range
// takes no damage.
void FlyingEnemy::Strike() {
    PlayAttack();
    AttackTrigger* range = attackTrigger.Get();
    if (range != nullptr && range->IsTouchingPlayer())
        HurtCharacter(*range->character.Get(), damageOnAttack, attackCanBeBlocked);
}

}  // namespace game
