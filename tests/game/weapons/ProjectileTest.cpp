// Ranged weapons: the pool of ten, the double shot, flight and lifetime,
// what ends a projectile and what it flies on through, and the coin magnet.
#include <gtest/gtest.h>

#include <algorithm>

#include "WeaponFixture.h"
#include "game/character/Character.h"
#include "game/character/PlayerProjectile.h"
#include "game/character/ProjectileWeapon.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"

namespace weapontest {
namespace {

using game::Character;
using game::Enemy;
using game::PlayerProjectile;
using game::ProjectileWeapon;

// The pool is addressed by slot here. The weapon fills slots in order from 0, so a test that knows
// how many shots were fired knows which slot holds which shot.
class ProjectileTest : public WeaponFixture {
protected:
    // Equip a projectile weapon before calling this, since the cast gives null for any other kind.
    // The reference belongs to the weapon carried at that moment, so fetch it again after a
    // TearDown and SetUp.
    ProjectileWeapon& Ranged(Character& c) {
        auto* weapon = dynamic_cast<ProjectileWeapon*>(c.equippedWeapon());
        EXPECT_NE(weapon, nullptr);
        return *weapon;
    }
    // A parked projectile keeps its slot and only has its game object switched off, so the active
    // objects in the pool are the shots in flight. Empty slots are passed over.
    static int InFlight(const ProjectileWeapon& w) {
        return static_cast<int>(
            std::count_if(w.projectilePool.begin(), w.projectilePool.end(),
                          [](const auto& p) { return p && p->gameObject().activeSelf(); }));
    }
    PlayerProjectile& Shot(ProjectileWeapon& w, int i) { return *w.projectilePool[static_cast<size_t>(i)]; }
};

TEST_F(ProjectileTest, TheWeaponBuildsTenParkedProjectilesAndTakesThemWithIt) {
    Equip("Projectile_RedRayGun");
    Character& c = Standing(1);
    ProjectileWeapon& w = Ranged(c);
    ASSERT_EQ(w.projectilePool.size(), 10u);
    EXPECT_EQ(InFlight(w), 0);
    // This copies the handle, not the projectile. It outlives the weapon and turns false once its
    // object is destroyed, while c and w must not be touched after the Destroy below.
    auto first = w.projectilePool[0];
    EXPECT_EQ(first->gameObject().transform().parent(), nullptr)
        << "root objects, not carried by the character";

    world().Destroy(c.gameObject());
    Steps(2);
    EXPECT_FALSE(first) << "the pool goes with the weapon";
}

TEST_F(ProjectileTest, AShotFliesFromThePivotAtItsSpeedAndVanishesAfterItsLifetime) {
    Equip("Projectile_RedRayGun");
    Character& c = Standing(1);
    ProjectileWeapon& w = Ranged(c);
    // The play count runs on through the whole test, so what one shot adds is found by subtracting
    // the count from before it.
    const int shots = Plays("SFX_Player_Attack_Shoot");
    c.TriggerAttack();
    EXPECT_EQ(Plays("SFX_Player_Attack_Shoot") - shots, 1);
    PlayerProjectile& p = Shot(w, 0);
    const engine::Vec3 start = w.weaponAttackPivot->transform().position();
    EXPECT_EQ(p.transform().position(), start);
    // poolIndex names the slot the next shot will take: the first shot used slot 0 and moved it on
    // to 1.
    EXPECT_EQ(w.poolIndex, 1);
    EXPECT_EQ(p.damage, w.damage);

    Wait(0.5f);
    EXPECT_NEAR(p.transform().position().x - start.x, w.projectileSpeed * 0.5f, 1e-3f);
    EXPECT_NEAR(p.currentAge, 0.5f, 1e-4f);
    const int steps = StepUntil([&] { return !p.gameObject().activeSelf(); });
    // The steps are counted from an age of 0.5 s, so the left side is the full age at the end. The
    // tolerance lets it lie between maxAge and two steps beyond it, which covers the step that
    // first finds the age exceeded.
    EXPECT_NEAR(0.5f + steps * kStep, w.maxAge + kStep, kStep + 1e-4f) << "ends once older than maxAge";
}

TEST_F(ProjectileTest, TheEleventhShotReusesTheFirstProjectileCuttingItsFlightShort) {
    Equip("Projectile_RedRayGun");
    Character& c = Standing(1);
    ProjectileWeapon& w = Ranged(c);
    w.maxAge = 100;  // every shot still flying when the pool comes round
    for (int i = 0; i < 10; ++i) {
        c.TriggerAttack();
        // One step more than the cooldown, so that rounding in the clock cannot get the next
        // attack refused and leave the pool short of ten shots.
        Wait(w.weaponCooldown + kStep);
    }
    EXPECT_EQ(InFlight(w), 10);
    PlayerProjectile& first = Shot(w, 0);
    const engine::Vec3 pivot = w.weaponAttackPivot->transform().position();
    // The first shot must be far from the pivot by now, or finding it at the pivot after the
    // eleventh shot would prove nothing.
    ASSERT_GT(first.transform().position().x, pivot.x + 20);

    c.TriggerAttack();
    EXPECT_EQ(InFlight(w), 10);
    EXPECT_EQ(first.transform().position(), pivot);
    EXPECT_FLOAT_EQ(first.currentAge, 0);
    // Ten shots bring the index round to slot 0. The eleventh takes that slot and leaves the index
    // at 1, just as the very first shot did.
    EXPECT_EQ(w.poolIndex, 1);
}

TEST_F(ProjectileTest, ADoubleShotFiresTheSecondProjectileAfterASeventhOfASecond) {
    Equip("Projectile_OrangeGun");
    Character& c = Standing(1);
    ProjectileWeapon& w = Ranged(c);
    ASSERT_EQ(w.activePerk, game::WeaponPerk::DoubleShot);
    const int shots = Plays("SFX_Player_Attack_Shoot");
    AttackAnimWatch anims;
    // The watch learns of animations by being polled. This call, before the attack, records the
    // state from which the starts are counted, and it is polled again on each check below so that
    // the replay is not overlooked.
    Watch(c, anims);
    c.TriggerAttack();
    Watch(c, anims);
    const float start = Now();
    const int steps = StepUntil(
        [&] {
            Watch(c, anims);
            return InFlight(w) == 2;
        },
        30);
    Watch(c, anims);
    EXPECT_NEAR(steps * kStep, 0.175f, kStep);
    // The line above allows a step either way and this one rules out being early. Together they
    // put the second shot between 0.175 s and one step later.
    EXPECT_GE(Now() - start, 0.175f - 1e-4f);
    EXPECT_EQ(w.poolIndex, 2);
    EXPECT_EQ(Plays("SFX_Player_Attack_Shoot") - shots, 2);
    EXPECT_EQ(anims.attackAnimsStarted, 2) << "the second shot replays the attack animation";
    // The loop stops on the step that launched the second shot, so it has not yet moved away from
    // the pivot.
    EXPECT_EQ(Shot(w, 1).transform().position(), w.weaponAttackPivot->transform().position());
}

TEST_F(ProjectileTest, AShotThatEndsOnItsFirstEnemySparesTheNextAndOneThatDoesNotHitsBoth) {
    struct Case {
        const char* weapon;
        bool flyOn;
    };
    const Case cases[] = {{"Projectile_RedRayGun", false}, {"Projectile_WaterGun", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weapon);
        Equip(k.weapon);
        Character& c = Standing(5);
        ProjectileWeapon& w = Ranged(c);
        // Ties the case table to the weapon's own flag, so a change in the weapon's data fails
        // here and not in the health checks below.
        ASSERT_EQ(w.destroyedOnCollision, !k.flyOn);
        Enemy& first = AddEnemy(2, 5);
        Enemy& second = AddEnemy(3, 5);
        Steps(1);
        c.TriggerAttack();
        PlayerProjectile& p = Shot(w, 0);
        // The enemies stand at x 2 and 3, so a shot seen beyond 3.6 has passed both. A shot that
        // ends on the way stops the wait too.
        StepUntil([&] { return !p.gameObject().activeSelf() || p.transform().position().x > 3.6f; }, 100);
        EXPECT_EQ(first.currentHealth, 5 - w.damage);
        EXPECT_EQ(second.currentHealth, k.flyOn ? 5 - w.damage : 5);
        EXPECT_EQ(p.gameObject().activeSelf(), k.flyOn);
        // Each case gets a fresh world, and references from the old one end here. The SetUp after
        // it also leaves a world for the TearDown that the test framework runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(ProjectileTest, APlatformInTheWayStopsAShotUnlessItsWeaponPassesThroughPlatforms) {
    struct Case {
        const char* weapon;
        bool stopped;
    };
    const Case cases[] = {{"Projectile_RedRayGun", true}, {"Projectile_PinkRayGun", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weapon);
        Equip(k.weapon);
        Character& c = Standing(2);
        ProjectileWeapon& w = Ranged(c);
        AddPlatform({2, kPlayHeight + 0.6f});  // a step up, its side across the shot's path
        Steps(1);
        c.TriggerAttack();
        PlayerProjectile& p = Shot(w, 0);
        // The platform is placed at x 2, so a shot still active beyond 2.8 has come through it.
        StepUntil([&] { return !p.gameObject().activeSelf() || p.transform().position().x > 2.8f; }, 100);
        EXPECT_EQ(p.gameObject().activeSelf(), !k.stopped);
        TearDown();
        SetUp();
    }
}

TEST_F(ProjectileTest, DiscsKnockFloatingSpikesAwayAndFlyOn) {
    struct Case {
        const char* weapon;
        bool knocked;
    };
    const Case cases[] = {{"Projectile_DiscLauncher", true}, {"Projectile_RedRayGun", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.weapon);
        Equip(k.weapon);
        Character& c = Standing(3);
        ProjectileWeapon& w = Ranged(c);
        // The spike is placed at the height of the pivot, which puts it in the line of the shot
        // for both weapons.
        game::Obstacle& spike = AddSpike({1.5f, w.weaponAttackPivot->transform().position().y}, false, true);
        Steps(1);
        c.TriggerAttack();
        PlayerProjectile& p = Shot(w, 0);
        StepUntil([&] { return p.transform().position().x > 2.2f; }, 100);
        EXPECT_EQ(spike.gameObject().activeSelf(), !k.knocked);
        EXPECT_TRUE(p.gameObject().activeSelf()) << "obstacles never end a shot";
        TearDown();
        SetUp();
    }
}

TEST_F(ProjectileTest, TheSuckerGunPullsNearbyCoinsToTheCharacter) {
    // The coins are in view (and so present) before the magnet reaches them,
    // as coins ahead of the character are in a round.
    game::Pickup& near = AddPickup("Kits/Pickups/Coin", {2, kPlayHeight + 0.5f});
    game::Pickup& far = AddPickup("Kits/Pickups/Coin", {6, kPlayHeight + 0.5f});
    Steps(2);
    Equip("Projectile_TumoSucker");
    // No attack follows: carrying the weapon is enough for the magnet to work.
    Standing(4);
    StepUntil([&] { return near.collected; }, 100);
    EXPECT_TRUE(near.collected) << "flew to the character and was collected by its touch";
    EXPECT_FALSE(far.collected);
    // The exact position shows that the far coin was not pulled at all, which is more than not
    // having been collected yet.
    EXPECT_FLOAT_EQ(far.transform().position().x, 6);
    EXPECT_EQ(stats().coinsCollected, 1);
}

}  // namespace
}  // namespace weapontest
