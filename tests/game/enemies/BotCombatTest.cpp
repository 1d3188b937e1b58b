// The autoplay bot's fighting through the scripted input: X for an enemy in
// the weapon's reach (not a dead one, not one out of reach, never with an
// error rate of 1), Z for a thrown projectile about to arrive, for a swoop
// about to end at the character and for a strike whose wind-up is ending;
// and the hop held while an enemy stands where the hop would land.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/character/Shield.h"
#include "game/character/Weapon.h"
#include "game/level/BasicEnemy.h"
#include "game/level/EnemyProjectile.h"
#include "game/level/FlyingEnemy.h"
#include "game/session/autoplay/AutoplayBot.h"
#include "game/session/autoplay/BotCombat.h"

namespace {

using enemytest::EnemyWorld;
using enemytest::kPlayHeight;

constexpr engine::Vec3 kFeet{0, kPlayHeight, 0};
constexpr int kProjectileLayer = 10;

class BotCombatTest : public ::testing::Test {
protected:
    EnemyWorld level;
    game::Character* player = nullptr;
    game::AutoplayBot* bot = nullptr;

    void SetUp() override {
        level.world.AddService<engine::Input>(std::make_unique<engine::ScriptedInputSource>());
        level.Platform("Ground", kFeet);
        level.Platform("Next", kFeet + engine::Vec3(1, 0, 0));
        player = &level.Character(kFeet);
        // The world's stick (a 0.5 circle one column ahead) and shield, both ready.
        ASSERT_NE(player->equippedWeapon(), nullptr);
        ASSERT_NE(player->equippedShield(), nullptr);
        player->equippedWeapon()->lastAttackTime = -10;
        engine::GameObject& botObject = level.world.CreateGameObject("Bot");
        bot = &botObject.AddComponent<game::AutoplayBot>();
        bot->errorRate = 0;
        // The character stays in its column: these tests are about fighting.
        bot->minReactionFrames = bot->maxReactionFrames = 1 << 20;
        bot->patience = 1e6f;
    }

    const game::BotCombat* Combat() const { return bot->gameObject().GetComponent<game::BotCombat>(); }
    int Attacks() const { return Combat() ? Combat()->attacksRequested() : 0; }
    int Blocks() const { return Combat() ? Combat()->blocksRequested() : 0; }

    // An enemy with its body on the Enemy layer, standing at `at`.
    template <typename T, typename SetUp>
    T& Body(engine::Vec3 at, SetUp setUp) {
        return level.Enemy<T>("Enemy", at, 0, [&](game::Enemy& e) {
            e.health = 3;
            auto& box = e.gameObject().AddComponent<engine::BoxCollider2D>();
            box.SetIsTrigger(true);
            box.SetSize({0.6f, 0.8f});
            box.SetOffset({0, 0.4f});
            setUp(static_cast<T&>(e));
        });
    }
};

TEST_F(BotCombatTest, AttacksOnlyALiveEnemyInReachAndErrsWithItsErrorRate) {
    struct Case {
        const char* name;
        float x;
        bool dead;
        float errorRate;
        bool attacks;
    };
    const Case cases[] = {
        {"in reach", 1.0f, false, 0, true},
        {"two columns away", 2.2f, false, 0, false},
        {"dead", 1.0f, true, 0, false},
        {"always errs", 1.0f, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bot->errorRate = c.errorRate;
        // Awake and reset out of sight first, then stepping up.
        game::BasicEnemy& snake = Body<game::BasicEnemy>({10, kPlayHeight, 0}, [](game::BasicEnemy&) {});
        level.Frames(1);
        if (c.dead) snake.Die();
        snake.transform().SetPosition({c.x, kPlayHeight, 0});
        const int before = Attacks();
        level.Frames(3);
        EXPECT_EQ(Attacks() > before, c.attacks);
        level.world.Destroy(snake.gameObject());
        level.Frames(6);
    }
}

TEST_F(BotCombatTest, BlocksAThrownProjectileJustBeforeItArrives) {
    engine::GameObject& axe = level.world.CreateGameObject("Axe");
    axe.SetActive(false);
    axe.SetLayer(kProjectileLayer);
    axe.transform().SetPosition(kFeet + engine::Vec3(2.5f, 0.5f, 0));
    auto& box = axe.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({0.3f, 0.3f});
    axe.AddComponent<game::EnemyProjectile>();
    axe.SetActive(true);

    // 3 units a second: 2.5 units away it is well over 0.2 s off.
    level.Frames(6);
    EXPECT_EQ(Blocks(), 0);
    const double thrown = level.Clock();
    while (Blocks() == 0 && level.Clock() - thrown < 1.5) level.Frames(1);
    ASSERT_EQ(Blocks(), 1);
    const float gap = axe.transform().position().x - kFeet.x;
    EXPECT_LT(gap, 1.05f);
    EXPECT_GT(gap, 0.35f);
}

TEST_F(BotCombatTest, BlocksASwoopAboutToEndAtTheCharacter) {
    game::FlyingEnemy& ufo = Body<game::FlyingEnemy>({1.5f, kPlayHeight + 1, 0}, [](game::FlyingEnemy& f) {
        f.flySpeed = 2;
        f.lerpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    });
    level.Frames(2);
    ufo.flyState = game::FlyingEnemy::FlyingState::FlyingToward;
    ufo.endPos = kFeet + engine::Vec3(1, 0.5f, 0);
    ufo.lerpTime = 0.2f;  // 0.4 s to go, 1.5 units off: too early
    level.Frames(2);
    EXPECT_EQ(Blocks(), 0);
    ufo.lerpTime = 0.7f;  // 0.15 s to go
    level.Frames(2);
    EXPECT_EQ(Blocks(), 1);
}

TEST_F(BotCombatTest, BlocksASwoopWhoseBodyComesCloseOnTheWay) {
    game::FlyingEnemy& ufo = Body<game::FlyingEnemy>({2.5f, kPlayHeight + 1, 0}, [](game::FlyingEnemy& f) {
        f.flySpeed = 1;
        f.lerpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    });
    level.Frames(2);
    ufo.flyState = game::FlyingEnemy::FlyingState::FlyingToward;
    ufo.endPos = kFeet + engine::Vec3(1, 0.5f, 0);
    ufo.lerpTime = 0.1f;  // most of a second to go, and still far
    level.Frames(2);
    EXPECT_EQ(Blocks(), 0);
    ufo.transform().SetPosition(kFeet + engine::Vec3(0.9f, 0.9f, 0));  // brushing past
    level.Frames(2);
    EXPECT_EQ(Blocks(), 1);
}

TEST_F(BotCombatTest, BlocksAStrikeJustBeforeTheWindUpEndsWhenItCannotStrikeFirst) {
    // Beside the character, out of the stick's reach, its range over the character.
    game::BasicEnemy& snake =
        level.Enemy<game::BasicEnemy>("Snake", {-1, kPlayHeight, 0}, 1.5f, [](game::Enemy& e) {
            auto& b = static_cast<game::BasicEnemy&>(e);
            b.health = 3;
            b.attackDelay = 0.6f;
            auto& box = b.gameObject().AddComponent<engine::BoxCollider2D>();
            box.SetIsTrigger(true);
            box.SetSize({0.6f, 0.8f});
            box.SetOffset({0, 0.4f});
        });
    const double entered = level.Clock();
    while (Blocks() == 0 && level.Clock() - entered < 1.0) level.Frames(1);
    ASSERT_EQ(Blocks(), 1);
    EXPECT_NEAR(level.Clock() - entered, 0.6 - game::BotCombat::kBlockLead, 3 * enemytest::kFrame);
    EXPECT_FALSE(snake.isDead);
}

TEST_F(BotCombatTest, HoldsTheHopWhileAnEnemyStandsInTheLandingSpot) {
    struct Case {
        const char* name;
        float x;
        bool dead;
        bool holds;
    };
    const Case cases[] = {
        {"in the next column", 1.0f, false, true},
        {"two columns on", 2.0f, false, false},
        {"dead", 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::BasicEnemy& snake = Body<game::BasicEnemy>({10, kPlayHeight, 0}, [](game::BasicEnemy&) {});
        level.Frames(1);
        if (c.dead) snake.Die();
        snake.transform().SetPosition({c.x, kPlayHeight, 0});
        level.Frames(1);
        EXPECT_EQ(game::BotCombat::Drive(*bot), c.holds);
        if (c.holds) {
            // Not for ever.
            level.Seconds(game::BotCombat::kMaxHold + 0.1f);
            EXPECT_FALSE(game::BotCombat::Drive(*bot));
        }
        level.world.Destroy(snake.gameObject());
        level.Frames(6);
    }
}

}  // namespace
