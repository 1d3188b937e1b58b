/*
 * Presses the attack and block keys for the autoplay character and tells the bot when to hold back
 * a hop. Drive is the way in: it finds the scripted input and the character, keeps a BotCombat on
 * the bot's object for the memory needed between calls, lets Step choose a key, then asks HoldHop
 * about the landing spot. Step puts a block before an attack and passes both through Decide, which
 * remembers its answer for the latest target. Targets and threats come from circle queries on the
 * physics world, and the first match in query order wins, not the nearest.
 */
#include "game/session/autoplay/BotCombat.h"

#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/Character.h"
#include "game/session/Session.h"
#include "game/character/Weapon.h"
#include "game/level/AttackTrigger.h"
#include "game/level/BasicEnemy.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyProjectile.h"
#include "game/level/FlyingEnemy.h"
#include "game/level/HoppingEnemy.h"
#include "game/level/JumpingEnemy.h"
#include "game/level/Obstacle.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace game {

namespace {
// Colliders read per query. Several colliders can lead to the same enemy, and each takes a slot of
// its own; what does not fit in the array is not considered in that call.
constexpr int kQueryCapacity = 16;
// Height of the character's middle above its feet.
constexpr float kBodyHeight = 0.5f;
// A threat closer than this to the character's middle counts as reaching it.
constexpr float kContactDistance = 0.4f;
// A swooping flyer this close to the character's middle may touch it.
constexpr float kSwoopGuard = 1.2f;
// Radius around the character in which threats are looked for.
constexpr float kWatchRadius = 3.0f;

// Null is accepted so that callers can pass the result of GetComponentInParent straight in.
bool Alive(const Enemy* e) {
    return e != nullptr && !e->isDead && !e->IsDestroyPending() && e->gameObject().activeInHierarchy();
}

// Half the extent of a collider's shape (unrotated), world units.
engine::Vec2 HalfSize(const engine::Collider2D& collider) {
    // A mirrored object has a negative scale, hence the absolute values below: a negative half
    // size would turn the overlap test in HoldHop inside out.
    const engine::Vec3 scale = collider.transform().lossyScale();
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider))
        return {std::abs(box->size().x * scale.x) / 2, std::abs(box->size().y * scale.y) / 2};
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        // The larger axis decides: radius 0.5 under a scale of (1, -2) gives 1.
        const float r = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        return {r, r};
    }
    return {0.35f, 0.45f};
}

// Where an enemy's origin will be at game time `t`: a jumper follows its
// clock, every other kind that stands in a column stays put.
engine::Vec3 OriginAt(const Enemy& enemy, double t) {
    if (const auto* jumper = dynamic_cast<const JumpingEnemy*>(&enemy)) {
        // The blended point is in the parent's space and has to go through the parent to reach
        // world space. The parent is taken where it stands now, so its own movement up to `t` is
        // not foreseen.
        const engine::Vec3 local = engine::Vec3::Lerp(jumper->startPos, jumper->endPos,
                                                      jumper->jumpCurve.Evaluate(jumper->PhaseAt(t)));
        const engine::Transform* parent = jumper->transform().parent();
        return parent != nullptr ? parent->TransformPoint(local) : local;
    }
    return enemy.transform().position();
}

// The wind-up and range of a kind that strikes after a delay, if any.
const AttackTrigger* StrikeRange(const Enemy& enemy, float& delay) {
    // `delay` stays untouched for a thrower or an unlisted kind, so it has a meaning only beside a
    // non-null result.
    if (const auto* basic = dynamic_cast<const BasicEnemy*>(&enemy)) {
        // A thrower answers its first entry with a volley, and its shots
        // are blocked as they come.
        if (basic->enemyType == EnemyType::Shooting) return nullptr;
        delay = basic->attackDelay;
        return basic->attackTrigger.Get();
    }
    if (const auto* hopper = dynamic_cast<const HoppingEnemy*>(&enemy)) {
        delay = hopper->attackDelay;
        return hopper->attackTrigger.Get();
    }
    return nullptr;
}
}  // namespace

bool BotCombat::Drive(AutoplayBot& bot) {
    auto* input = bot.world().GetService<engine::Input>();
    auto* scripted = input ? dynamic_cast<engine::ScriptedInputSource*>(input->source()) : nullptr;
    const Session* session = Session::Of(bot.world());
    const Character* character = session ? session->character() : nullptr;
    if (scripted == nullptr || character == nullptr || character->IsDestroyPending()) return false;
    // A dead character does nothing; a giant can neither attack nor block,
    // and crushes what it lands on.
    if (character->IsDead() || character->IsHuge()) return false;
    // The press frames, remembered verdicts and timers must outlast this call, which is why they
    // live in a component and not in locals.
    BotCombat* combat = bot.gameObject().GetComponent<BotCombat>();
    if (combat == nullptr) combat = &bot.gameObject().AddComponent<BotCombat>();
    // Fighting comes first and does not depend on the hop: keys can be pressed in mid-hop, where
    // HoldHop answers false.
    combat->Step(*scripted, *character, bot.errorRate);
    return combat->HoldHop(*character);
}

bool BotCombat::HoldHop(const Character& character) {
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (physics == nullptr || character.isHopping() || character.isFalling()) return false;
    const engine::Vec3 feet = character.transform().position();
    const double now = world().time().timeAsDouble();
    const double landing = now + kHopLead;
    // The character's body in the next column when it lands.
    const float minX = feet.x + 0.55f, maxX = feet.x + 1.45f, minY = feet.y, maxY = feet.y + 1.0f;
    // The query finds bodies where they are now, not where they will be at landing. Its circle is
    // therefore much wider than the landing spot, so that a jumper still high above the column is
    // found too.
    std::array<engine::Collider2D*, kQueryCapacity> found{};
    const int count = physics->OverlapCircleNonAlloc({feet.x + 1, feet.y + 1}, kWatchRadius, found.data(),
                                                     kQueryCapacity, physics->layers().GetMask({"Enemy"}));
    for (int i = 0; i < count; ++i) {
        const engine::Collider2D& body = *found[static_cast<size_t>(i)];
        const Enemy* enemy = body.gameObject().GetComponentInParent<Enemy>();
        // Flyers are passed over because OriginAt has no forecast for them; BlockThreat deals with
        // their swoops.
        if (!Alive(enemy) || dynamic_cast<const FlyingEnemy*>(enemy) != nullptr) continue;
        const engine::Vec3 origin = enemy->transform().position();
        // The collider's present centre is moved by as much as the enemy's origin will move. If a
        // jumper's origin is at height 2 now and at 0 on landing, a centre at 2.5 is tested at
        // 0.5. For other enemies the shift is zero.
        const engine::Vec2 centre =
            body.transform().TransformPoint(engine::Vec3(body.offset().x, body.offset().y, 0)).xy() +
            (OriginAt(*enemy, landing) - origin).xy();
        const engine::Vec2 half = HalfSize(body);
        // Bodies that merely touch the edge do not block. With the feet at x = 4 the spot spans
        // 4.55 to 5.45: a body centred on 5.8 with half width 0.4 starts at 5.4 and blocks, while
        // one with half width 0.3 starts at 5.5 and does not.
        if (centre.x + half.x <= minX || centre.x - half.x >= maxX || centre.y + half.y <= minY ||
            centre.y - half.y >= maxY)
            continue;
        // The timer restarts only when a different enemy blocks. A jumper that leaves the spot and
        // comes back is still timed from its first block, so its visits do not add up to an
        // endless wait.
        if (m_blocker.Get() != enemy) {
            m_blocker.Reset(const_cast<Enemy*>(enemy));
            m_blockerSince = now;
        }
        // Not for ever: an enemy the weapon cannot reach is hopped past.
        return now - m_blockerSince < kMaxHold;
    }
    return false;
}

bool BotCombat::Decide(const engine::Object* target, engine::Handle<engine::Object>& last, bool& lastVerdict,
                       float errorRate) {
    // Without this memory the chance would be drawn again on every frame, and a target meant to be
    // ignored would soon be acted on. Only the latest target is kept, so returning to an earlier
    // one after another has been judged draws afresh.
    if (target != last.Get()) {
        last.Reset(const_cast<engine::Object*>(target));
        lastVerdict = !world().random().Chance(errorRate);
    }
    return lastVerdict;
}

void BotCombat::Step(engine::ScriptedInputSource& input, const Character& character, float errorRate) {
    const long frame = world().time().frameCount();

    // AttackTarget also gives null while the weapon cools down, so an enemy within reach can still
    // be met with the shield during that time.
    const engine::Object* target = AttackTarget(character);
    const engine::Object* threat = BlockThreat(character);
    // A strike is better met by striking first.
    if (threat == nullptr && target == nullptr) threat = StrikeThreat(character);
    // Decide stands last so that no random number is drawn while a block is up or the press gap is
    // running. Moving it forward would change the sequence of draws, and with it the run a seed
    // replays.
    if (threat != nullptr && !character.IsBlocking() && frame - m_blockFrame >= kPressGap &&
        Decide(threat, m_lastThreat, m_blockVerdict, errorRate)) {
        input.PressKey(engine::KeyCode::Z);
        m_blockFrame = frame;
        ++m_blocks;
        return;  // a raised shield first; the strike can wait a frame
    }

    // This is also reached when a threat was found but not answered, so an ignored threat does not
    // stop an attack.
    if (target != nullptr && frame - m_attackFrame >= kPressGap &&
        Decide(target, m_lastAttackTarget, m_attackVerdict, errorRate)) {
        input.PressKey(engine::KeyCode::X);
        m_attackFrame = frame;
        ++m_attacks;
    }
}

const engine::Object* BotCombat::AttackTarget(const Character& character) const {
    Weapon* weapon = character.equippedWeapon();
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (weapon == nullptr || physics == nullptr) return nullptr;
    // The weapon's own cooldown rule, read without touching its state.
    if (!(world().time().time() > weapon->lastAttackTime + weapon->weaponCooldown)) return nullptr;
    // A weapon without a layer of its own falls back to the Enemy layer; an empty mask would leave
    // it without targets.
    engine::LayerMask mask = weapon->enemyLayer;
    if (mask == engine::LayerMask::Nothing()) mask = physics->layers().GetMask({"Enemy"});

    const engine::Vec3 feet = character.transform().position();
    const bool ranged = weapon->TypeName() == "ProjectileWeapon";
    engine::Vec2 centre;
    float radius = 0;
    if (ranged) {
        // The circle runs from half a unit left of the next column's near half to its far end:
        // with the feet at x = 10 the radius is 2.5 and the centre 12.5, which covers 10 to 15.
        // The row check in the loop then cuts away what lies too high or too low.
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

const engine::Object* BotCombat::StrikeThreat(const Character& character) {
    auto* physics = world().GetService<engine::PhysicsWorld>();
    // Without a shield there is nothing to raise, so no threat is reported and no draw is spent on
    // one.
    if (physics == nullptr || !character.equippedShield()) return nullptr;
    const engine::Vec2 body = character.transform().position().xy() + engine::Vec2(0, kBodyHeight);
    const double now = world().time().timeAsDouble();
    std::array<engine::Collider2D*, kQueryCapacity> found{};
    const int count = physics->OverlapCircleNonAlloc(body, kWatchRadius, found.data(), kQueryCapacity,
                                                     physics->layers().GetMask({"Enemy"}));
    for (int i = 0; i < count; ++i) {
        const Enemy* enemy = found[static_cast<size_t>(i)]->gameObject().GetComponentInParent<Enemy>();
        if (!Alive(enemy) || !enemy->attackCanBeBlocked) continue;
        float delay = 0;
        const AttackTrigger* range = StrikeRange(*enemy, delay);
        // The trigger must hold this very character; being near the enemy is not enough to start
        // its wind-up here.
        if (range == nullptr || range->character.Get() != &character) continue;
        if (m_striker.Get() != enemy) {
            m_striker.Reset(const_cast<Enemy*>(enemy));
            m_strikerSince = now;
        }
        // With a delay of 0.5 s the threat is reported from 0.3 s after the first sighting. A
        // delay shorter than kBlockLead makes the right side negative, so the threat is reported
        // at once.
        if (now - m_strikerSince >= delay - kBlockLead) return enemy;
        return nullptr;
    }
    // Nobody holds the character in range any more, so the striker is forgotten and a later entry
    // starts a new wind-up count.
    m_striker = nullptr;
    return nullptr;
}

const engine::Object* BotCombat::BlockThreat(const Character& character) {
    auto* physics = world().GetService<engine::PhysicsWorld>();
    if (physics == nullptr || !character.equippedShield()) return nullptr;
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
            // Gap left before contact, for a shot coming from the right. At speed 5 a shot 1.2
            // units away has 0.8 to go, or 0.16 s, which is within kBlockLead. Inside the contact
            // distance the gap is negative and the test below passes at once.
            const float ahead = at.x - body.x - kContactDistance;
            // The speed check comes before the division below; shots already left of the
            // character's middle have passed it.
            if (shot->speed <= 0 || std::abs(at.y - body.y) > 1.0f || at.x < body.x) continue;
            if (ahead / shot->speed <= kBlockLead) return shot;
            continue;
        }
        const FlyingEnemy* flyer = object.GetComponentInParent<FlyingEnemy>();
        if (!Alive(flyer) || !flyer->attackCanBeBlocked ||
            flyer->flyState != FlyingEnemy::FlyingState::FlyingToward || flyer->flySpeed <= 0)
            continue;
        // Swoops aimed at the character: the attack point is next to it. The
        // body may brush the character on the way, before the strike.
        if (engine::Vec2::Distance(flyer->endPos.xy(), body) > 2.0f) continue;
        // lerpTime runs towards 1 at flySpeed per second, so 0.7 at speed 2 leaves 0.15 s and
        // calls for the shield.
        if ((1.0f - flyer->lerpTime) / flyer->flySpeed <= kBlockLead ||
            engine::Vec2::Distance(flyer->transform().position().xy(), body) < kSwoopGuard)
            return flyer;
    }
    return nullptr;
}

}  // namespace game
