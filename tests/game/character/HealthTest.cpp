// Hearts, damage and its exceptions, death, the extra life and the contacts
// with obstacles, enemies and coins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CharacterFixture.h"
#include "engine/audio/AudioItem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/Round.h"

namespace charactertest {
namespace {

using engine::Vec3;
using game::Character;
using game::PowerupType;

constexpr int kEnemyLayer = 4;
constexpr int kObstacleLayer = 6;
constexpr int kPickupLayer = 7;

// An enemy that counts what the character does to it.
class CountingEnemy : public engine::ComponentT<CountingEnemy, game::Enemy> {
public:
    // Counted per enemy, so a test can tell a touch from a kill. Both overrides only count, and
    // the enemy's usual reactions do not run.
    int touches = 0;
    int deaths = 0;
    void PlayerTouch() override { ++touches; }
    void Die() override { ++deaths; }
    // Keeps the state a test gives it (an enemy's first activation resets it).
    void Start() override {}
};

// Helpers that bring a character into a known state and then set up one contact or one powerup.
// Contacts are reported while the world steps, so an object has to be fully configured before the
// step that follows it.
class HealthTest : public CharacterFixture {
protected:
    // A character on its platform, past the grace period after creation.
    Character& Alive() {
        AddPlatform({0, kPlayHeight});
        Character& c = SpawnCharacter({0, kPlayHeight, 0});
        Steps(10);
        // Damage before the grace period ends is ignored, so a test starting too early would pass
        // or fail for the wrong reason.
        EXPECT_GT(c.timeAlive(), Character::kGracePeriod);
        EXPECT_EQ(c.currentHealth(), c.maxHealth());
        ClearSounds();
        return c;
    }

    // A trigger shape over the character's body, reported at the next step.
    engine::GameObject& TouchingTrigger(const char* tag, int layer) {
        engine::GameObject& go = world().CreateGameObject(tag);
        go.SetTag(tag);
        go.SetLayer(layer);
        // Half a unit above the feet at column 0, so the 0.4 box covers heights 0.3 to 0.7 of a
        // character standing there. Tests with the character elsewhere move it before stepping.
        go.transform().SetPosition({0, kPlayHeight + 0.5f, 0});
        auto& box = go.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({0.4f, 0.4f});
        return go;
    }

    game::Obstacle& TouchObstacle(int damage, bool instaDeath, bool canBeBlocked) {
        engine::GameObject& go = TouchingTrigger("Obstacle", kObstacleLayer);
        auto& obstacle = go.AddComponent<game::Obstacle>();
        obstacle.damage = damage;
        obstacle.instaDeath = instaDeath;
        obstacle.canBeBlocked = canBeBlocked;
        obstacle.hitPlayerSound = "SFX_Player_Impact_Gen";
        // The fields above are set first, because this step reports the contact and reads them.
        Steps(1);
        return obstacle;
    }

    // The character's own shield, blocking for the rest of the test.
    game::Shield& BlockingShield(Character& c) {
        game::Shield* shield = c.equippedShield();
        EXPECT_NE(shield, nullptr) << "the character carries the round's shield";
        // Blocking lasts for blockDuration from lastUsedTime. Marking the shield as used now, with
        // 1000 s to run, outlasts the tests here.
        shield->blockDuration = 1000;
        shield->lastUsedTime = world().time().time();
        EXPECT_TRUE(c.IsBlocking());
        return *shield;
    }

    // Tests call this before Alive, so the powerup is in the loadout when the character is
    // created.
    void Equip(PowerupType powerup) { game::Round::Of(world())->loadout.EquipPowerup(powerup); }
};

TEST_F(HealthTest, DamageAndDeathAreIgnoredRightAfterCreation) {
    AddPlatform({0, kPlayHeight});
    Character& c = SpawnCharacter({0, kPlayHeight, 0});
    // Two steps are 0.04 s, still inside the grace period. The four further down bring it to 0.12
    // s, which is past it.
    Steps(2);
    ASSERT_LT(c.timeAlive(), Character::kGracePeriod);
    c.TakeDamage(3, false);
    // A direct death request is refused in the grace period as well, not only damage.
    c.Die();
    EXPECT_EQ(c.currentHealth(), 3);
    EXPECT_FALSE(c.IsDead());

    Steps(4);
    c.TakeDamage(1, false);
    EXPECT_EQ(c.currentHealth(), 2);
}

TEST_F(HealthTest, GodGiantAndDeadCharactersTakeNoDamage) {
    // A state that prevents damage, with the way into it and back out, so that one character can
    // go through all of them.
    struct Case {
        const char* name;
        std::function<void(Character&)> set, undo;
    };
    const Case cases[] = {
        {"god", [](Character& c) { c.isGod = true; }, [](Character& c) { c.isGod = false; }},
        {"giant", [](Character& c) { c.SetHuge(true, 5); }, [](Character& c) { c.SetHuge(false, 5); }},
        {"dead", [](Character& c) { c.Die(); }, [](Character& c) { c.Respawn(); }},
    };
    // Giant mode hops on by itself: platforms ahead to land on.
    for (int x = 1; x <= 6; ++x) AddPlatform({static_cast<float>(x), kPlayHeight});
    // Adds the platform at column 0, which completes the row from 0 to 6.
    Character& c = Alive();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.set(c);
        c.TakeDamage(2, false);
        // Die takes no hearts by itself, so the dead character also still shows 3 here.
        EXPECT_EQ(c.currentHealth(), 3);
        k.undo(c);
        Steps(25);  // the giant's hop lands, the respawn's grace period passes
        ASSERT_FALSE(c.IsDead());
    }
    // Without this last hit the test would also pass if damage had stopped working altogether.
    c.TakeDamage(2, false);
    EXPECT_EQ(c.currentHealth(), 1) << "back to normal, the same hit counts";
}

// Three single hits take the hearts from 3 to 0. Death comes at once, but the end of the round is
// a delayed call, pending at 1.9 s and gone by 2.1 s.
TEST_F(HealthTest, LosingEveryHeartKillsAndTheRoundEndsAfterTheDeathDelay) {
    Character& c = Alive();
    c.TakeDamage(1, false);
    c.TakeDamage(1, false);
    EXPECT_FALSE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 1);
    c.TakeDamage(1, false);
    EXPECT_TRUE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 0);
    EXPECT_EQ(Plays("SFX_Player_Death_Gen"), 1);

    // A second death request changes nothing; hearts stay where they went.
    c.Die();
    c.TakeDamage(1, false);
    EXPECT_EQ(Plays("SFX_Player_Death_Gen"), 1);
    EXPECT_EQ(c.currentHealth(), 0);

    // Started before the delay runs out, so that the warning from the delayed call is captured.
    engine::LogCapture log;
    Steps(95);  // 1.9 s
    EXPECT_TRUE(c.IsInvoking("ShowEOR"));
    Steps(10);
    EXPECT_FALSE(c.IsInvoking("ShowEOR"));
    // No session in this world: the call has nobody to go to, and says so.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no session"));
}

TEST_F(HealthTest, AHitCostingMoreHeartsThanAreLeftStopsAtNone) {
    Character& c = Alive();
    c.TakeDamage(2, false);
    ASSERT_EQ(c.currentHealth(), 1);
    // 1 - 2 would be -1; the count is held at 0 and the character dies as with an exact hit.
    c.TakeDamage(2, false);
    EXPECT_TRUE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 0);
}

TEST_F(HealthTest, AddHealthNeverGoesAboveFullHearts) {
    struct Case {
        int from, add, expected;
    };
    Character& c = Alive();
    // The first row reaches the limit, 2 + 2 giving 3; the second stays below it; the third starts
    // with full hearts.
    for (const Case k : {Case{2, 2, 3}, Case{1, 1, 2}, Case{3, 1, 3}}) {
        // Respawning refills the hearts, so each row starts from 3 whatever the last one left.
        c.Respawn();
        Steps(10);  // past the respawn's grace period
        // Takes away just enough to reach the starting value. For a start of 3 that is a hit of 0,
        // which must change nothing.
        c.TakeDamage(3 - k.from, false);
        ASSERT_EQ(c.currentHealth(), k.from);
        c.AddHealth(k.add);
        EXPECT_EQ(c.currentHealth(), k.expected) << k.from << " + " << k.add;
    }
}

// The fourth heart belongs to the maximum and not just to the start: a hit of 4 is needed to kill,
// and a respawn fills up to 4 again.
TEST_F(HealthTest, ExtraHeartGivesFourHeartsAndARespawnRestoresFour) {
    Equip(PowerupType::ExtraHeart);
    Character& c = Alive();
    EXPECT_EQ(c.maxHealth(), 4);
    EXPECT_EQ(c.currentHealth(), 4);
    c.TakeDamage(4, false);
    EXPECT_TRUE(c.IsDead());
    c.Respawn();
    EXPECT_FALSE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 4);
}

TEST_F(HealthTest, TheFirstHitIsForgivenOnceWhateverItCost) {
    Equip(PowerupType::CanTakeFirstHit);
    Character& c = Alive();
    // Three points would kill outright, which shows that the whole hit is forgiven and not only
    // one heart of it.
    c.TakeDamage(3, false);
    EXPECT_EQ(c.currentHealth(), 3);
    EXPECT_TRUE(c.hasUsedMendedHeart());
    c.TakeDamage(3, false);
    EXPECT_TRUE(c.IsDead()) << "the second hit counts in full";
}

TEST_F(HealthTest, AShieldThatAbsorbsTheFirstHitStillUsesUpTheForgiveness) {
    Equip(PowerupType::CanTakeFirstHit);
    Character& c = Alive();
    BlockingShield(c);
    // The shield could stop this hit alone, but the forgiveness is marked as used all the same.
    // The next hit then costs its heart, from 3 to 2.
    c.TakeDamage(1, true);
    EXPECT_TRUE(c.hasUsedMendedHeart());
    EXPECT_EQ(c.currentHealth(), 3);
    c.TakeDamage(1, false);
    EXPECT_EQ(c.currentHealth(), 2);
}

TEST_F(HealthTest, ABlockingShieldLetsThroughOnlyWhatItCannotAbsorb) {
    Character& c = Alive();
    game::Shield& shield = BlockingShield(c);
    // Limits what the shield takes from a hit to 1: of 3 points 2 get through, and 3 - 2 leaves
    // one heart.
    shield.maxBlockDamage = 1;
    c.TakeDamage(3, true);
    EXPECT_EQ(c.currentHealth(), 1) << "one absorbed, two through";
    c.TakeDamage(1, false);  // unblockable damage ignores the shield
    EXPECT_TRUE(c.IsDead());
}

// The extra life is marked as used at the moment of death, while the revival itself waits for the
// delay. That mark sends the second death to the end of the round.
TEST_F(HealthTest, ExtraLifeRevivesOnceAfterTheDeathDelay) {
    Equip(PowerupType::ExtraLife);
    Character& c = Alive();
    c.TakeDamage(3, false);
    EXPECT_TRUE(c.IsDead());
    EXPECT_TRUE(c.hasUsedExtraLife());
    // The pending call shows which way a death will end, so the outcome can be checked without
    // waiting for it.
    EXPECT_TRUE(c.IsInvoking("UseExtraLife"));
    EXPECT_FALSE(c.IsInvoking("ShowEOR"));

    // 105 steps are 2.1 s, just beyond the delay after which a death without an extra life ends
    // the round.
    Steps(105);
    EXPECT_FALSE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 3);
    // timeAlive starts again at the revival. Less than 0.2 s after 2.1 s of stepping puts the
    // revival later than 1.9 s.
    EXPECT_LT(c.timeAlive(), 0.2f) << "alive again from the revival on";
    EXPECT_NEAR(c.transform().position().y, kPlayHeight, 1e-4f);

    // The revived character has a grace period too, and the second blow must fall after it.
    Steps(10);
    c.TakeDamage(3, false);
    EXPECT_TRUE(c.IsDead());
    EXPECT_TRUE(c.IsInvoking("ShowEOR")) << "the second death ends the round";
    EXPECT_FALSE(c.IsInvoking("UseExtraLife"));
}

TEST_F(HealthTest, ObstaclesHurtAndPlayTheirHitSound) {
    Character& c = Alive();
    TouchObstacle(1, false, false);
    EXPECT_EQ(c.currentHealth(), 2);
    EXPECT_EQ(Plays("SFX_Player_Impact_Gen"), 1);
}

TEST_F(HealthTest, ABlockedObstacleDoesNoDamage) {
    Character& c = Alive();
    BlockingShield(c);
    // The shield keeps its own block limit here, which is enough for both points.
    TouchObstacle(2, false, true);
    EXPECT_EQ(c.currentHealth(), 3);
}

// Both protections that stop ordinary damage are tried in turn, each with a new character.
TEST_F(HealthTest, InstantDeathKillsThroughTheShieldAndInGiantMode) {
    {
        Character& c = Alive();
        BlockingShield(c);
        // Even an obstacle marked as blockable kills here: instant death is not weighed against
        // the shield. The hearts also drop to 0, unlike after a plain Die.
        TouchObstacle(1, true, true);
        EXPECT_TRUE(c.IsDead());
        EXPECT_EQ(c.currentHealth(), 0);
        // Removes the first character before the next is spawned on the same spot. The block keeps
        // c from being used after this.
        world().Destroy(c.gameObject());
        Steps(1);
    }
    Character& giant = SpawnCharacter({0, kPlayHeight, 0});
    Steps(10);
    giant.SetHuge(true, 5);
    engine::GameObject& spikes = TouchingTrigger("Obstacle", kObstacleLayer);
    // Placed from the giant's own position, since a giant sets off as soon as it grows.
    spikes.transform().SetPosition(giant.transform().position() + Vec3(0, 0.5f, 0));
    spikes.AddComponent<game::Obstacle>().instaDeath = true;
    Steps(1);
    EXPECT_TRUE(giant.IsDead());
    EXPECT_FALSE(giant.IsHuge()) << "dying ends giant mode";
}

TEST_F(HealthTest, GodModeIgnoresInstantDeath) {
    Character& c = Alive();
    // God mode is the one state here that outranks instant death, which the shield and giant mode
    // do not.
    c.isGod = true;
    TouchObstacle(1, true, false);
    EXPECT_FALSE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 3);
}

TEST_F(HealthTest, TouchingAnEnemyHurtsUnlessBlockedGiantOrTheEnemyIsDead) {
    Character& c = Alive();
    // Each call adds a new enemy on the character and runs the one step that reports the contact.
    // The returned counters belong to that enemy alone, so earlier ones do not disturb the checks.
    auto touch = [&](bool enemyDead) -> CountingEnemy& {
        engine::GameObject& go = TouchingTrigger("Enemy", kEnemyLayer);
        go.transform().SetPosition(c.transform().position() + Vec3(0, 0.5f, 0));
        auto& enemy = go.AddComponent<CountingEnemy>();
        // Set before the step, so the enemy is already dead when the contact is reported.
        enemy.isDead = enemyDead;
        enemy.damageOnTouch = 1;
        Steps(1);
        return enemy;
    };

    CountingEnemy& plain = touch(false);
    EXPECT_EQ(plain.touches, 1);
    EXPECT_EQ(c.currentHealth(), 2);
    EXPECT_EQ(Plays("SFX_Player_Impact_Gen"), 1);

    CountingEnemy& dead = touch(true);
    EXPECT_EQ(dead.touches, 0);
    EXPECT_EQ(c.currentHealth(), 2);

    BlockingShield(c);
    CountingEnemy& blocked = touch(false);
    // The enemy still learns of the touch when the shield blocks it; only the heart is saved.
    EXPECT_EQ(blocked.touches, 1);
    EXPECT_EQ(c.currentHealth(), 2);

    // The shield is still up, but giant mode decides first: the enemy is killed and gets no touch.
    c.SetHuge(true, 5);
    CountingEnemy& crushed = touch(false);
    EXPECT_EQ(crushed.deaths, 1);
    EXPECT_EQ(crushed.touches, 0);
    EXPECT_EQ(c.currentHealth(), 2);
}

TEST_F(HealthTest, CoinsAreCountedWithTheirSound) {
    Character& c = Alive();
    // Puts a coin worth 5 on the character and steps once, so it is collected, or passed over, by
    // the time the call returns.
    auto coin = [&](bool weaponOnly) {
        engine::GameObject& go = TouchingTrigger("Pickup", kPickupLayer);
        go.transform().SetPosition(c.transform().position() + Vec3(0, 0.5f, 0));
        auto& pickup = go.AddComponent<game::Pickup>();
        pickup.pickupFX = services::FXTypes::CoinPickup;
        pickup.pickupValue = 5;
        pickup.collectOnWeaponHitOnly = weaponOnly;
        Steps(1);
    };
    coin(false);
    EXPECT_EQ(stats().coinsCollected, 5);
    EXPECT_EQ(Plays("SFX_Pickup_Coin"), 1);
    coin(true);
    EXPECT_EQ(stats().coinsCollected, 5) << "a pickup only a weapon can collect";
}

// Each coin in a run plays the next variant of the pickup sound. A gap of 1.0 s continues the run
// and one of 2.0 s begins a new one, so the limit lies between the two.
TEST_F(HealthTest, CoinsInQuickSuccessionClimbThePitchAndAPauseStartsAgain) {
    Character& c = Alive();
    engine::audio::AudioItem* item = audio().GetAudioItem(c.pickupSound);
    ASSERT_NE(item, nullptr);
    // With more than two variants, the step from 0 to 1 does not already reach the last one.
    ASSERT_GT(item->VariantCount(), 2);

    c.CoinSound();
    EXPECT_EQ(item->LastChosenVariant(), 0);
    Steps(50);  // 1.0 s later: the run goes on
    c.CoinSound();
    EXPECT_EQ(item->LastChosenVariant(), 1);
    Steps(100);  // 2.0 s later: a new run
    c.CoinSound();
    EXPECT_EQ(item->LastChosenVariant(), 0);
}

}  // namespace
}  // namespace charactertest
