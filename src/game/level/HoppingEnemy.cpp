#include "game/level/HoppingEnemy.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/AttackTrigger.h"
#include "game/level/LevelPlayer.h"
#include "game/level/Round.h"

namespace game {

void HoppingEnemy::RemapReferences(const engine::CloneMap& map) {
    Enemy::RemapReferences(map);
    map.Remap(attackTrigger);
}

void HoppingEnemy::Awake() {
    trans = &transform();
    resetPos = trans->localPosition();
    Enemy::Awake();
}

void HoppingEnemy::Start() {
    // Off until its on-screen trigger wakes it.
    SetEnabled(false);
}

void HoppingEnemy::OnBecameVisible() {
    isHopping = false;
}

void HoppingEnemy::Reset() {
    Enemy::Reset();
    if (trans == nullptr) {
        // Reset before it ever woke (a kit restored while inactive): it has
        // not moved from its start yet.
        trans = &transform();
        resetPos = trans->localPosition();
    }
    trans->SetLocalPosition(resetPos);
    isHopping = false;
}

// Dead or alive: a dead hopper's picture may be gone, its rhythm is not.
void HoppingEnemy::Update() {
    const float now = world().time().time();
    if (!isHopping && now > nextHopTime) TryHop(now);
    if (!isHopping) return;
    hopLerp += world().time().deltaTime() * jumpSpeed;
    engine::Vec3 p = engine::Vec3::Lerp(startPos, targetPos, std::clamp(hopLerp, 0.0f, 1.0f));
    p.y += jumpCurve.Evaluate(hopLerp) * jumpHeight;
    trans->SetPosition(p);
    if (hopLerp > 1) isHopping = false;
}

void HoppingEnemy::TryHop(float now) {
    nextHopTime = now + timeBetweenHops;
    startPos = trans->position();
    hopLerp = 0;
    auto* physics = world().GetService<engine::PhysicsWorld>();
    const Round* round = Round::Of(world());
    if (physics != nullptr && round != nullptr) {
        const engine::Vec2 from{startPos.x + (goesLeft ? -1.0f : 1.0f), startPos.y + maxStepHeight};
        if (auto hit = physics->Raycast(from, {0, -1}, kGroundProbeLength, round->groundLayer);
            hit && hit->collider != nullptr) {
            targetPos = engine::Vec3(hit->collider->transform().position().x, hit->point.y, 0);
            isHopping = true;
        }
    }
    PlayJump();
    if (!hopSoundEvent.empty()) engine::audio::Audio::Play(hopSoundEvent);
}

void HoppingEnemy::Attack() {
    // Dead, or its behaviour switched off (out of view for a while).
    if (isDead || !isActiveAndEnabled()) return;
    StartRoutine(StrikeRoutine());
}

// A routine: the strike goes on while the world's run switch is off, as
// enemies' attacks always have; only the hopping pauses.
engine::Routine HoppingEnemy::StrikeRoutine() {
    float t = 0;
    while (t < attackDelay) {
        t += world().time().deltaTime();
        co_await engine::NextFrame{};
    }
    if (isDead) co_return;
    PlayAttack();
    AttackTrigger* range = attackTrigger.Get();
    if (range != nullptr && range->IsTouchingPlayer())
        HurtCharacter(*range->character.Get(), damageOnAttack, attackCanBeBlocked);
}

}  // namespace game
