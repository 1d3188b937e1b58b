// The default shield: what a block absorbs and lets through, the block and
// cooldown cycle, and what ends a block early or refuses one.
#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"

namespace weapontest {
namespace {

using game::Character;
using game::Shield;

// Tests reach the shield through the character, or build one on its own where no character is
// needed. UseShield and TriggerBlock start a block; DamageShield and BreakShield can end it.
class ShieldTest : public WeaponFixture {};

TEST_F(ShieldTest, TheRoundsShieldIsTheDefaultShieldCarriedByTheCharacterAndStartsReady) {
    Equip("Melee_Stick");
    Character& c = Standing(1);
    Shield* shield = c.equippedShield();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(&shield->gameObject().transform().parent()->gameObject(), &c.gameObject());
    EXPECT_FLOAT_EQ(shield->blockDuration, 0.25f);
    EXPECT_EQ(shield->maxBlockDamage, 1);
    EXPECT_FLOAT_EQ(shield->cooldownTime, 0.25f);
    EXPECT_TRUE(shield->endsOnHopOrAttack);
    EXPECT_FALSE(shield->IsBlocking());
    EXPECT_TRUE(shield->BlockingAvailable());
}

TEST_F(ShieldTest, AFreshShieldIsNotBlockingEvenAtTheVeryStartOfTheGameClock) {
    engine::GameObject& go = world().CreateGameObject("Shield");
    Shield& shield = go.AddComponent<Shield>();
    // This guards the point of the test. Before 0.25 s on the clock, a last use recorded as time 0
    // would look like a block still running, although the shield was never used.
    ASSERT_LT(Now(), shield.blockDuration);
    EXPECT_FALSE(shield.IsBlocking());
    EXPECT_TRUE(shield.BlockingAvailable());
    Steps(2);
    shield.UseShield();
    shield.BreakShield();
    EXPECT_FALSE(shield.IsBlocking()) << "a break at game time 0.04 ends the block";
    EXPECT_TRUE(shield.BlockingAvailable());
}

TEST_F(ShieldTest, ABlockAbsorbsUpToItsLimitAndLetsTheRestThroughUpToTen) {
    struct Case {
        int maxBlockDamage;
        int hit;
        int through;
        bool broken;
    };
    // What gets through is the hit less the limit, held between 0 and 10: 3 against 1 gives 2, and
    // 20 against 1 gives 19, cut to 10. The case that leaves the shield blocking comes last,
    // because the others rely on the break to make the same shield ready again.
    const Case cases[] = {
        {1, 1, 0, true},    // absorbed completely, and the shield breaks
        {1, 3, 2, true},    // two get through
        {1, 20, 10, true},  // never more than ten
        {2, 1, 0, false},   // below the limit: still blocking
    };
    Character& c = Standing(1);
    Shield& shield = *c.equippedShield();
    for (const Case& k : cases) {
        shield.maxBlockDamage = k.maxBlockDamage;
        shield.UseShield();
        ASSERT_TRUE(shield.IsBlocking());
        EXPECT_EQ(shield.DamageShield(k.hit), k.through) << k.maxBlockDamage << "/" << k.hit;
        EXPECT_EQ(shield.IsBlocking(), !k.broken) << k.maxBlockDamage << "/" << k.hit;
        if (k.broken) {
            EXPECT_TRUE(shield.BlockingAvailable()) << "a break skips the cooldown";
        }
    }
}

TEST_F(ShieldTest, ABlockedHitCostsTheCharacterOnlyWhatGetsThrough) {
    Character& c = Standing(1);
    c.TriggerBlock();
    // The shield takes 1 of the 3 and the other 2 land, which leaves 1 health.
    c.TakeDamage(3, true);
    EXPECT_EQ(c.currentHealth(), 1);
    c.TriggerBlock();  // the break made the shield available again at once
    c.TakeDamage(1, true);
    // The second block absorbs the whole hit. Had the press been refused, this hit would have
    // taken the last health.
    EXPECT_EQ(c.currentHealth(), 1);
}

TEST_F(ShieldTest, ABlockLastsAQuarterSecondAndTheNextIsPossibleHalfASecondAfterTheFirstBegan) {
    Character& c = Standing(1);
    Shield& shield = *c.equippedShield();
    const int before = Plays("SFX_Player_Shield_On");
    c.TriggerBlock();
    // No step runs between the press and this reading, so it equals the shield's lastUsedTime, and
    // the loop below compares the two exactly.
    const float began = Now();
    EXPECT_TRUE(c.IsBlocking());
    EXPECT_TRUE(shield.showingAnim);
    EXPECT_EQ(Plays("SFX_Player_Shield_On"), before + 1);

    // Blocking for 0.25 s, then cooling down until 0.5 s: presses are refused.
    int refused = 0;
    while (Now() - began < 0.49f) {
        Steps(1);
        // Checked before the press below, so it describes the first block alone: on until 0.25 s,
        // then off.
        EXPECT_EQ(c.IsBlocking(), Now() < began + 0.25f) << Now() - began;
        c.TriggerBlock();
        // An accepted press would move lastUsedTime on, so an unchanged value means the press was
        // refused. That covers presses during the block as well as during the cooldown.
        if (shield.lastUsedTime == began) ++refused;
    }
    EXPECT_GT(refused, 20);
    EXPECT_EQ(Plays("SFX_Player_Shield_On"), before + 1);
    EXPECT_FALSE(shield.showingAnim) << "the character went back to idle once the block ended";

    // One more step carries the clock past the half second, when the cooldown is over.
    Steps(1);
    c.TriggerBlock();
    EXPECT_GT(shield.lastUsedTime, began);
    EXPECT_TRUE(c.IsBlocking());
    EXPECT_EQ(Plays("SFX_Player_Shield_On"), before + 2);
}

TEST_F(ShieldTest, AHopOrAnAttackEndsTheBlockAtOnceAndSkipsTheCooldown) {
    Character& c = Standing(3);
    c.TriggerBlock();
    ASSERT_TRUE(c.IsBlocking());
    c.TriggerAttack();
    EXPECT_FALSE(c.IsBlocking());
    EXPECT_TRUE(c.equippedShield()->BlockingAvailable());

    // No time passes between the attack and this press, so it can only succeed if the cooldown was
    // skipped.
    c.TriggerBlock();
    ASSERT_TRUE(c.IsBlocking());
    c.TriggerHop();
    EXPECT_TRUE(c.isHopping());
    EXPECT_FALSE(c.IsBlocking());
}

TEST_F(ShieldTest, ABlockThatDoesNotEndOnHopsSurvivesTheHop) {
    Character& c = Standing(3);
    c.equippedShield()->endsOnHopOrAttack = false;
    // Long enough that the block cannot run out by itself, which leaves the hop as the only thing
    // that could end it.
    c.equippedShield()->blockDuration = 5;
    c.TriggerBlock();
    c.TriggerHop();
    EXPECT_TRUE(c.IsBlocking());
}

TEST_F(ShieldTest, BlockingIsRefusedWhileFallingDeadOrGiant) {
    struct Case {
        const char* what;
        void (*set)(Character&);
    };
    const Case cases[] = {
        {"falling", [](Character& c) { c.SetFalling(0); }},
        {"dead", [](Character& c) { c.Die(); }},
        {"giant", [](Character& c) { c.SetHuge(true, 5); }},
    };
    Character& c = Standing(1);
    // Back on the platform, alive and normal-sized (a giant's hop into the
    // empty column is called off too).
    auto standAgain = [&] {
        if (c.IsHuge()) c.SetHuge(false, 5);
        c.Respawn();
        Steps(10);  // past the respawn's grace period
    };
    for (const Case& k : cases) {
        k.set(c);
        // Pressed without a step after the state was set, so the refusal comes from the state
        // itself and not from something it leads to later.
        c.TriggerBlock();
        EXPECT_FALSE(c.IsBlocking()) << k.what;
        standAgain();
    }
    ASSERT_FALSE(c.isFalling());
    // The closing press shows that the refusals were not caused by a shield left unusable by the
    // cases before.
    c.TriggerBlock();
    EXPECT_TRUE(c.IsBlocking()) << "and allowed again once standing";
}

}  // namespace
}  // namespace weapontest
