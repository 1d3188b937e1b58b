#pragma once
// The autoplay bot's fighting. It plays through the same scripted input as
// the bot's hops: X attacks, Z blocks (the round's controls read them).
//
// Attack: a live enemy inside the equipped weapon's reach, the circle the
// weapon itself strikes (a ranged weapon: the next kRangedReach columns at the
// character's height), while the weapon's cooldown is over.
// Block: a thrown projectile that will reach the character within
// kBlockLead seconds, or a swooping flyer whose swoop ends at the character
// within that time or whose body comes close on the way.
// A melee strike is blocked too, kBlockLead seconds before the enemy's
// wind-up (counted from when its range was first seen holding the
// character) ends, unless the enemy can be struck first.
// Hops: the bot holds its hop while a live enemy's body will stand in the
// landing spot of the next column when the hop lands (a jumper is read
// ahead on its clock), for at most kMaxHold seconds per enemy.
// Like the hops, it errs: each new target or threat is ignored with the
// bot's errorRate (one draw per target, from the World's random source).
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class ScriptedInputSource;
}

namespace game {

class AutoplayBot;
class Character;

class BotCombat : public engine::ComponentT<BotCombat> {
    HOPRUN_COMPONENT("BotCombat")

public:
    // Columns ahead a ranged weapon is fired at.
    static constexpr float kRangedReach = 4.0f;
    // Seconds before a hit the shield goes up (a block lasts about 0.25 s).
    static constexpr float kBlockLead = 0.2f;
    // Frames between two presses of the same key.
    static constexpr int kPressGap = 4;
    // Seconds from a hop request to its landing, as the hop looks ahead.
    static constexpr float kHopLead = 0.45f;
    // Longest wait for one enemy to leave the landing spot.
    static constexpr float kMaxHold = 2.0f;

    // One step of fighting for `bot`'s character (added to the bot's
    // object on first use). True while the bot should not hop.
    static bool Drive(AutoplayBot& bot);

    int attacksRequested() const { return m_attacks; }
    int blocksRequested() const { return m_blocks; }

private:
    void Step(engine::ScriptedInputSource& input, const Character& character, float errorRate);
    // A live enemy in the next column's landing spot at landing time.
    bool HoldHop(const Character& character);
    // The enemy to strike now, if any.
    const engine::Object* AttackTarget(const Character& character) const;
    // The threat to block now, if any.
    const engine::Object* BlockThreat(const Character& character);
    // A melee enemy whose strike is about to land, if any.
    const engine::Object* StrikeThreat(const Character& character);
    // True when `target` is one the bot decides to act on (a fresh draw per
    // new target, with the chance 1 − errorRate).
    bool Decide(const engine::Object* target, engine::Handle<engine::Object>& last, bool& lastVerdict,
                float errorRate);

    engine::Handle<engine::Object> m_lastAttackTarget;
    bool m_attackVerdict = false;
    engine::Handle<engine::Object> m_lastThreat;
    bool m_blockVerdict = false;
    engine::Handle<engine::Object> m_striker;  // range seen holding the character
    double m_strikerSince = 0;
    engine::Handle<engine::Object> m_blocker;  // enemy in the landing spot
    double m_blockerSince = 0;
    long m_attackFrame = -1000;
    long m_blockFrame = -1000;
    int m_attacks = 0;
    int m_blocks = 0;
};

}  // namespace game
