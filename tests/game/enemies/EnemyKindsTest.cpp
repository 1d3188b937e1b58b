// Each enemy kind's timing against a character standing in the level: the
// thrower's volley and its strike on a later entry, the bomb's blast and
// strike with the platforms it blows away, the flyer's swoop, wait and
// return with its rationed distance checks, the hopper's rhythm and its
// missing ground, and jumpers moving in step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/level/BasicEnemy.h"
#include "game/level/FlyingEnemy.h"
#include "game/level/HoppingEnemy.h"
#include "game/level/JumpingEnemy.h"

namespace {

using enemytest::EnemyWorld;
using enemytest::kFrame;
using enemytest::kPlayHeight;
using game::BasicEnemy;
using game::EnemyType;

constexpr engine::Vec3 kFeet{0, kPlayHeight, 0};
constexpr engine::Vec3 kFarAway{40, kPlayHeight, 0};
// Two frames of slack on every timing.
constexpr double kSlack = 2.5 * kFrame;

engine::AnimationCurve Arc() {
    return engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
}

// Steps frame by frame for `seconds`, calling `watch` after each frame.
template <typename Fn>
void Watch(EnemyWorld& level, float seconds, Fn watch) {
    const double until = level.Clock() + seconds;
    while (level.Clock() < until) {
        level.Frames(1);
        watch();
    }
}

TEST(Thrower, VolleyAtZeroOneAndTwoSecondsThenAStrikeOnReEntry) {
    EnemyWorld level;
    level.Platform("Ground", kFeet);
    game::Character& player = level.Character(kFeet);
    BasicEnemy& thrower = level.Enemy<BasicEnemy>("Thrower", kFarAway, 3, [](game::Enemy& e) {
        auto& b = static_cast<BasicEnemy&>(e);
        b.enemyType = EnemyType::Shooting;
        b.health = 2;
        b.maxProjectiles = 3;
        b.timeBetweenProjectiles = 1;
        b.projectileFX = services::FXTypes::DefaultProjectile;
        b.pfxOffset = {0, 0.5f, 0};
    });
    level.Frames(2);

    // The character comes into range: the enemy steps up to it.
    const engine::Vec3 post{2, kPlayHeight, 0};
    thrower.transform().SetPosition(post);
    std::vector<double> shots;
    int seen = 0;
    Watch(level, 3.5f, [&] {
        if (thrower.currentProjectiles != seen) {
            seen = thrower.currentProjectiles;
            shots.push_back(level.Clock());
        }
    });
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[1] - shots[0], 1.0, kSlack);
    EXPECT_NEAR(shots[2] - shots[0], 2.0, kSlack);
    EXPECT_EQ(level.PlayCount("VO_AxeThrower_Exert"), 1);
    EXPECT_EQ(level.PlayCount("SFX_Player_Attack_Swing"), 1);
    const services::FXPool& axes = level.fx->pools[0];
    EXPECT_EQ(axes.currentIndex, 3);  // three copies handed out
    // Each left from the enemy's hand and flew left.
    EXPECT_LT(axes.objects[1].trans->position().x, post.x);
    EXPECT_NEAR(axes.objects[3].trans->position().y, post.y + 0.5f, 1e-4f);
    EXPECT_EQ(player.currentHealth(), 3);  // a volley is no strike

    // Out of range and back: a strike after the wind-up, no second volley.
    thrower.transform().SetPosition(kFarAway);
    level.Frames(3);
    thrower.transform().SetPosition(post);
    level.Seconds(0.4f);
    EXPECT_EQ(player.currentHealth(), 3);
    level.Seconds(0.2f);
    EXPECT_EQ(player.currentHealth(), 2);
    EXPECT_EQ(player.lastDamageCause(), game::DamageCause::Enemy);
    EXPECT_EQ(thrower.currentProjectiles, 3);
    EXPECT_EQ(level.PlayCount("VO_AxeThrower_Exert"), 1);
    EXPECT_EQ(axes.currentIndex, 3);
}

TEST(Bomb, BlastAndStrikeHurtAndNearbyPlatformsGoWithTheCharacterFalling) {
    EnemyWorld level;
    engine::GameObject& under = level.Platform("Under", kFeet);
    engine::GameObject& next = level.Platform("Next", kFeet + engine::Vec3(1, 0, 0));
    engine::GameObject& far = level.Platform("Far", kFeet + engine::Vec3(3, 0, 0));
    level.Platform("Start", kFeet - engine::Vec3(1, 0, 0));  // out of the blast's reach
    game::Character& player = level.Character(kFeet - engine::Vec3(1, 0, 0));
    player.TriggerHop();
    while (player.isHopping()) level.Frames(1);
    ASSERT_EQ(player.CurrentPlatform(), under.GetComponent<game::PlatformElement>());

    const double lit = level.Clock();
    BasicEnemy& bomb =
        level.Enemy<BasicEnemy>("Bomb", kFeet + engine::Vec3(0.6f, 0, 0), 1, [](game::Enemy& e) {
            auto& b = static_cast<BasicEnemy&>(e);
            b.enemyType = EnemyType::Exploding;
            b.health = 1;
            b.damageOnAttack = 1;
            b.attackDelay = 0.5f;
            b.explodeRadius = 1;
            // Its own ground shape is never blown away with the rest.
            b.gameObject().SetLayer(enemytest::kGroundLayer);
            auto& box = b.gameObject().AddComponent<engine::BoxCollider2D>();
            box.SetSize({0.4f, 0.4f});
            b.gameObject().AddComponent<game::PlatformElement>();
        });
    level.Seconds(0.4f);
    EXPECT_EQ(level.PlayCount("SFX_Block_Bomb_Fuse"), 1);
    EXPECT_EQ(level.PlayCount("SFX_Enemy_Exploder_VO"), 1);
    EXPECT_EQ(player.currentHealth(), 3);
    EXPECT_FALSE(bomb.isDead);

    while (!bomb.isDead && level.Clock() - lit < 1.0) level.Frames(1);
    EXPECT_NEAR(level.Clock() - lit, 0.5, 3 * kFrame);
    // One unblockable heart from the blast, damageOnAttack from the strike.
    EXPECT_EQ(player.currentHealth(), 1);
    EXPECT_EQ(player.lastDamageCause(), game::DamageCause::Enemy);
    EXPECT_EQ(level.stats().enemiesKilled, 0);  // it blew itself up
    EXPECT_TRUE(under.GetComponent<game::PlatformElement>()->isHidden);
    EXPECT_TRUE(next.GetComponent<game::PlatformElement>()->isHidden);
    EXPECT_FALSE(far.GetComponent<game::PlatformElement>()->isHidden);
    EXPECT_FALSE(bomb.gameObject().GetComponent<game::PlatformElement>()->isHidden);
    EXPECT_TRUE(player.isFalling());
    EXPECT_FALSE(bomb.renderer->enabled());
    EXPECT_FALSE(engine::audio::Audio::IsPlaying("SFX_Block_Bomb_Fuse"));
    EXPECT_EQ(level.PlayCount("SFX_Block_Bomb_Explo"), 1);
}

TEST(Flyer, SwoopsInHalfASecondWaitsAndFliesHomeCheckingDistanceFourTimesASecond) {
    EnemyWorld level;
    level.Platform("Ground", kFeet);
    level.Platform("Landing", kFeet + engine::Vec3(1, 0, 0));
    game::Character& player = level.Character(kFeet);
    const engine::Vec3 home{3, kPlayHeight + 2.5f, 0};
    game::FlyingEnemy& ufo = level.Enemy<game::FlyingEnemy>("Ufo", home, 1.5f, [](game::Enemy& e) {
        auto& f = static_cast<game::FlyingEnemy&>(e);
        f.enemyType = EnemyType::Flying;
        f.health = 2;
        f.flySpeed = 2;
        f.attackTime = 1;
        f.distanceToTrigger = 2.5f;
        f.offsetFromPlayer = {1, 3, 0};  // the ground probe brings it down
        f.groundOffset = 0.5f;
        f.lerpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    });
    level.Frames(2);
    ASSERT_FALSE(ufo.enabled());  // waits for its on-screen trigger
    ufo.SetEnabled(true);

    // Out of reach (3.9 units): it only looks, at most four times a second.
    int checks = 0;
    float last = ufo.lastDistCheck;
    Watch(level, 2.0f, [&] {
        if (ufo.lastDistCheck != last) {
            ++checks;
            last = ufo.lastDistCheck;
        }
    });
    EXPECT_GE(checks, 7);
    EXPECT_LE(checks, 8);
    EXPECT_EQ(ufo.flyState, game::FlyingEnemy::FlyingState::Hovering);

    ufo.distanceToTrigger = 5;
    level.StepUntil([&] { return ufo.flyState == game::FlyingEnemy::FlyingState::FlyingToward; }, 30);
    ufo.distanceToTrigger = 0.1f;  // one swoop only
    const double swoop = level.Clock();
    const engine::Vec3 attackPoint{1, kPlayHeight + 0.5f, 0};
    EXPECT_EQ(ufo.endPos, attackPoint);

    level.StepUntil([&] { return ufo.flyState == game::FlyingEnemy::FlyingState::Attacking; }, 60);
    EXPECT_NEAR(level.Clock() - swoop, 0.5, kSlack);
    EXPECT_LT(engine::Vec3::Distance(ufo.transform().position(), attackPoint), 1e-4f);
    EXPECT_EQ(player.currentHealth(), 2);  // struck on arrival
    EXPECT_EQ(player.lastDamageCause(), game::DamageCause::Enemy);
    const double arrived = level.Clock();

    level.StepUntil([&] { return ufo.flyState == game::FlyingEnemy::FlyingState::FlyingAway; }, 120);
    EXPECT_NEAR(level.Clock() - arrived, 1.0, kSlack);
    const double leaving = level.Clock();
    level.StepUntil([&] { return ufo.flyState == game::FlyingEnemy::FlyingState::Hovering; }, 60);
    EXPECT_NEAR(level.Clock() - leaving, 0.5, kSlack);
    EXPECT_LT(engine::Vec3::Distance(ufo.transform().position(), home), 1e-4f);
    EXPECT_EQ(player.currentHealth(), 2);
}

TEST(Hopper, HopsOneColumnEachSecondAndKeepsTheRhythmWithoutGround) {
    EnemyWorld level;
    for (int x = 0; x <= 2; ++x) level.Platform("Column", {static_cast<float>(x), kPlayHeight, 0});
    const engine::Vec3 start{2, kPlayHeight, 0};
    game::HoppingEnemy& skunk = level.Enemy<game::HoppingEnemy>("Skunk", start, 0, [](game::Enemy& e) {
        auto& h = static_cast<game::HoppingEnemy&>(e);
        h.enemyType = EnemyType::Hopping;
        h.health = 2;
        h.jumpCurve = Arc();
        h.timeBetweenHops = 1;
        h.jumpSpeed = 2;
        h.jumpHeight = 1;
        h.hopSoundEvent = "SFX_Enemy_Hop";
    });
    level.Frames(2);
    ASSERT_FALSE(skunk.enabled());
    EXPECT_EQ(skunk.currentHealth, 2);  // full, though it skips the first activation's reset
    skunk.SetEnabled(true);

    std::vector<double> attempts;
    std::vector<float> landedX;
    float peak = 0;
    bool wasHopping = false;
    Watch(level, 4.5f, [&] {
        if (level.PlayCount("SFX_Enemy_Hop") > static_cast<int>(attempts.size()))
            attempts.push_back(level.Clock());
        peak = std::max(peak, skunk.transform().position().y - kPlayHeight);
        if (wasHopping && !skunk.isHopping) landedX.push_back(skunk.transform().position().x);
        wasHopping = skunk.isHopping;
    });
    // Attempts every second; two hops to the last column, then it stays put.
    ASSERT_GE(attempts.size(), 4u);
    ASSERT_LE(attempts.size(), 5u);
    for (size_t i = 1; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 1.0, kSlack);
    ASSERT_EQ(landedX.size(), 2u);
    EXPECT_FLOAT_EQ(landedX[0], 1.0f);
    EXPECT_FLOAT_EQ(landedX[1], 0.0f);
    EXPECT_NEAR(peak, 1.0f, 0.05f);
    EXPECT_EQ(skunk.transform().position(), engine::Vec3(0, kPlayHeight, 0));

    skunk.Reset();
    EXPECT_EQ(skunk.transform().position(), start);
    EXPECT_FALSE(skunk.isHopping);
}

TEST(Hopper, ResetBeforeItEverWokeLeavesItWhereItStands) {
    EnemyWorld level;
    engine::GameObject& kit = level.world.CreateGameObject("Kit");
    kit.SetActive(false);
    engine::GameObject& go = level.world.CreateGameObject("Skunk", &kit.transform());
    go.transform().SetLocalPosition({4, 1, 0});
    auto& skunk = go.AddComponent<game::HoppingEnemy>();
    skunk.Reset();  // as a kit's recycle does, whatever the kit's state
    EXPECT_EQ(go.transform().localPosition(), engine::Vec3(4, 1, 0));
    EXPECT_FALSE(skunk.isDead);
}

TEST(Jumper, EqualSettingsMoveInStepAndTheCuePlaysOncePerLoop) {
    EnemyWorld level;
    auto jumper = [&](float x, float offset, const char* cue) -> game::JumpingEnemy& {
        return level.Enemy<game::JumpingEnemy>("Jumper", {x, kPlayHeight - 1, 0}, 0, [=](game::Enemy& e) {
            auto& j = static_cast<game::JumpingEnemy&>(e);
            j.enemyType = EnemyType::Jumping;
            j.health = 0;  // read as one
            j.jumpCurve = Arc();
            j.jumpSpeed = 1;
            j.jumpHeight = 3;
            j.timingOffset = offset;
            j.jumpAudioEvent = cue;
        });
    };
    game::JumpingEnemy& a = jumper(0, 0, "SFX_Enemy_Jump");
    level.Frames(7);
    game::JumpingEnemy& b = jumper(2, 0, "SFX_Enemy_Jump");
    game::JumpingEnemy& c = jumper(4, 0.5f, "");
    level.Frames(1);
    EXPECT_EQ(a.health, 1);
    EXPECT_FALSE(a.enabled());
    a.SetEnabled(true);
    b.SetEnabled(true);
    c.SetEnabled(true);

    float apart = 0;
    Watch(level, 3.0f, [&] {
        EXPECT_FLOAT_EQ(a.transform().localPosition().y, b.transform().localPosition().y);
        apart = std::max(apart, std::abs(a.transform().localPosition().y - c.transform().localPosition().y));
    });
    EXPECT_GT(apart, 2.5f);  // half a loop apart: one up while the other is down
    // Both in view: once per loop each, three loops.
    EXPECT_GE(level.PlayCount("SFX_Enemy_Jump"), 5);
    EXPECT_LE(level.PlayCount("SFX_Enemy_Jump"), 8);
}

}  // namespace
