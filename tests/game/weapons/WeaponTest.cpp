// Melee weapons: the strike circle, the cooldown, the double slash, the
// ground-spike perk, pickups only a weapon collects, and the mods a weapon
// switches on.
#include <gtest/gtest.h>

#include <vector>

#include "WeaponFixture.h"
#include "game/character/Character.h"
#include "game/character/Weapon.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"

namespace weapontest {
namespace {

using game::Character;
using game::Enemy;
using game::WeaponMods;

class WeaponTest : public WeaponFixture {};

TEST_F(WeaponTest, ATapWithinTheCooldownIsIgnoredAndOneAfterItAttacks) {
    struct Case {
        float apart;
        int strikes;
    };
    // The gaps are 5 and 13 steps, so the test holds as long as the stick's cooldown ends
    // somewhere between the two.
    const Case cases[] = {{0.1f, 1}, {0.26f, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.apart);
        Equip("Melee_Stick");
        Character& c = Standing(3);
        Enemy& enemy = AddEnemy(1, 10);
        Steps(1);
        // Plays returns a running total, so the count from before the attack is subtracted later.
        const int swings = Plays("SFX_Player_Attack_Swing_Stick");
        c.TriggerAttack();
        Wait(k.apart);
        c.TriggerAttack();
        EXPECT_EQ(Plays("SFX_Player_Attack_Swing_Stick") - swings, k.strikes);
        // A strike takes one health point, which leaves 9 after one strike and 8 after two.
        EXPECT_EQ(enemy.currentHealth, 10 - k.strikes);
        TearDown();
        SetUp();
    }
}

// The bodies are 0.5 wide, so the near one starts at x = 0.75 and the far one at x = 1.75. The
// strike must reach the first and stop short of the second.
TEST_F(WeaponTest, AStrikeHurtsTheEnemyInTheNextColumnOnceAndMissesOneFurtherOn) {
    Equip("Melee_Stick");
    Character& c = Standing(4);
    Enemy& near = AddEnemy(1, 3);
    Enemy& far = AddEnemy(2, 3);
    Steps(1);
    const int impacts = Plays("SFX_Player_Attack_Impact");
    c.TriggerAttack();
    Steps(1);
    EXPECT_EQ(near.currentHealth, 2);
    EXPECT_EQ(far.currentHealth, 3);
    EXPECT_EQ(Plays("SFX_Player_Attack_Impact") - impacts, 1);
    // The weapon stamps the time at the moment of the call, and one step has run since.
    EXPECT_FLOAT_EQ(c.equippedWeapon()->lastAttackTime, Now() - kStep);
}

TEST_F(WeaponTest, AttacksAreIgnoredWhileDeadOrGiant) {
    Equip("Melee_Stick");
    Character& c = Standing(3);
    Enemy& enemy = AddEnemy(1, 5);
    Steps(1);
    c.SetHuge(true, 5);
    c.TriggerAttack();
    // Back to normal size before dying, so that the second refusal can only come from being dead.
    c.SetHuge(false, 5);
    c.Die();
    ASSERT_TRUE(c.IsDead());
    c.TriggerAttack();
    EXPECT_EQ(enemy.currentHealth, 5);
    // A refused attack must leave the time stamp alone, or it would start a cooldown without a
    // strike.
    EXPECT_FLOAT_EQ(c.equippedWeapon()->lastAttackTime, 0) << "CanAttack alone does not use the weapon";
}

TEST_F(WeaponTest, ADoubleSlashHitsTwiceAFifteenthOfASecondApartAndThenWaitsForTheCooldown) {
    Equip("Melee_StarWand");
    Character& c = Standing(3);
    ASSERT_EQ(c.equippedWeapon()->activePerk, game::WeaponPerk::DoubleSlash);
    Enemy& enemy = AddEnemy(1, 10);
    Steps(1);
    AttackAnimWatch anims;
    // Records the animation already playing, so that only entries begun by the attack are counted.
    Watch(c, anims);
    const float start = Now();
    c.TriggerAttack();
    Watch(c, anims);
    EXPECT_EQ(enemy.currentHealth, 9);
    std::vector<float> hits;
    int last = 9;
    while (Now() - start < 0.3f) {
        Steps(1);
        // Runs after each step because Watch sees only the entry that is current when it is
        // called.
        Watch(c, anims);
        if (enemy.currentHealth != last) {
            hits.push_back(Now() - start);
            last = enemy.currentHealth;
        }
    }
    ASSERT_EQ(hits.size(), 1u) << "one more strike, and only one";
    // 0.15 s is 7.5 steps, so the hit can show at 0.14 or 0.16 s; one step of tolerance, plus a
    // little for float error, admits both.
    EXPECT_NEAR(hits[0], 0.15f, kStep + 1e-4f);
    EXPECT_EQ(Plays("SFX_Player_Attack_Swing_StarWand"), 2);
    EXPECT_EQ(anims.attackAnimsStarted, 2) << "the second strike replays the attack animation";

    // The second strike restarted the cooldown: 0.4 s after the first press
    // is still within 0.35 s of it.
    Wait(0.1f);
    c.TriggerAttack();
    EXPECT_EQ(enemy.currentHealth, 8);
    // Seven more steps bring the clock to about 0.54 s, some 0.39 s after the second strike and so
    // beyond the 0.35 s cooldown. The wait that follows leaves room for both new strikes, taking
    // health from 8 to 6.
    Wait(0.14f);  // now past it: a new double slash
    c.TriggerAttack();
    Wait(0.2f);
    EXPECT_EQ(enemy.currentHealth, 6);
}

TEST_F(WeaponTest, TheAxeChopsAGroundSpikeInTheNextColumnDownAndOtherWeaponsLeaveIt) {
    struct Case {
        const char* weapon;
        bool chopped;
    };
    const Case cases[] = {{"Melee_Axe", true}, {"Melee_Stick", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weapon);
        Equip(k.weapon);
        Character& c = Standing(3);
        // Raised by half the spike's 0.3 height, so its base rests on the platform.
        game::Obstacle& ground = AddSpike({1, kPlayHeight + 0.15f}, true, false);
        Steps(1);
        c.TriggerAttack();
        Steps(1);
        EXPECT_EQ(ground.gameObject().activeSelf(), !k.chopped);
        TearDown();
        SetUp();
    }
}

TEST_F(WeaponTest, AStrikeCollectsAPickupThatOnlyAWeaponMayCollect) {
    Equip("Melee_Stick");
    Character& c = Standing(3);
    game::Pickup& crate = AddPickup("Kits/Pickups/Coin", {1, kPlayHeight + 0.4f});
    // The coin template stands in for a crate once this flag is set. The two steps that follow
    // show that it stays uncollected until a strike.
    crate.collectOnWeaponHitOnly = true;
    Steps(2);
    ASSERT_FALSE(crate.collected);
    c.TriggerAttack();
    EXPECT_TRUE(crate.collected);
}

TEST_F(WeaponTest, AWeaponSwitchesOnTheOwnedModsItCanCarryAndNoOthers) {
    // Melee_Sword carries CritChance15 and Damage2.
    world().GetService<game::SaveGame>()->record().ownedPureWeaponMods = {"Damage2", "KeySpawn10", "Damage1"};
    std::vector<WeaponMods>& mods = game::Round::Of(world())->loadout.equippedMods;
    mods = {WeaponMods::PotionSpawn15};  // a previous round's
    Equip("Melee_Sword");
    Standing(1);
    // Comparing the whole list also shows that the mod left from the previous round was replaced
    // and not added to.
    EXPECT_EQ(mods, std::vector<WeaponMods>{WeaponMods::Damage2});
}

}  // namespace
}  // namespace weapontest
