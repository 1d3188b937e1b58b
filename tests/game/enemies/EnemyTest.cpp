// The enemy base: the heart row's layout and use, damage with the weapon's
// mods and the super powers (and which deaths the round counts), deaths by
// kind, the registry behind a continue's reset, the character's body
// contacts, the on-screen trigger and the thrown projectile's flight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/character/Shield.h"
#include "game/level/BasicEnemy.h"
#include "game/level/EnemyOnscreenTrigger.h"
#include "game/level/EnemyProjectile.h"
#include "game/level/FlyingEnemy.h"
#include "game/level/HoppingEnemy.h"
#include "game/level/JumpingEnemy.h"
#include "game/session/GameLogic.h"

namespace {

using enemytest::EnemyWorld;
using enemytest::kPlayHeight;
using game::BasicEnemy;
using game::EnemyType;
using game::PowerupType;
using game::WeaponMods;

// Three units right of the origin, where the tests place the character, so these enemies are not
// in body contact. The contact test puts its enemy at x 0 instead.
constexpr engine::Vec3 kAt{3, kPlayHeight, 0};

// Builds the setup callback handed to Enemy. The health is captured by value, since the returned
// lambda outlives this function's parameter.
auto Health(int health) {
    return [health](game::Enemy& e) { e.health = health; };
}

TEST(EnemyHearts, RowSpreadsOverTheHealthAndIsHiddenForASingleHeart) {
    struct Case {
        int health;
        std::vector<float> offsets;
        bool shown;
    };
    // The row is centred on the enemy and its step depends on the count: 0.6 between three hearts,
    // 0.8 between two, and a lone heart sits at offset 0.
    const Case cases[] = {
        {3, {-0.6f, 0.0f, 0.6f}, true},
        {2, {-0.4f, 0.4f}, true},
        {1, {0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        EnemyWorld level;
        BasicEnemy& enemy = level.Enemy<BasicEnemy>("Snake", kAt, 0, Health(c.health));
        level.Frames(2);
        ASSERT_TRUE(enemy.heartsReady);
        // Must stop the test on a mismatch, because the loop below uses the expected offsets'
        // index on the enemy's own heart list.
        ASSERT_EQ(enemy.heartObjects.size(), c.offsets.size());
        EXPECT_EQ(enemy.showHearts, c.shown);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const engine::GameObject* heart = enemy.heartObjects[i].Get();
            ASSERT_NE(heart, nullptr);
            EXPECT_EQ(heart->transform().parent(), &enemy.transform());
            // Measured in world space against the spawn point, which works because nothing moves
            // the enemy during these two frames.
            const engine::Vec3 p = heart->transform().position() - kAt;
            EXPECT_NEAR(p.x, c.offsets[i], 1e-5f);
            EXPECT_NEAR(p.y, 1.0f, 1e-5f);
            EXPECT_EQ(heart->activeInHierarchy(), c.shown);
            const engine::Animator* anim = enemy.hearts[i].Get();
            ASSERT_NE(anim, nullptr);
            // Only a shown row has its animators checked; for a single heart their state is left
            // open.
            if (c.shown) {
                EXPECT_TRUE(anim->enabled());  // on with the enemy when the row is used
            }
        }
    }
}

TEST(EnemyHearts, MissingHeartTemplateIsLoggedAndTheEnemyStillFights) {
    // Created before the world so that it is already listening when the enemy wakes and the heart
    // template turns out to be absent.
    engine::LogCapture log;
    EnemyWorld level(EnemyWorld::Content::OwnWithoutHeart);
    BasicEnemy& enemy = level.Enemy<BasicEnemy>("Snake", kAt, 0, Health(3));
    level.Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Enemies/EnemyHeart"));
    EXPECT_FALSE(enemy.heartsReady);
    EXPECT_TRUE(enemy.heartObjects.empty());
    // Damage has to work on health alone when there is no heart row: 3 - 1 leaves 2, and the next
    // hit of 2 kills.
    enemy.TakeDamage(1);
    EXPECT_EQ(enemy.currentHealth, 2);
    enemy.TakeDamage(2);
    EXPECT_TRUE(enemy.isDead);
}

TEST(EnemyDamage, ModsSuperPowersAndDeadEnemies) {
    struct Case {
        const char* name;
        int health;
        int hit;
        std::vector<WeaponMods> mods;
        std::vector<PowerupType> powers;
        bool deadBefore;
        int healthAfter;
        bool deadAfter;
        int heartsOff;  // hearts told "Off", from the right
        int kills;      // counted for the round
    };
    // Mods add to the hit before it is subtracted: hit 1 with Damage2 takes 3, so three hearts go
    // off. Double damage instead subtracts the hit twice: health 3 ends at 1 with one heart off,
    // and health 2 reaches 0 with one heart still not told.
    const Case cases[] = {
        {"plain hit", 3, 1, {}, {}, false, 2, false, 1, 0},
        {"Damage1 adds one", 3, 1, {WeaponMods::Damage1}, {}, false, 1, false, 2, 0},
        {"Damage2 adds two and kills", 3, 1, {WeaponMods::Damage2}, {}, false, 0, true, 3, 1},
        {"Damage1 wins over Damage2",
         3,
         1,
         {WeaponMods::Damage1, WeaponMods::Damage2},
         {},
         false,
         1,
         false,
         2,
         0},
        {"double damage kills a 2-heart enemy",
         2,
         1,
         {},
         {PowerupType::EnemiesTakeMoreDamage},
         false,
         0,
         true,
         1,
         1},
        // The hearts show the first subtraction only.
        {"double damage, hearts one behind",
         3,
         1,
         {},
         {PowerupType::EnemiesTakeMoreDamage},
         false,
         1,
         false,
         1,
         0},
        {"a dead enemy takes nothing", 3, 1, {WeaponMods::Damage2}, {}, true, 3, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the loadout, the kill count and the heart triggers of
        // one case out of the next.
        EnemyWorld level;
        level.Platform("Ground", {0, kPlayHeight, 0});
        level.Character({0, kPlayHeight, 0});  // kills count while the round has its character
        BasicEnemy& enemy = level.Enemy<BasicEnemy>("Snake", kAt, 0, Health(c.health));
        level.Frames(2);
        // Set after the enemy has woken, so the case passes only if the loadout is consulted when
        // the hit lands, not when the enemy is set up.
        level.round().loadout.equippedMods = c.mods;
        for (PowerupType p : c.powers) level.round().loadout.EquipPowerup(p);
        // The flag is set directly instead of calling Die, so no kill is counted and no heart
        // changes beforehand. Health stays at 3, which the hit of 1 + 2 would bring to 0 if it got
        // through.
        if (c.deadBefore) {
            enemy.currentHealth = c.health;
            enemy.isDead = true;
        }
        enemy.TakeDamage(c.hit);
        EXPECT_EQ(enemy.currentHealth, c.healthAfter);
        EXPECT_EQ(enemy.isDead, c.deadAfter);
        int off = 0;
        // The triggers are read straight after the hit, with no frame stepped in between, so they
        // are still as TakeDamage left them.
        for (const auto& heart : enemy.hearts)
            if (heart.Get() != nullptr && heart->IsTriggerSet("Off")) ++off;
        EXPECT_EQ(off, c.heartsOff);
        // "Off" goes to the rightmost hearts.
        for (int i = 0; i < off; ++i)
            EXPECT_TRUE(enemy.hearts[enemy.hearts.size() - 1 - static_cast<size_t>(i)]->IsTriggerSet("Off"));
        EXPECT_EQ(level.stats().enemiesKilled, c.kills);
    }
}

TEST(EnemyDamage, TenPercentCritModKillsNineHitsInTen) {
    EnemyWorld level;
    // The fixed seed makes the random draws, and so the kill count, repeat from run to run.
    level.world.random().SetSeed(77);
    // With 100 health a hit of 1 cannot kill by ordinary damage, so each death counted below comes
    // from the crit mod.
    BasicEnemy& enemy = level.Enemy<BasicEnemy>("Snake", kAt, 0, Health(100));
    level.Frames(2);
    level.round().loadout.equippedMods = {WeaponMods::CritChance10};
    int kills = 0;
    constexpr int kHits = 400;
    for (int i = 0; i < kHits; ++i) {
        // Needed on each pass: without it isDead would stay true after the first kill and every
        // later hit would be counted as a kill too.
        enemy.Reset();
        enemy.TakeDamage(1);
        if (enemy.isDead) ++kills;
    }
    // Nine in ten of 400 hits is 360. The open bounds of 320 and 388 leave room for chance while
    // still ruling out a crit that always or seldom kills.
    EXPECT_GT(kills, kHits * 8 / 10);
    EXPECT_LT(kills, kHits * 97 / 100);
}

TEST(EnemyDeath, VoiceLineByKindCoinsAndVanishing) {
    struct Case {
        EnemyType type;
        const char* voice;  // nullptr: none of the voice lines
    };
    const Case cases[] = {{EnemyType::Standing, "VO_Snake_Exert"}, {EnemyType::Flying, "VO_UFO_Exert"},
                          {EnemyType::Hopping, "VO_Skunk_Exert"},  {EnemyType::Jumping, "VO_Skunk_Exert"},
                          {EnemyType::Shooting, nullptr},          {EnemyType::Exploding, nullptr}};
    const char* voices[] = {"VO_Snake_Exert", "VO_UFO_Exert", "VO_Skunk_Exert"};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EnemyWorld level;
        // The base class is used for every kind, so the voice line can depend only on enemyType.
        // Health 2 gives a heart row that is shown while alive, which makes the hidden hearts
        // after death a real change.
        game::Enemy& enemy = level.Enemy<game::Enemy>("Enemy", kAt, 0, [&](game::Enemy& e) {
            e.enemyType = c.type;
            e.health = 2;
            e.vanishOnDeath = true;
        });
        level.Frames(2);
        level.round().loadout.EquipPowerup(PowerupType::EnemyDropsCoins);
        enemy.Die();
        // The expected count is the comparison's result, 1 for the kind's own line and 0 for the
        // others. The null test must come first, since a std::string cannot be built from a null
        // pointer.
        for (const char* v : voices)
            EXPECT_EQ(level.PlayCount(v), c.voice != nullptr && v == std::string(c.voice));
        EXPECT_TRUE(enemy.isDead);
        EXPECT_FALSE(enemy.renderer->enabled());
        for (const auto& heart : enemy.heartObjects) EXPECT_FALSE(heart->activeSelf());
        // The coin burst at the enemy (no offset set).
        const auto& coins = level.fx->pools[1].objects;
        // currentIndex names the copy handed out last, so the burst is found without assuming
        // where in the pool it started.
        const auto& used = coins[static_cast<size_t>(level.fx->pools[1].currentIndex)];
        EXPECT_TRUE(used.gameObj->activeSelf());
        EXPECT_EQ(used.trans->position(), kAt);
    }
}

TEST(EnemyRegistry, ResetAllRevivesRegisteredEnemiesOnceEachAndForgetsDestroyedOnes) {
    EnemyWorld level;
    BasicEnemy& snake = level.Enemy<BasicEnemy>("Snake", kAt, 0, Health(2));
    BasicEnemy& other = level.Enemy<BasicEnemy>("Other", kAt + engine::Vec3(1, 0, 0), 0, Health(2));
    game::FlyingEnemy& ufo = level.Enemy<game::FlyingEnemy>("Ufo", kAt + engine::Vec3(0, 2, 0), 0, Health(2));
    level.Frames(2);
    // Switched off and on by its on-screen trigger, it stays listed once.
    for (int i = 0; i < 3; ++i) {
        // Each switch back on could register the enemy again; three rounds would then show up as
        // repeated entries in the list below.
        snake.SetEnabled(false);
        snake.SetEnabled(true);
    }
    // A flyer starts switched off until something enables it, so it is enabled by hand here to
    // show that even an active one stays out of the registry.
    ufo.SetEnabled(true);
    std::vector<const game::Enemy*> listed;
    level.round().enemies.ForEach([&](const game::Enemy& e) { listed.push_back(&e); });
    // Comparing addresses checks identity, order and the absence of duplicates in one go.
    EXPECT_EQ(listed, (std::vector<const game::Enemy*>{&snake, &other}))
        << "each once, in the order they first woke; flyers never join";
    for (const auto& heart : ufo.hearts) EXPECT_TRUE(heart->enabled());  // yet their hearts animate

    // Both enemies have 2 health and die from this hit, so the reset below starts from two dead
    // enemies and revives only the registered one.
    snake.TakeDamage(2);
    ufo.TakeDamage(2);
    ASSERT_TRUE(snake.isDead);
    level.world.Destroy(other.gameObject());
    level.Frames(1);
    EXPECT_FALSE(level.round().enemies.Contains(other));

    game::Enemy::ResetAll(level.world);
    EXPECT_FALSE(snake.isDead);
    EXPECT_EQ(snake.currentHealth, 2);
    EXPECT_TRUE(snake.renderer->enabled());
    EXPECT_TRUE(ufo.isDead);  // only the kit's recycle reaches it
}

TEST(EnemyRegistry, AContinueRevivesTheEnemiesKilledBeforeIt) {
    EnemyWorld level;
    BasicEnemy& snake = level.Enemy<BasicEnemy>("Snake", kAt, 0, Health(2));
    level.Frames(2);
    snake.TakeDamage(2);
    ASSERT_TRUE(snake.isDead);
    engine::GameObject& session = level.world.CreateGameObject("GameLogic");
    // Switched off before the component is added, so GameLogic does not wake and ContinueGame is
    // exercised without the rest of a session starting.
    session.SetActive(false);
    session.AddComponent<game::GameLogic>().ContinueGame();
    EXPECT_FALSE(snake.isDead);
    EXPECT_EQ(snake.currentHealth, 2);
}

TEST(EnemyContact, GiantShieldAndPlainTouches) {
    struct Case {
        const char* name;
        bool giant;
        bool shield;
        bool blockable;
        int healthAfter;
        bool enemyDead;
        int impacts;
        int kills;
    };
    // The character starts with 3 hearts and a touch costs 2, so 1 left means the touch landed and
    // 3 means it did not. A giant's touch counts as a kill and plays no impact sound.
    const Case cases[] = {
        {"plain touch", false, false, true, 1, false, 1, 0},
        {"shield stops a blockable enemy", false, true, true, 3, false, 0, 0},
        {"shield cannot stop an unblockable one", false, true, false, 1, false, 1, 0},
        {"a giant kills", true, false, true, 3, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWorld level;
        level.Platform("Ground", {0, kPlayHeight, 0});
        game::Character& player = level.Character({0, kPlayHeight, 0});
        if (c.shield) {
            ASSERT_NE(player.equippedShield(), nullptr) << "the round's shield";
            player.TriggerBlock();
            // Lengthened after the block has begun, so it cannot run out during the frames stepped
            // below and let the touch through.
            player.equippedShield()->blockDuration = 1000;  // up for the whole test
            ASSERT_TRUE(player.IsBlocking());
        }
        if (c.giant) player.SetHuge(true, 1000);
        // A live enemy whose body overlaps the character's, reported at the next step.
        BasicEnemy& enemy = level.Enemy<BasicEnemy>("Snake", {0, kPlayHeight, 0}, 0, [&](game::Enemy& e) {
            e.health = 2;
            e.damageOnTouch = 2;
            e.attackCanBeBlocked = c.blockable;
            auto& body = e.gameObject().AddComponent<engine::CircleCollider2D>();
            body.SetIsTrigger(true);
            body.SetRadius(0.3f);
            body.SetOffset({0, 0.5f});
        });
        // The bodies overlap for several frames, yet a touch may cost its damage only once: 3 - 2
        // = 1.
        level.Frames(3);
        EXPECT_EQ(player.currentHealth(), c.healthAfter);
        EXPECT_EQ(enemy.isDead, c.enemyDead);
        EXPECT_EQ(level.PlayCount("SFX_Player_Impact_Gen"), c.impacts);
        EXPECT_EQ(level.stats().enemiesKilled, c.kills);
        if (c.healthAfter < 3) {
            EXPECT_EQ(player.lastDamageCause(), game::DamageCause::Enemy);
        }
    }
}

TEST(EnemyOnscreenTrigger, OutOfViewForMoreThanTenRunningSecondsSwitchesTheEnemyOff) {
    EnemyWorld level;
    game::HoppingEnemy& hopper = level.Enemy<game::HoppingEnemy>("Skunk", kAt, 0, [](game::Enemy& e) {
        // The trigger is added and linked during setup, so it already knows its enemy when the
        // first frames run.
        auto& trigger = e.gameObject().AddComponent<game::EnemyOnscreenTrigger>();
        trigger.enemy = &e;
    });
    auto* trigger = hopper.gameObject().GetComponent<game::EnemyOnscreenTrigger>();
    level.Frames(3);
    ASSERT_TRUE(hopper.enabled());  // seen: switched on
    engine::Transform& cam = level.cameraObject->transform();
    const engine::Vec3 home = cam.position();
    const engine::Vec3 away = home + engine::Vec3(100, 0, 0);

    // Nine seconds away, then seen again: still on, the count starts afresh.
    cam.SetPosition(away);
    // Below the ten-second limit on its own. If being seen did not clear the timer, these nine
    // seconds would add to the later absence and switch the enemy off too early.
    level.Seconds(9);
    EXPECT_TRUE(hopper.enabled());
    cam.SetPosition(home);
    level.Frames(2);
    EXPECT_FALSE(trigger->markedForDisable);
    EXPECT_EQ(trigger->timer, 0.0f);

    // Time does not run while the game is held.
    cam.SetPosition(away);
    level.world.SetRunSwitch(false);
    // Twelve seconds would pass the limit if they counted. With the run switch off they add
    // nothing, so the count still stands near zero when the game runs again.
    level.Seconds(12);
    EXPECT_TRUE(hopper.enabled());
    level.world.SetRunSwitch(true);
    // Brackets the limit: 9.5 running seconds leave the enemy on, and 0.6 more make 10.1, which
    // switches it off.
    level.Seconds(9.5f);
    EXPECT_TRUE(hopper.enabled());
    level.Seconds(0.6f);
    EXPECT_FALSE(hopper.enabled());
    EXPECT_FALSE(trigger->enabled());

    // The trigger switched itself off along with the enemy, so being seen has to reach it even
    // while disabled and turn both back on.
    cam.SetPosition(home);
    level.Frames(2);
    EXPECT_TRUE(hopper.enabled());
    EXPECT_TRUE(trigger->enabled());
}

TEST(EnemyProjectile, FliesNineUnitsLeftInThreeSecondsAndFliesAgainWhenReused) {
    EnemyWorld level;
    // The second pass launches the same copy again, so flight time or position left over from the
    // first would make it stop early or miss the checked points.
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        engine::GameObject* axe = services::FXMaster::EmitFX(
            level.world, services::FXTypes::DefaultProjectile, engine::Vec3(5, kPlayHeight, 0));
        ASSERT_NE(axe, nullptr);
        level.Seconds(1.5f);
        // At 3 units a second, 1.5 seconds carry it 4.5 units left, from x 5 to 0.5.
        EXPECT_NEAR(axe->transform().position().x, 5 - 4.5f, 0.1f);
        // Brings the flight to 2.95 seconds, just short of its end, so the copy must still be
        // active; the next 0.1 takes it to 3.05, past the end.
        level.Seconds(1.45f);
        ASSERT_TRUE(axe->activeSelf());
        level.Seconds(0.1f);
        EXPECT_FALSE(axe->activeSelf());
        // The position is still readable after the copy is switched off, and it rests where the
        // flight ended, near x -4.
        EXPECT_NEAR(axe->transform().position().x, 5 - 9.0f, 0.1f);
        // The next emissions take the other copies; come back round to this one.
        for (int i = 0; i < 9; ++i)
            services::FXMaster::EmitFX(level.world, services::FXTypes::DefaultProjectile, engine::Vec3());
    }
}

}  // namespace
