#include "game/session/autoplay/BotCombat.h"

#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/Character.h"
#include "game/character/Weapon.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyProjectile.h"
#include "game/level/FlyingEnemy.h"
#include "game/level/Obstacle.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace game {

namespace {
constexpr int kQueryCapacity = 16;
// Height of the character's middle above its feet.
constexpr float kBodyHeight = 0.5f;
// A threat closer than this to the character's middle counts as reaching it.
constexpr float kContactDistance = 0.4f;
// Radius around the character in which threats are looked for.
constexpr float kWatchRadius = 3.0f;

bool Alive(const Enemy* e) {
    return e != nullptr && !e->isDead && !e->IsDestroyPending() && e->gameObject().activeInHierarchy();
}
}  // namespace

void BotCombat::Drive(AutoplayBot& bot) {
    auto* input = bot.world().GetService<engine::Input>();
    auto* scripted = input ? dynamic_cast<engine::ScriptedInputSource*>(input->source()) : nullptr;
    const Character* character = Character::instance.Get();
    if (scripted == nullptr || character == nullptr || character->IsDestroyPending()) return;
    // A dead character does nothing; a giant can neither attack nor block.
    if (character->isDead || character->isHuge) return;
    BotCombat* combat = bot.gameObject().GetComponent<BotCombat>();
    if (combat == nullptr) combat = &bot.gameObject().AddComponent<BotCombat>();
    combat->Step(*scripted, *character, bot.errorRate);
}

bool BotCombat::Decide(const engine::Object* target, engine::Handle<engine::Object>& last, bool& lastVerdict,
                       float errorRate) {
    if (target != last.Get()) {
        last.Reset(const_cast<engine::Object*>(target));
        lastVerdict = !world().random().Chance(errorRate);
    }
    return lastVerdict;
}

void BotCombat::Step(engine::ScriptedInputSource& input, const Character& character, float errorRate) {
    const long frame = world().time().frameCount();

    const engine::Object* threat = BlockThreat(character);
    if (threat != nullptr && !character.IsBlocking() && frame - m_blockFrame >= kPressGap &&
        Decide(threat, m_lastThreat, m_blockVerdict, errorRate)) {
        input.PressKey(engine::KeyCode::Z);
        m_blockFrame = frame;
        ++m_blocks;
        return;  // a raised shield first; the strike can wait a frame
    }

    const engine::Object* target = AttackTarget(character);
    if (target != nullptr && frame - m_attackFrame >= kPressGap &&
        Decide(target, m_lastAttackTarget, m_attackVerdict, errorRate)) {
        input.PressKey(engine::KeyCode::X);
        m_attackFrame = frame;
        ++m_attacks;
    }
}

const engine::Object* BotCombat::AttackTarget(const Character& character) const {
    Weapon* weapon = character.equippedWeapon.Get();
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (weapon == nullptr || physics == nullptr) return nullptr;
    // The weapon's own cooldown rule, read without touching its state.
    if (!(world().time().time() > weapon->lastAttackTime + weapon->weaponCooldown)) return nullptr;
    engine::LayerMask mask = weapon->enemyLayer;
    if (mask == engine::LayerMask::Nothing()) mask = physics->layers().GetMask({"Enemy"});

    const engine::Vec3 feet = character.transform().position();
    const bool ranged = weapon->TypeName() == "ProjectileWeapon";
    engine::Vec2 centre;
    float radius = 0;
    if (ranged) {
        radius = kRangedReach / 2 + 0.5f;
        centre = {feet.x + 0.5f + kRangedReach / 2, feet.y + kBodyHeight};
    } else {
        const engine::GameObject* pivot = weapon->weaponAttackPivot.Get();
        centre = (pivot != nullptr ? pivot->transform().position() : weapon->transform().position()).xy();
        radius = weapon->weaponAttackRadius;
    }
    std::array<engine::Collider2D*, kQueryCapacity> found{};
    const int count = physics->OverlapCircleNonAlloc(centre, radius, found.data(), kQueryCapacity, mask);
    for (int i = 0; i < count; ++i) {
        Enemy* enemy = found[static_cast<size_t>(i)]->gameObject().GetComponentInParent<Enemy>();
        if (!Alive(enemy)) continue;
        const engine::Vec3 at = enemy->transform().position();
        // Shots fly right along the character's row.
        if (ranged && (at.x <= feet.x || std::abs(at.y - feet.y) > 1.0f)) continue;
        return enemy;
    }
    return nullptr;
}

const engine::Object* BotCombat::BlockThreat(const Character& character) const {
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (physics == nullptr || !character.equippedShield) return nullptr;
    const engine::LayerMask mask = physics->layers().GetMask({"Enemy", "EnemyProjectile", "Obstacle"});
    const engine::Vec2 body = character.transform().position().xy() + engine::Vec2(0, kBodyHeight);
    std::array<engine::Collider2D*, kQueryCapacity> found{};
    const int count = physics->OverlapCircleNonAlloc(body, kWatchRadius, found.data(), kQueryCapacity, mask);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = found[static_cast<size_t>(i)]->gameObject();
        if (const EnemyProjectile* shot = object.GetComponentInParent<EnemyProjectile>()) {
            const Obstacle* obstacle = object.GetComponentInParent<Obstacle>();
            if (obstacle != nullptr && !obstacle->canBeBlocked) continue;
            const engine::Vec2 at = shot->transform().position().xy();
            const float ahead = at.x - body.x - kContactDistance;
            if (shot->speed <= 0 || std::abs(at.y - body.y) > 1.0f || at.x < body.x) continue;
            if (ahead / shot->speed <= kBlockLead) return shot;
            continue;
        }
        const FlyingEnemy* flyer = object.GetComponentInParent<FlyingEnemy>();
        if (!Alive(flyer) || !flyer->attackCanBeBlocked ||
            flyer->flyState != FlyingEnemy::FlyingState::FlyingToward || flyer->flySpeed <= 0)
            continue;
        // Swoops aimed at the character: the attack point is next to it.
        if (engine::Vec2::Distance(flyer->endPos.xy(), body) > 2.0f) continue;
        if ((1.0f - flyer->lerpTime) / flyer->flySpeed <= kBlockLead) return flyer;
    }
    return nullptr;
}

}  // namespace game
