// The round's figure on the real assets with a fresh save game: the starter
// costume, the starter weapon in hand and the starter body colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/anim/skeleton/Skin.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/character/CharacterSkin.h"
#include "game/progression/CharacterSave.h"

namespace skintest {
namespace {

// Builds the expected look from the skeleton's own skins and compares it entry by entry with what
// the figure put together at its start. It then checks what is really on show: the attachment in
// the weapon slot and the colour of the body materials.
TEST_F(SkinFixture, AFreshSaveDressesTheRoundsCatInTheStarterLookAndColour) {
    // Opened before the figure exists, because the messages checked below are logged while it
    // starts up.
    engine::LogCapture log;
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate("Characters/CatFigure");
    ASSERT_NE(templ, nullptr);
    engine::GameObject* object = assets->Instantiate(*templ);
    ASSERT_NE(object, nullptr);
    auto* skin = object->GetComponent<game::CharacterSkin>();
    auto* animation = object->GetComponent<engine::SkeletonAnimation>();
    auto* renderer = object->GetComponent<engine::SkeletonRenderer>();
    ASSERT_TRUE(skin && animation && renderer);
    ASSERT_TRUE(skin->isPlayer);
    // Lets the figure start, load the save and dress itself. Its skin and the log are read only
    // after this.
    Frames(2);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "No save file found, creating fresh character save"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "Character is attempting to add Melee_Stick to Skin system"));

    // What the figure must wear, in the order it goes on.
    std::vector<std::string> order = skin->mandatorySkins;
    // The replay below starts from this list and exempts "Base" by name from the check for
    // emptiness, so another mandatory skin would need a look at both places.
    ASSERT_EQ(order, std::vector<std::string>{"Base"});
    // The order counts: a later skin replaces an earlier attachment with the same slot and name,
    // so a shuffled list could give a different result. The weapon goes on last for the same
    // reason.
    for (const char* worn : {"Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"})
        order.push_back(worn);
    order.push_back("Weapons/Melee_Stick");

    const engine::SkeletonData& data = *animation->skeletonData();
    engine::Skin expected("expected");
    for (const std::string& name : order) {
        auto part = data.FindSkin(name);
        ASSERT_NE(part, nullptr) << "the player skeleton has no skin '" << name << "'";
        // An empty part would add nothing to either side, and the comparison would pass although
        // the item is invisible. Only the base skin is allowed to be empty.
        if (name != "Base") {
            EXPECT_FALSE(part->empty()) << name;
        }
        expected.AddSkin(*part);
    }
    ASSERT_NE(skin->currentSkin, nullptr);
    const auto wearing = skin->currentSkin->GetEntries();
    const auto wanted = expected.GetEntries();
    // Both lists are walked by one index below, so differing sizes must end the test first.
    ASSERT_EQ(wearing.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(wearing[i].slotIndex, wanted[i].slotIndex);
        EXPECT_EQ(wearing[i].name, wanted[i].name);
        EXPECT_EQ(wearing[i].attachment, wanted[i].attachment) << wanted[i].name;
    }
    // The weapon shows in its slot.
    const int weaponSlot = data.FindSlotIndex("weapon");
    // A missing slot gives a negative index, which must not reach the lookup below.
    ASSERT_GE(weaponSlot, 0);
    // The comparison above covers the assembled skin. This one asks the live skeleton, and so
    // proves that the skin was also applied to its slots.
    const auto* held = animation->skeleton()->GetSlotAttachment(weaponSlot);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->sprite, "Art/Weapons/Melee_Stick");

    // RGB 77, 239, 195 on every material whose name holds "Body".
    int bodies = 0;
    for (const auto& material : renderer->sharedMaterials()) {
        if (material->name().find("Body") == std::string::npos) continue;
        ++bodies;
        const engine::Color c = material->color();
        // Turns the float channels back into bytes before comparing, so tiny float errors do not
        // matter. Adding 0.5 rounds to the nearest: 77 / 255 * 255 may come out just under 77, and
        // a plain cast would then give 76.
        EXPECT_EQ(
            engine::Color::FromBytes(77, 239, 195),
            engine::Color::FromBytes(static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                                     static_cast<int>(c.b * 255 + 0.5f)))
            << material->name();
    }
    EXPECT_GT(bodies, 0);
}

}  // namespace
}  // namespace skintest

namespace skintest {
namespace {

// Changes weapons on one figure, so each pass also shows that the previous weapon is gone from the
// slot. The names are written out here, and a new weapon is covered only once it is added to the
// list.
TEST_F(SkinFixture, EveryShippedWeaponShowsInTheCatsHandWhenEquipped) {
    auto* assets = world().GetService<engine::Assets>();
    auto templ = assets->LoadTemplate("Characters/CatFigure");
    ASSERT_NE(templ, nullptr);
    engine::GameObject* object = assets->Instantiate(*templ);
    auto* skin = object->GetComponent<game::CharacterSkin>();
    auto* animation = object->GetComponent<engine::SkeletonAnimation>();
    Frames(2);
    game::CharacterSave* save = Save();
    ASSERT_NE(save, nullptr);
    const int weaponSlot = animation->skeletonData()->FindSlotIndex("weapon");
    ASSERT_GE(weaponSlot, 0);
    for (const char* weapon :
         {"Melee_Stick", "Projectile_RedRayGun", "Melee_Septar", "Melee_Trident", "Projectile_OrangeGun",
          "Projectile_WaterGun", "Melee_StarWand", "Projectile_PinkRayGun", "Projectile_DiscLauncher",
          "Melee_Axe", "Projectile_PieLauncher", "Melee_Pencil", "Melee_Sword", "Projectile_TumoSucker",
          "Projectile_PortalGun"}) {
        SCOPED_TRACE(weapon);
        // Fresh for each weapon, so errors and messages are counted for this one alone.
        engine::LogCapture log;
        save->equippedWeapon = weapon;
        // Rebuilds the look from the save, where the line above has just put the weapon's name.
        skin->GenerateSkin();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("Character is attempting to add ") +
                                                             weapon + " to Skin system"));
        const auto* held = animation->skeleton()->GetSlotAttachment(weaponSlot);
        // The sprite is named after the weapon, so Melee_Axe must show Art/Weapons/Melee_Axe. An
        // empty slot reads as "(nothing)", which fails this weapon with a clear message and lets
        // the others go on.
        EXPECT_EQ(held ? held->sprite : std::string("(nothing)"), std::string("Art/Weapons/") + weapon);
    }
}

}  // namespace
}  // namespace skintest
