// Obstacles against the character: instant death spared in the first tenth
// of a second, blockable obstacles against a raised shield, the repeat hits
// at the obstacle's interval while the contact lasts, and a broken obstacle
// coming back only when its object is enabled again; and the relay that
// wakes an object whose picture sits on a child.
#include <gtest/gtest.h>

#include <vector>

#include "LevelTestWorld.h"
#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"
#include "game/level/DamageEmitter.h"
#include "game/level/Obstacle.h"
#include "game/level/Pickup.h"
#include "game/level/RendererEnabler.h"

namespace {

using leveltest::kFrame;
using leveltest::LevelTestWorld;

constexpr int kObstacleLayer = 6;
constexpr engine::Vec3 kFeet{0, 50, 0};

class ObstacleTest : public ::testing::Test {
protected:
    LevelTestWorld level;

    // The game's templates: the character takes the round's shield from them.
    ObstacleTest() { level.world.AddService<engine::Assets>(level.world, testsupport::AssetDir()); }

    // A character standing on a platform, past its first tenth of a second
    // unless `fresh`, with `hearts` to lose.
    game::Character& Standing(int hearts, bool fresh = false) {
        level.Platform("Ground", kFeet);
        game::Character& c = level.Character(kFeet, hearts);
        if (!fresh) {
            level.Frames(10);
            EXPECT_GT(c.timeAlive(), game::Character::kGracePeriod);
            EXPECT_EQ(c.currentHealth(), hearts);
        }
        return c;
    }

    // A trigger over the character's body, set up by `setUp` before it wakes
    // (as a template would), reported at the next step.
    template <typename SetUp>
    game::Obstacle& Spikes(SetUp setUp) {
        engine::GameObject& go = level.world.CreateGameObject("Spikes");
        go.SetActive(false);
        go.SetTag("Obstacle");
        go.SetLayer(kObstacleLayer);
        go.transform().SetPosition(kFeet + engine::Vec3(0, 0.5f, 0));
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.sprite.path = "Art/Hazards/spikes_ground";
        auto& box = go.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(true);
        box.SetSize({0.4f, 0.4f});
        auto& obstacle = go.AddComponent<game::Obstacle>();
        setUp(obstacle);
        go.SetActive(true);
        return obstacle;
    }

    // The round's shield, held up for the rest of the test.
    void RaiseShield(game::Character& c) {
        game::Shield* shield = c.equippedShield();
        ASSERT_NE(shield, nullptr) << "the character carries the round's shield";
        c.TriggerBlock();
        shield->blockDuration = 1000;
        ASSERT_TRUE(c.IsBlocking());
    }
};

TEST_F(ObstacleTest, InstantDeathSparesTheFirstTenthOfASecondAndThenOnlyHurts) {
    game::Character& c = Standing(3, true);
    Spikes([](game::Obstacle& o) { o.instaDeath = true; });
    level.Frames(1);
    ASSERT_LT(c.timeAlive(), game::Character::kGracePeriod);
    EXPECT_FALSE(c.IsDead()) << "touched in the first tenth of a second";

    // Still in contact, it hurts like any damaging obstacle from then on.
    level.Seconds(1.1f);
    EXPECT_FALSE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 2);

    // A fresh touch once the character has lived a while kills outright.
    Spikes([](game::Obstacle& o) { o.instaDeath = true; });
    level.Frames(1);
    EXPECT_TRUE(c.IsDead());
    EXPECT_EQ(c.currentHealth(), 0);
}

struct ShieldCase {
    const char* name;
    bool canBeBlocked;
    bool destroyOnShield;
    bool shieldUp;
    int healthAfterTouch;
    int healthAfterThreeSeconds;
    bool obstacleActive;
};

class ObstacleShieldTest : public ObstacleTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(ObstacleShieldTest, ARaisedShieldHoldsOffTheTouchOfBlockableObstaclesOnly) {
    const ShieldCase& k = GetParam();
    game::Character& c = Standing(5);
    if (k.shieldUp) RaiseShield(c);
    game::Obstacle& spikes = Spikes([&](game::Obstacle& o) {
        o.canBeBlocked = k.canBeBlocked;
        o.destroyOnShield = k.destroyOnShield;
    });
    level.Frames(1);
    EXPECT_EQ(c.currentHealth(), k.healthAfterTouch);
    EXPECT_EQ(spikes.gameObject().activeSelf(), k.obstacleActive);
    // The shield stops the touch only: standing in the hazard, its repeats
    // hurt through it.
    level.Seconds(3.05f);
    EXPECT_EQ(c.currentHealth(), k.healthAfterThreeSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObstacleShieldTest,
    ::testing::Values(ShieldCase{"BlockableShieldUp", true, false, true, 5, 2, true},
                      ShieldCase{"KnockedAwayByTheShield", true, true, true, 5, 5, false},
                      ShieldCase{"UnblockableShieldUp", false, false, true, 4, 1, true},
                      ShieldCase{"BlockableNoShield", true, false, false, 4, 1, true},
                      ShieldCase{"KnockedAwayOnlyByAShield", true, true, false, 4, 1, true}),
    [](const ::testing::TestParamInfo<ShieldCase>& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, ALastingContactHitsAgainEachIntervalUntilItEnds) {
    game::Character& c = Standing(20);
    game::Obstacle& spikes = Spikes([](game::Obstacle& o) { o.timeInterval = 1; });
    std::vector<double> hits;
    int last = c.currentHealth();
    const double touched = level.Clock();
    while (level.Clock() < touched + 3.5) {
        level.Frames(1);
        if (c.currentHealth() != last) hits.push_back(level.Clock());
        last = c.currentHealth();
    }
    ASSERT_EQ(hits.size(), 4u) << "the touch, then one hit per second";
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_GT(hits[i] - hits[i - 1], 1.0);
        EXPECT_LE(hits[i] - hits[i - 1], 1.0 + 2 * kFrame) << "at the first frames after each second";
    }
    EXPECT_EQ(c.currentHealth(), 16);

    // Leaving the obstacle ends the repeats, and they do not resume when
    // its object is switched off and on again away from the character.
    spikes.transform().SetPosition(kFeet + engine::Vec3(5, 0.5f, 0));
    level.Frames(1);
    EXPECT_FALSE(spikes.dmgEmitter->enabled());
    spikes.gameObject().SetActive(false);
    spikes.gameObject().SetActive(true);
    level.Seconds(3);
    EXPECT_EQ(c.currentHealth(), 16);
}

TEST_F(ObstacleTest, ABrokenObstacleKeepsItsObjectAndComesBackOnlyWhenEnabledAgain) {
    game::Character& c = Standing(5);
    game::Obstacle& block = Spikes([](game::Obstacle& o) { o.destroyOnTouch = true; });
    level.Frames(1);
    EXPECT_EQ(c.currentHealth(), 4);
    EXPECT_TRUE(block.gameObject().activeSelf());
    EXPECT_FALSE(block.collider->enabled());
    EXPECT_FALSE(block.spriteRenderer->enabled());
    level.Seconds(2);
    EXPECT_EQ(c.currentHealth(), 4) << "a broken obstacle never repeats its hit";

    block.gameObject().SetActive(false);
    block.gameObject().SetActive(true);
    EXPECT_TRUE(block.collider->enabled());
    EXPECT_TRUE(block.spriteRenderer->enabled());
}

TEST(RendererEnablerTest, APictureComingIntoViewSwitchesOnTheChosenComponentAndWakesThePickup) {
    LevelTestWorld level;
    engine::GameObject& coin = level.world.CreateGameObject("Coin");
    coin.SetActive(false);
    coin.transform().SetPosition({2, 51.5f, 0});  // in the middle of the view
    auto& box = coin.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetEnabled(false);
    // The pickup switches its own collider (the box) on by itself; the relay
    // is what wakes the magnet's catch circle.
    auto& circle = coin.AddComponent<engine::CircleCollider2D>();
    circle.SetIsTrigger(true);
    circle.SetEnabled(false);
    auto& pickup = coin.AddComponent<game::Pickup>();
    engine::GameObject& art = level.world.CreateGameObject("Art", &coin.transform());
    art.AddComponent<engine::SpriteRenderer>().sprite.path = "Art/Pickups/coin";
    auto& relay = art.AddComponent<game::RendererEnabler>();
    relay.componentObject = &coin;
    relay.componentType = "CircleCollider2D";
    relay.pickup = &pickup;
    coin.SetActive(true);
    ASSERT_EQ(relay.componentToEnable.Get(), &circle);
    ASSERT_FALSE(pickup.enabled()) << "a pickup waits to be seen";

    level.Frames(2);
    EXPECT_TRUE(circle.enabled());
    EXPECT_TRUE(pickup.enabled());
    EXPECT_TRUE(box.enabled());
}

}  // namespace
