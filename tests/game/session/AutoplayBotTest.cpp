// The autoplay bot on hand-built rows of platforms: it plays through the
// input path, waits for blinking platforms, unsafe columns and the level's
// moving hazards, and errs.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/level/Obstacle.h"
#include "game/level/PlatformVanisher.h"
#include "game/session/RoundControls.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace sessiontest {
namespace {

using game::AutoplayBot;
using game::Character;
using game::VanishType;

class AutoplayBotTest : public SessionFixture {
protected:
    AutoplayBot& AddBot(float errorRate, float patience = 4.0f) {
        auto& bot = world().CreateGameObject("Bot").AddComponent<AutoplayBot>();
        bot.errorRate = errorRate;
        bot.patience = patience;
        return bot;
    }
    // Static platforms at x = from..to (walking surface y = 50).
    void Row(int from, int to) {
        for (int x = from; x <= to; ++x) AddPlatform({static_cast<float>(x), 50});
    }
};

TEST_F(AutoplayBotTest, HopsAlongARowThroughTheInputPathOnly) {
    Row(0, 7);
    AddRowCameraAndControls({4, 50, -10});
    Character& c = SpawnCharacter({0, 50, 0});
    AutoplayBot& bot = AddBot(0);
    FramesUntil([&] { return game::Round::Of(world())->stats.distance == 7; }, 900);
    EXPECT_EQ(game::Round::Of(world())->stats.distance, 7);
    EXPECT_GE(bot.hopsRequested(), 7);
    EXPECT_FALSE(c.isFalling());
    EXPECT_FLOAT_EQ(c.transform().position().x, 7.0f);
}

TEST_F(AutoplayBotTest, WithoutTheHopControlsItsTapsGoNowhere) {
    Row(0, 3);
    const Character& c = SpawnCharacter({0, 50, 0});
    AutoplayBot& bot = AddBot(0);
    Frames(120);
    EXPECT_GT(bot.hopsRequested(), 0);
    EXPECT_EQ(game::Round::Of(world())->stats.distance, 0);
    EXPECT_FLOAT_EQ(c.transform().position().x, 0.0f) << "still on its first column";
}

TEST_F(AutoplayBotTest, WaitsForABlinkingPlatformAndCrossesItWithoutFalling) {
    Row(0, 0);
    auto& blink = AddVanishingPlatform({1, 50}, VanishType::Reappearing);
    // Solid for half a second, gone for half a second.
    blink.colliderActiveSequence = {true, true, false, false};
    blink.timePerSequence = 0.25f;
    Row(2, 4);
    AddRowCameraAndControls({3, 50, -10});
    Character& c = SpawnCharacter({0, 50, 0});
    AddBot(0, 1000);
    bool fell = false;
    for (int i = 0; i < 900 && game::Round::Of(world())->stats.distance < 4; ++i) {
        Frames(1);
        fell = fell || c.isFalling();
    }
    EXPECT_FALSE(fell);
    EXPECT_EQ(game::Round::Of(world())->stats.distance, 4);
}

TEST_F(AutoplayBotTest, BeforeAGapItWaitsUnlessItErrsOrLosesPatience) {
    struct Case {
        float errorRate;
        float patience;
        bool fallsWithinThreeSeconds;
    };
    for (const Case& k : {Case{0, 1000, false}, Case{1, 1000, true}, Case{0, 1, true}}) {
        StartApp();
        Row(0, 0);
        Row(2, 3);  // column 1 is empty
        AddRowCameraAndControls({2, 50, -10});
        Character& c = SpawnCharacter({0, 50, 0});
        AddBot(k.errorRate, k.patience);
        bool fell = false;
        for (int i = 0; i < 180; ++i) {
            Frames(1);
            fell = fell || c.isFalling() || c.IsDead();
        }
        EXPECT_EQ(fell, k.fallsWithinThreeSeconds)
            << "error rate " << k.errorRate << ", patience " << k.patience;
    }
}

TEST_F(AutoplayBotTest, AvoidsAPlatformThatCrumblesBeforeTheHopWouldEnd) {
    Row(0, 0);
    auto& crumble = AddVanishingPlatform({1, 50}, VanishType::Crumbles);
    AddRowCameraAndControls({2, 50, -10});
    Character& c = SpawnCharacter({0, 50, 0});
    AutoplayBot& bot = AddBot(0, 1000);
    bot.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(bot.AssessNextColumn(c), AutoplayBot::Verdict::Safe);
    crumble.timeToVanish = 0.3f;  // shorter than a hop
    crumble.CharacterHasLanded();
    EXPECT_EQ(bot.AssessNextColumn(c), AutoplayBot::Verdict::Wait);
    crumble.timeToVanish = 2.0f;
    crumble.CharacterHasLanded();  // the countdown restarts
    EXPECT_EQ(bot.AssessNextColumn(c), AutoplayBot::Verdict::Safe);
}

// Every moving hazard of the home level, from its real template, in the gap
// between the first two columns of a row: the bot waits each one out and
// crosses untouched.
TEST_F(AutoplayBotTest, WaitsOutTheLevelsMovingHazardsAndCrossesUnhurt) {
    struct Case {
        const char* hazard;
        float below;  // its rest point under the row's surface
    };
    const Case cases[] = {{"SpikeBall", 0.45f}, {"FireJet", 0.75f}, {"Brick", 0.4f}, {"Saw", 0.5f}};
    for (const Case& k : cases) {
        StartApp();
        Row(0, 4);
        auto* assets = world().GetService<engine::Assets>();
        auto hazard = assets->LoadTemplate(std::string("Kits/Hazards/") + k.hazard);
        ASSERT_NE(hazard, nullptr) << k.hazard;
        assets->Instantiate(*hazard, engine::Vec3{0.5f, 50 - k.below, 0});
        AddRowCameraAndControls({2, 50, -10});
        Character& c = SpawnCharacter({0, 50, 0});
        // Once the hazard is under way, so the first look does not find it
        // resting by chance.
        Frames(37);
        AddBot(0, 1000);
        bool hurt = false;
        const int full = c.currentHealth();
        for (int i = 0; i < 900 && game::Round::Of(world())->stats.distance < 4 && !c.IsDead(); ++i) {
            Frames(1);
            hurt = hurt || c.currentHealth() < full || c.IsDead();
        }
        EXPECT_FALSE(hurt) << k.hazard;
        EXPECT_EQ(game::Round::Of(world())->stats.distance, 4) << k.hazard;
    }
}

// A careless bot walks into the hazard's loop sooner or later: the same
// rows with the bot always hopping at once hurt it at least once.
TEST_F(AutoplayBotTest, HoppingWithoutLookingRunsIntoTheMovingHazards) {
    int hurtRuns = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        StartApp(seed);
        Row(0, 1);
        auto* assets = world().GetService<engine::Assets>();
        auto hazard = assets->LoadTemplate("Kits/Hazards/SpikeBall");
        ASSERT_NE(hazard, nullptr);
        assets->Instantiate(*hazard, engine::Vec3{0.5f, 49.55f, 0});
        AddRowCameraAndControls({2, 50, -10});
        Character& c = SpawnCharacter({0, 50, 0});
        // Starts at a random moment of the ball's loop.
        Frames(10 + static_cast<int>(seed) * 23);
        AutoplayBot& bot = AddBot(1, 1000);
        bot.minReactionFrames = bot.maxReactionFrames = 0;
        const int full = c.currentHealth();
        FramesUntil([&] { return game::Round::Of(world())->stats.distance >= 1; }, 300);
        Frames(20);
        if (c.currentHealth() < full) ++hurtRuns;
    }
    EXPECT_GT(hurtRuns, 0);
}

}  // namespace
}  // namespace sessiontest
