// The character's touch of an obstacle in a real round: what the slime's
// touch is reported as, and where a raised shield shows its impact when it
// knocks an obstacle away (the obstacle's collider is off by then).
#include <gtest/gtest.h>

#include <algorithm>

#include "SlimeRound.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"
#include "game/level/DamageCause.h"
#include "game/level/Obstacle.h"
#include "game/level/Slime.h"
#include "services/FXMaster.h"
#include "services/FXService.h"

namespace slimetest {
namespace {

using game::Character;
using game::DamageCause;

constexpr int kObstacleLayer = 6;

class ObstacleContactTest : public SlimeRound {};

TEST_F(ObstacleContactTest, TheSlimesTouchIsReportedAsTheSlimeUnlessItEndsAFall) {
    enum class How { Standing, Falling, StandingInADamagingSlime };
    struct Case {
        const char* name;
        How how;
        DamageCause cause;
    };
    const Case cases[] = {
        {"an idle character swallowed", How::Standing, DamageCause::Slime},
        {"a character falling into it", How::Falling, DamageCause::Fall},
        {"a slime set to hurt instead of kill", How::StandingInADamagingSlime, DamageCause::Slime},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character* c = StartRound();
        ASSERT_NE(c, nullptr);
        game::Slime& s = slime();
        auto& sound = static_cast<engine::audio::NullAudioBackend&>(
            world().GetService<engine::audio::AudioSystem>()->Backend());
        sound.ClearCalls();
        if (k.how == How::StandingInADamagingSlime) {
            game::Obstacle* touch = s.gameObject().GetComponent<game::Obstacle>();
            ASSERT_NE(touch, nullptr);
            touch->instaDeath = false;
            touch->damage = c->currentHealth();
        }
        if (k.how == How::Falling) {
            // Off the level, above the slime at rest.
            c->transform().SetPosition(c->transform().position() + engine::Vec3{0, -2.5f, 0});
            c->SetFalling(0);
        } else {
            s.currentHeight = 20;  // far above the character: it closes in within a second or two
        }
        FramesUntil([&] { return c->IsDead(); }, 300);
        ASSERT_TRUE(c->IsDead());
        EXPECT_EQ(c->lastDamageCause(), k.cause);
        EXPECT_GT(c->transform().position().y, Character::kDeathHeight);
        EXPECT_EQ(sound.StartCount("MUS_Sting_PlayerDeath") > 0, k.how == How::Falling)
            << "the fall's own sting";
    }
}

// A thrown axe hurts as an obstacle, but the round reports its thrower as the cause.
TEST_F(ObstacleContactTest, AThrownAxeIsReportedAsTheEnemys) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    const int before = c->currentHealth();
    const engine::Vec3 at = c->transform().position() + engine::Vec3{1.5f, 0.5f, 0};
    ASSERT_NE(services::FXMaster::EmitFX(world(), services::FXTypes::DefaultProjectile, at), nullptr);
    FramesUntil([&] { return c->currentHealth() < before; }, 120);
    EXPECT_LT(c->currentHealth(), before);
    EXPECT_EQ(c->lastDamageCause(), DamageCause::Enemy);
}

TEST_F(ObstacleContactTest, AShieldKnockingAnObstacleAwayShowsItsImpactOnTheObstaclesShape) {
    Character* c = StartRound();
    ASSERT_NE(c, nullptr);
    game::Shield* shield = c->equippedShield();
    ASSERT_NE(shield, nullptr) << "the round's shield";
    c->TriggerBlock();
    shield->blockDuration = 1000;  // up for the whole test
    ASSERT_TRUE(c->IsBlocking());

    // A blockable rock knocked away by the shield, its shape off to the
    // left of its pivot and reaching into the character's capsule.
    const engine::Vec3 feet = c->transform().position();
    engine::GameObject& go = world().CreateGameObject("Rock");
    go.SetActive(false);
    go.SetTag("Obstacle");
    go.SetLayer(kObstacleLayer);
    go.transform().SetPosition(feet + engine::Vec3{0.6f, 0.5f, 0});
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({0.4f, 0.4f});
    box.SetOffset({-0.4f, 0});
    auto& rock = go.AddComponent<game::Obstacle>();
    rock.canBeBlocked = true;
    rock.destroyOnShield = true;
    engine::LogCapture log;
    go.SetActive(true);
    const int health = c->currentHealth();
    Frames(2);

    EXPECT_FALSE(go.activeSelf()) << "knocked away";
    EXPECT_EQ(c->currentHealth(), health);
    services::FXMaster* fx = world().GetService<services::FXService>()->master.Get();
    ASSERT_NE(fx, nullptr);
    auto pool = std::find_if(fx->pools.begin(), fx->pools.end(), [](const services::FXPool& p) {
        return p.fXType == services::FXTypes::ShieldImpact;
    });
    ASSERT_NE(pool, fx->pools.end());
    ASSERT_FALSE(pool->objects.empty());
    const engine::GameObject* impact = pool->objects[static_cast<size_t>(pool->currentIndex)].gameObj;
    ASSERT_TRUE(impact->activeSelf()) << "the impact was shown";
    // The box spans x feet+0.0 .. feet+0.4 and y feet+0.3 .. feet+0.7: its
    // point nearest the feet is its lower left corner, not the rock's pivot.
    const engine::Vec3 at = impact->transform().position();
    EXPECT_NEAR(at.x, feet.x, 0.02f);
    EXPECT_NEAR(at.y, feet.y + 0.3f, 0.02f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "not in the physics simulation"));
}

}  // namespace
}  // namespace slimetest
