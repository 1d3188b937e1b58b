// How a figure's look is assembled: mandatory skins first, then the worn
// skins in list order, then the equipped weapon's skin, each replacing an
// earlier attachment at the same slot and attachment name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "engine/anim/skeleton/Skin.h"
#include "engine/core/Log.h"
#include "game/progression/GameTables.h"
#include "game/character/CharacterSkin.h"
#include "game/progression/CostumeDataStats.h"
#include "game/progression/WeaponDataStats.h"
#include "game/progression/CharacterSave.h"
#include "game/session/GameLogic.h"

namespace skintest {
namespace {

using Skins = std::vector<std::string>;

TEST_F(SkinFixture, PlayerFigureWearsMandatoryThenWornSkinsInOrderThenTheWeapon) {
    Figure figure = MakeFigure({.isPlayer = true});
    Frames(1);  // Start: the save game is loaded (a fresh one) and worn
    game::CharacterSave* save = Save();
    ASSERT_NE(save, nullptr);

    struct Case {
        Skins worn;
        std::string weapon;
        const char* body;
        const char* eyes;
        const char* hand;
    };
    const Case cases[] = {
        {{}, "Melee_Stick", "Art/Test/body_base", "(none)", "Art/Test/stick"},
        {{"Species/A"}, "Melee_Stick", "Art/Test/body_a", "(none)", "Art/Test/stick"},
        {{"Species/A", "Species/B"}, "Melee_Stick", "Art/Test/body_b", "(none)", "Art/Test/stick"},
        {{"Species/B", "Species/A"}, "Melee_Stick", "Art/Test/body_a", "(none)", "Art/Test/stick"},
        // Worn gloves fill the hand, but the weapon goes on last.
        {{"Gloves/Big", "Eyes/Round"},
         "Melee_Stick",
         "Art/Test/body_base",
         "Art/Test/eyes_round",
         "Art/Test/stick"},
        // No weapon skin (unknown template, a path trying to leave the
        // assets): the gloves stay.
        {{"Gloves/Big"}, "NoSuchWeapon", "Art/Test/body_base", "(none)", "Art/Test/glove"},
        {{"Gloves/Big"}, "../../Scenes/Game", "Art/Test/body_base", "(none)", "Art/Test/glove"},
        // Names the skeleton lacks (an unknown costume in a save) show nothing.
        {{"Hair/Unknown", "Species/A", "Eyes/Round"},
         "Melee_Stick",
         "Art/Test/body_a",
         "Art/Test/eyes_round",
         "Art/Test/stick"},
    };
    for (const Case& c : cases) {
        std::string label = c.weapon + ":";
        for (const auto& n : c.worn) label += " " + n;
        SCOPED_TRACE(label);
        save->activeSkins = c.worn;
        save->equippedWeapon = c.weapon;
        figure.skin->GenerateSkin();
        EXPECT_EQ(Shown(figure, "body"), c.body);
        EXPECT_EQ(Shown(figure, "eyes"), c.eyes);
        EXPECT_EQ(Shown(figure, "hand"), c.hand);
        ASSERT_NE(figure.skin->currentSkin, nullptr);
        EXPECT_EQ(figure.skin->currentSkin->name(), "Live Skin");
    }
}

TEST_F(SkinFixture, PlayerFigureWearsTheLiveSaveGamesOwnList) {
    Figure figure = MakeFigure({.isPlayer = true});
    Frames(1);
    game::CharacterSave* save = Save();
    ASSERT_NE(save, nullptr);
    // The list is the save game's, not a copy: the costume screen changes
    // the save and regenerates.
    EXPECT_EQ(&figure.skin->activeSkins(), &save->activeSkins);
    save->activeSkins.push_back("Species/B");
    figure.skin->GenerateSkin();
    EXPECT_EQ(Shown(figure, "body"), "Art/Test/body_b");
}

TEST_F(SkinFixture, OtherFiguresWearOnlyTheirOwnListAndIgnoreTheSaveGame) {
    Figure enemy = MakeFigure({.isPlayer = false, .mandatorySkins = {"Base", "Species/A"}});
    Frames(1);
    Save()->activeSkins = {"Species/B"};  // not saved: a load would drop it
    engine::LogCapture log;
    EXPECT_FALSE(enemy.skin->LoadSkin());
    EXPECT_EQ(Save()->activeSkins, Skins{"Species/B"}) << "nothing loaded";
    enemy.skin->activeSkins() = {"Gloves/Big"};
    enemy.skin->GenerateSkin();
    EXPECT_EQ(Shown(enemy, "body"), "Art/Test/body_a");
    EXPECT_EQ(Shown(enemy, "hand"), "Art/Test/glove");  // no weapon for non-player figures
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "to Skin system"));
}

TEST(AddSkinEntries, CopiesEveryEntryReplacingSameKeysAndReportsMissingSources) {
    auto shared = std::make_shared<engine::Attachment>();
    shared->sprite = "Art/Test/a";
    auto other = std::make_shared<engine::Attachment>();
    other->sprite = "Art/Test/b";
    engine::Skin source("Source");
    source.SetAttachment(0, "body", shared);
    source.SetAttachment(2, "hand", shared);
    engine::Skin destination("Live Skin");
    destination.SetAttachment(0, "body", other);
    destination.SetAttachment(1, "eyes", other);

    game::CharacterSkin::AddSkinEntries(&source, &destination);
    EXPECT_EQ(destination.entryCount(), 3u);
    EXPECT_EQ(destination.GetAttachment(0, "body"), shared.get());
    EXPECT_EQ(destination.GetAttachment(1, "eyes"), other.get());
    EXPECT_EQ(destination.GetAttachment(2, "hand"), shared.get());

    engine::LogCapture log;
    game::CharacterSkin::AddSkinEntries(nullptr, &destination);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Source was null"));
    game::CharacterSkin::AddSkinEntries(&source, nullptr);  // logged, no crash
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Attachments were null"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(destination.entryCount(), 3u);
}

}  // namespace
}  // namespace skintest

namespace skintest {
namespace {

TEST_F(SkinFixture, TheUnlockAllSwitchesUnlockEveryCostumeAndWeaponWhenAFigureStarts) {
    engine::GameObject& session = world().CreateGameObject("GameLogic");
    session.SetActive(false);
    session.AddComponent<game::GameLogic>();
    session.SetActive(true);  // reads the costume and weapon tables
    world().GetService<game::GameTables>()->unlockAllCostumes = true;
    world().GetService<game::GameTables>()->unlockAllWeapons = true;
    ASSERT_FALSE(world().GetService<game::GameTables>()->costumes.stats.empty());
    ASSERT_FALSE(world().GetService<game::GameTables>()->weapons.stats.empty());

    MakeFigure({.isPlayer = true});
    Frames(1);
    const game::CharacterSave* save = Save();
    ASSERT_NE(save, nullptr);
    for (const auto& costume : world().GetService<game::GameTables>()->costumes.stats)
        EXPECT_TRUE(save->HasCostume(costume.name)) << costume.name;
    for (const auto& weapon : world().GetService<game::GameTables>()->weapons.stats)
        EXPECT_TRUE(save->HasWeapon(weapon.templateName)) << weapon.templateName;
    EXPECT_EQ(save->costumeNotifications.size(), world().GetService<game::GameTables>()->costumes.stats.size());
}

}  // namespace
}  // namespace skintest
