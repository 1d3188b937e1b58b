/*
 * Runs an enemy's attacks as routines spread over several frames. Attack picks a volley or a
 * delayed strike by enemy type, and for a bomb the strike ends in Die and then Explode. isDead is
 * checked again after waiting, because the enemy can be killed while a routine is under way. Die
 * and the volley also share isShooting, which lets a death end the firing.
 */
#include "game/level/BasicEnemy.h"

#include <array>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/AttackTrigger.h"
#include "game/level/LevelPlayer.h"
#include "game/level/PlatformElement.h"
#include "game/level/Round.h"
#include "services/FXMaster.h"

namespace game {

using engine::audio::Audio;

void BasicEnemy::RemapReferences(const engine::CloneMap& map) {
    Enemy::RemapReferences(map);
    map.Remap(attackTrigger);
}

void BasicEnemy::Reset() {
    Enemy::Reset();
    currentProjectiles = 0;
}

void BasicEnemy::Attack() {
    // Dead, or its behaviour switched off (out of view for a while).
    if (isDead || !isActiveAndEnabled()) return;
    if (enemyType == EnemyType::Shooting && !isShooting) {
        StartRoutine(VolleyRoutine());
        Audio::Play("VO_AxeThrower_Exert");
    } else {
        StartRoutine(StrikeRoutine());
    }
    if (enemyType == EnemyType::Exploding) {
        Audio::Play("SFX_Block_Bomb_Fuse");
        Audio::Play("SFX_Enemy_Exploder_VO");
    }
}

// The strike and the volley are routines, so they go on while the world's
// run switch is off: an attack under way always finishes, as it always has.
engine::Routine BasicEnemy::StrikeRoutine() {
    float t = 0;
    if (enemyType == EnemyType::Exploding) PlayAttack();  // the fuse
    while (t < attackDelay) {
        t += world().time().deltaTime();
        co_await engine::NextFrame{};
    }
    // An enemy killed during the delay does not strike, and a bomb killed then does not explode
    // from this routine.
    if (isDead) co_return;
    if (enemyType == EnemyType::Exploding) {
        // Die comes first: it stops the fuse sound and plays the blast, while Explode finishes by
        // hiding the enemy.
        Die();
        Explode();
    } else {
        PlayAttack();
    }
    // Bombs too, on top of the blast.
    AttackTrigger* range = attackTrigger.Get();
    // The character may have left during the delay, so the range is asked only now. A true answer
    // also means the character handle is alive, which the dereference below relies on.
    if (range != nullptr && range->IsTouchingPlayer())
        HurtCharacter(*range->character.Get(), damageOnAttack, attackCanBeBlocked);
}

engine::Routine BasicEnemy::VolleyRoutine() {
    currentProjectiles = 0;
    isShooting = true;
    Audio::Play("SFX_Player_Attack_Swing");
    // Checked again after each wait, so Die stops the volley before its next shot. With
    // maxProjectiles 3 the shots come at 0, 1 and 2 times timeBetweenProjectiles.
    while (currentProjectiles < maxProjectiles && isShooting && !isDead) {
        currentProjectiles += 1;
        PlayAttack();
        services::FXMaster::EmitFX(world(), projectileFX, transform().position() + pfxOffset);
        co_await engine::WaitForSeconds{timeBetweenProjectiles};
    }
}

void BasicEnemy::Explode() {
    const engine::Vec2 centre = transform().position().xy();
    LevelPlayer* character = LiveCharacter();
    // Measured between the two positions, not the shapes, and a character exactly at explodeRadius
    // is not hurt.
    if (character != nullptr &&
        engine::Vec2::Distance(character->transform().position().xy(), centre) < explodeRadius)
        HurtCharacter(*character, 1, false);  // a shield cannot block a blast
    if (explosionFX != services::FXTypes::None)
        services::FXMaster::EmitFX(world(), explosionFX, transform().position());

    // The area query's result, for this blast only.
    std::array<engine::Collider2D*, kExplosionBufferSize> hits{};
    // Stays 0 when there is no physics or no round; BlowAway then gets an empty span and the rest
    // of the blast goes on.
    int found = 0;
    if (auto* physics = world().GetService<engine::PhysicsWorld>()) {
        if (const Round* round = Round::Of(world()))
            found = physics->OverlapCircleNonAlloc(centre, explodeRadius, hits.data(), kExplosionBufferSize,
                                                   round->groundLayer);
        else
            engine::Log::Warning(
                "Bomb explosion outside a round: no ground layers, no platform is blown away");
    } else {
        engine::Log::Error("Bomb explosion without physics: no platform is blown away");
    }
    // The span covers just the entries the query filled, as the rest of the buffer is null.
    PlatformElement::BlowAway(std::span(hits.data(), static_cast<size_t>(found)), gameObject(),
                              platformExplosionFX);
    // Comes last, after the effects and the query have used the enemy's position and object.
    Hide();
}

void BasicEnemy::Die() {
    Enemy::Die();
    Audio::Play("SFX_Enemy_Disappear");
    isShooting = false;
    if (enemyType == EnemyType::Exploding) {
        // The fuse sound was started in Attack and has to be cut here too when the bomb dies
        // before its delay is over.
        Audio::Stop("SFX_Block_Bomb_Fuse");
        Audio::Play("SFX_Block_Bomb_Explo");
    } else if (enemyType == EnemyType::Shooting) {
        Audio::Play("VO_AxeThrower_Die");
    }
}

}  // namespace game
