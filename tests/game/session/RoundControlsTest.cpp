// The round's hop controls: Space, Up, or a touch beginning on the right half.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SessionFixture.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/character/Character.h"
#include "game/session/RoundControls.h"

namespace sessiontest {
namespace {

struct ControlCase {
    const char* what;
    std::function<void(engine::ScriptedInputSource&)> act;
    bool hops;
};

TEST(RoundControlsTest, HopsOnSpaceUpAndTouchesOfTheRightHalfOnly) {
    const ControlCase cases[] = {
        {"Space", [](auto& s) { s.PressKey(engine::KeyCode::Space); }, true},
        {"Up", [](auto& s) { s.PressKey(engine::KeyCode::Up); }, true},
        {"X (attack) does not hop", [](auto& s) { s.PressKey(engine::KeyCode::X); }, false},
        {"tap right half",
         [](auto& s) {
             s.Tap({1000, 300});
         },
         true},
        {"tap just right of the middle",
         [](auto& s) {
             s.Tap({640, 300});
         },
         true},
        {"tap left half",
         [](auto& s) {
             s.Tap({200, 300});
         },
         false},
        {"no input", [](auto&) {}, false},
    };
    for (const auto& c : cases) {
        auto owned = std::make_unique<engine::ScriptedInputSource>();
        engine::ScriptedInputSource& script = *owned;
        engine::Input input(std::move(owned));
        c.act(script);
        input.Update(true);
        EXPECT_EQ(game::RoundControls::HopRequested(input, 1280), c.hops) << c.what;
    }
}

TEST(RoundControlsTest, AHeldKeyOrFingerHopsOnlyInTheFrameItWentDown) {
    auto owned = std::make_unique<engine::ScriptedInputSource>();
    engine::ScriptedInputSource& script = *owned;
    engine::Input input(std::move(owned));
    script.KeyDown(engine::KeyCode::Space);
    script.Press(1, {1100, 200});
    input.Update(true);
    EXPECT_TRUE(game::RoundControls::HopRequested(input, 1280));
    input.Update(true);  // both still held
    EXPECT_FALSE(game::RoundControls::HopRequested(input, 1280));
}

class RoundControlsRoundTest : public SessionFixture {};

TEST_F(RoundControlsRoundTest, APressReachesTheCharacterThroughTheInputService) {
    AddPlatform({0, 50});
    AddPlatform({1, 50});
    AddRowCameraAndControls({3, 50, -10});
    game::Character& character = SpawnCharacter({0, 50.5f, 0});
    Frames(3);
    ASSERT_FALSE(character.isHopping);

    input().PressKey(engine::KeyCode::Space);
    FramesUntil([&] { return character.isHopping; }, 3);
    EXPECT_TRUE(character.isHopping);
    FramesUntil([&] { return !character.isHopping; }, 60);
    EXPECT_EQ(character.distance, 1);
    EXPECT_FLOAT_EQ(character.transform().position().x, 1.0f);
}

}  // namespace
}  // namespace sessiontest
