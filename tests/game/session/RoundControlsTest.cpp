// The round's controls: X or a touch beginning on the left third attacks, Z
// or the middle third blocks, Space, Up or the right third hops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SessionFixture.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/character/Weapon.h"
#include "game/session/RoundControls.h"

namespace sessiontest {
namespace {

// One row of the table below: an act played on a scripted input source, and which of the three
// requests must follow from it. The requests are asked of an input object directly, with a screen
// 1280 wide; the later tests send the same kinds of press through the running game and look at the
// character.
struct ControlCase {
    const char* what;
    // Plays the input on the source before the single update; what names the row when a check
    // fails.
    std::function<void(engine::ScriptedInputSource&)> act;
    bool attacks;
    bool blocks;
    bool hops;
};

TEST(RoundControlsTest, KeysAndTheThirdOfTheScreenATouchBeginsOnChooseTheAction) {
    // On a width of 1280 the thirds end at about 426.7 and 853.3. So 426 is still left, 853 still
    // middle and 854 already right; these rows pin the borders to the pixel.
    const ControlCase cases[] = {
        {"X", [](auto& s) { s.PressKey(engine::KeyCode::X); }, true, false, false},
        {"Z", [](auto& s) { s.PressKey(engine::KeyCode::Z); }, false, true, false},
        {"Space", [](auto& s) { s.PressKey(engine::KeyCode::Space); }, false, false, true},
        {"Up", [](auto& s) { s.PressKey(engine::KeyCode::Up); }, false, false, true},
        {"tap left third",
         [](auto& s) {
             s.Tap({200, 300});
         },
         true, false, false},
        {"tap just left of a third",
         [](auto& s) {
             s.Tap({426, 300});
         },
         true, false, false},
        {"tap middle third",
         [](auto& s) {
             s.Tap({640, 300});
         },
         false, true, false},
        {"tap just left of two thirds",
         [](auto& s) {
             s.Tap({853, 300});
         },
         false, true, false},
        {"tap right third",
         [](auto& s) {
             s.Tap({854, 300});
         },
         false, false, true},
        {"tap far right",
         [](auto& s) {
             s.Tap({1270, 300});
         },
         false, false, true},
        {"no input", [](auto&) {}, false, false, false},
    };
    // Each row gets its own source and input, so a key or finger from one row cannot count in the
    // next.
    for (const auto& c : cases) {
        auto owned = std::make_unique<engine::ScriptedInputSource>();
        // The reference is taken before the move, since the input takes over ownership of the
        // source. It stays good for as long as that input lives.
        engine::ScriptedInputSource& script = *owned;
        engine::Input input(std::move(owned));
        c.act(script);
        input.Update(true);
        // The three requests are checked for each row, so an act that sets off a second action as
        // well fails too.
        EXPECT_EQ(game::RoundControls::AttackRequested(input, 1280), c.attacks) << c.what;
        EXPECT_EQ(game::RoundControls::BlockRequested(input, 1280), c.blocks) << c.what;
        EXPECT_EQ(game::RoundControls::HopRequested(input, 1280), c.hops) << c.what;
    }
}

TEST(RoundControlsTest, AHeldKeyOrFingerHopsOnlyInTheFrameItWentDown) {
    auto owned = std::make_unique<engine::ScriptedInputSource>();
    engine::ScriptedInputSource& script = *owned;
    engine::Input input(std::move(owned));
    script.KeyDown(engine::KeyCode::Space);
    // x 1100 lies past 853.3, in the right third, so the key and the finger both ask for a hop in
    // the same frame.
    script.Press(1, {1100, 200});
    input.Update(true);
    EXPECT_TRUE(game::RoundControls::HopRequested(input, 1280));
    input.Update(true);  // both still held
    EXPECT_FALSE(game::RoundControls::HopRequested(input, 1280));
}

class RoundControlsRoundTest : public SessionFixture {};

TEST_F(RoundControlsRoundTest, APressReachesTheCharacterThroughTheInputService) {
    // Two platforms one unit apart give the hop a place to land; the character starts half a unit
    // above the first.
    AddPlatform({0, 50});
    AddPlatform({1, 50});
    AddRowCameraAndControls({3, 50, -10});
    game::Character& character = SpawnCharacter({0, 50.5f, 0});
    Frames(3);
    ASSERT_FALSE(character.isHopping());

    input().PressKey(engine::KeyCode::Space);
    // The limits differ on purpose: a press must start the hop within 3 frames, while the landing
    // may take up to 60. The distance and the x position then both show exactly one step.
    FramesUntil([&] { return character.isHopping(); }, 3);
    EXPECT_TRUE(character.isHopping());
    FramesUntil([&] { return !character.isHopping(); }, 60);
    EXPECT_EQ(game::Round::Of(world())->stats.distance, 1);
    EXPECT_FLOAT_EQ(character.transform().position().x, 1.0f);
}

TEST_F(RoundControlsRoundTest, BlockAndAttackPressesReachTheCharactersShieldAndWeapon) {
    AddPlatform({0, 50});
    AddPlatform({1, 50});
    AddRowCameraAndControls({3, 50, -10});
    game::Character& character = SpawnCharacter({0, 50.5f, 0});
    Frames(60);  // past the weapon's first cooldown
    ASSERT_TRUE(character.equippedWeapon());
    ASSERT_FALSE(character.IsBlocking());

    // x 640 is the middle of a 1280 wide screen, so this tap is a block.
    input().Tap({640, 300});
    FramesUntil([&] { return character.IsBlocking(); }, 3);
    EXPECT_TRUE(character.IsBlocking());

    input().PressKey(engine::KeyCode::X);
    // A time above zero is taken as the sign of the weapon's first attack. The block is still up
    // when X is pressed, so the later check shows that attacking ends it.
    FramesUntil([&] { return character.equippedWeapon()->lastAttackTime > 0; }, 3);
    EXPECT_GT(character.equippedWeapon()->lastAttackTime, 0);
    EXPECT_FALSE(character.IsBlocking()) << "the attack ended the block";
    EXPECT_FALSE(character.isHopping());
}

}  // namespace
}  // namespace sessiontest
