// The autoplay bot on hand-built rows of platforms: it plays through the
// input path, waits for blinking platforms and unsafe columns, and errs.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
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
    FramesUntil([&] { return c.distance == 7; }, 900);
    EXPECT_EQ(c.distance, 7);
    EXPECT_GE(bot.hopsRequested(), 7);
    EXPECT_FALSE(c.isFalling);
    EXPECT_FLOAT_EQ(c.transform().position().x, 7.0f);
}

TEST_F(AutoplayBotTest, WithoutTheHopControlsItsTapsGoNowhere) {
    Row(0, 3);
    Character& c = SpawnCharacter({0, 50, 0});
    AutoplayBot& bot = AddBot(0);
    Frames(120);
    EXPECT_GT(bot.hopsRequested(), 0);
    EXPECT_EQ(c.distance, 0);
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
    for (int i = 0; i < 900 && c.distance < 4; ++i) {
        Frames(1);
        fell = fell || c.isFalling;
    }
    EXPECT_FALSE(fell);
    EXPECT_EQ(c.distance, 4);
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
            fell = fell || c.isFalling || c.isDead;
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

}  // namespace
}  // namespace sessiontest
