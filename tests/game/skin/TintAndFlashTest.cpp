// The save game's colours on the shared body, hair and pupil materials, and
// the damage flash of player and other figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderService.h"
#include "game/character/CharacterSkin.h"
#include "game/progression/CharacterSave.h"

namespace skintest {
namespace {

using engine::Color;

// The player's Tint is the single call that applies colours here, so whatever the other figure
// shows must have come through the shared materials.
TEST_F(SkinFixture, TintColoursSharedMaterialsByNameWithBodyBeforeHair) {
    Figure player = MakeFigure({.isPlayer = true});
    Figure other = MakeFigure({.isPlayer = false, .position = {1, 0, 0}});
    // Lets both figures run their Start before Tint and the surface checks use them.
    Frames(1);
    game::CharacterSave* save = Save();
    ASSERT_NE(save, nullptr);
    // Three different colours, none of them white: a swapped pair or a material that was missed
    // shows up as a mismatch.
    save->skinColor = Color::FromBytes(200, 40, 40);
    save->hairColor = Color::FromBytes(250, 220, 30);
    save->eyeColor = Color::FromBytes(20, 60, 200);
    player.skin->Tint();

    auto& materials = world().GetService<engine::RenderService>()->materials();
    const struct {
        const char* material;
        Color expected;
    } cases[] = {
        {"Fig_Body", save->skinColor},   {"Fig_Hair", save->hairColor},
        {"Fig_Pupil", save->eyeColor},   {"Fig_BodyHair", save->skinColor},  // "Body" wins over "Hair"
        {"Fig_Outline", Color::White()},                                     // neither: left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        auto material = materials.Find(c.material);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->color(), c.expected);
    }
    // Shared, not copied: another figure drawing with the same materials
    // shows the player's colours too.
    const int body = other.animation->skeletonData()->FindMaterialIndex("Fig_Body");
    // The index is looked up in the other figure's own skeleton data, and its renderer resolves
    // the colour, so this checks what that figure would draw and not just the material's stored
    // value.
    EXPECT_EQ(other.renderer->ResolveSurface(body).color, save->skinColor);
}

// The same SetFlash call takes two routes. A player's flash goes into the skeleton's colour and
// leaves the surfaces unfilled; another figure's flash fills the surface at bodyIndex and leaves
// the skeleton white.
TEST_F(SkinFixture, PlayerFlashColoursTheSkeletonOthersFillTheirBodySlot) {
    const Color red = Color::FromBytes(255, 107, 107);
    for (const bool isPlayer : {true, false}) {
        SCOPED_TRACE(isPlayer ? "player" : "enemy");
        // bodyIndex is 3 so that it differs from the 0 used as "elsewhere"; with the default of 0
        // both checks would look at the same surface.
        Figure figure = MakeFigure({.isPlayer = isPlayer, .bodyIndex = 3});
        Frames(1);
        engine::Skeleton& skeleton = *figure.animation->skeleton();

        figure.skin->SetFlash(red, true);
        const engine::SurfaceValues body = figure.renderer->ResolveSurface(3);
        const engine::SurfaceValues elsewhere = figure.renderer->ResolveSurface(0);
        if (isPlayer) {
            EXPECT_EQ(skeleton.color, red);
            EXPECT_FLOAT_EQ(body.fillPhase, 0.0f);
            // The player's renderer must not carry a property block at all, not merely one with a
            // zero fill.
            EXPECT_FALSE(figure.renderer->HasPropertyBlock());
        } else {
            EXPECT_EQ(skeleton.color, Color::White());
            EXPECT_FLOAT_EQ(body.fillPhase, 1.0f);
            EXPECT_EQ(body.fillColor, red);
            EXPECT_FLOAT_EQ(elsewhere.fillPhase, 0.0f);  // only the body slot
            EXPECT_FLOAT_EQ(figure.skin->characterMat.GetFloat(figure.skin->fillAlpha), 1.0f);
        }

        // Red is passed again, but with false the colour must not matter: the skeleton ends white
        // and the fill at 0 for both kinds of figure.
        figure.skin->SetFlash(red, false);
        EXPECT_EQ(skeleton.color, Color::White());
        EXPECT_FLOAT_EQ(figure.renderer->ResolveSurface(3).fillPhase, 0.0f);
        // Puts this figure to sleep before the next pass builds another in the same world.
        figure.object->SetActive(false);
    }
}

}  // namespace
}  // namespace skintest

namespace skintest {
namespace {

// Saves one look, changes the held record without saving, then loads: the record, the figure and
// the shared material must all follow the saved look.
TEST_F(SkinFixture, ASavedLookComesBackAtTheNextLoadAndUnsavedChangesDoNot) {
    Figure player = MakeFigure({.isPlayer = true});
    Frames(1);
    game::CharacterSave* save = Save();
    ASSERT_NE(save, nullptr);
    save->skinColor = engine::Color::FromBytes(10, 20, 30);
    save->activeSkins = {"Species/B"};
    player.skin->SaveSkin();
    save->activeSkins = {"Species/A"};  // not saved: the next load drops it

    EXPECT_TRUE(player.skin->LoadSkin());
    // The record is fetched again after the load instead of trusting the pointer taken before it.
    save = Save();
    EXPECT_EQ(save->activeSkins, std::vector<std::string>{"Species/B"});
    // The mandatory "Base" skin fills the body slot too, with body_base, so this also shows the
    // active skin winning over it.
    EXPECT_EQ(Shown(player, "body"), "Art/Test/body_b");
    auto& materials = world().GetService<engine::RenderService>()->materials();
    EXPECT_EQ(materials.Find("Fig_Body")->color(), save->skinColor);
}

}  // namespace
}  // namespace skintest
