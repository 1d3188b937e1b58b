// The beach level: its own kits in every stretch, built from beach platforms
// whose sandcastle blocks crumble with the beach's effect; its hazards
// against a character (what a touch costs, what a raised shield does, which
// break); and its gameplay tune, chosen when the level loads.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/SimRunner.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"
#include "game/level/LevelTestWorld.h"
#include "game/level/Obstacle.h"
#include "game/level/PlatformVanisher.h"
#include "services/FXTypes.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {

using leveltest::LevelTestWorld;

// Takes the path without its extension. Exceptions are turned off in the parser, so bad or missing
// JSON comes back as a discarded value; a file that cannot be opened is also reported with its
// path.
nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(testsupport::AssetDir() / (path + ".json"));
    EXPECT_TRUE(in) << path;
    return nlohmann::json::parse(in, nullptr, false);
}

// The key must be present, since reading a const JSON object with [] does not add a missing one.
// An entry that is not a string makes get throw.
std::vector<std::string> List(const nlohmann::json& kits, const char* name) {
    std::vector<std::string> out;
    for (const auto& k : kits[name]) out.push_back(k.get<std::string>());
    return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, so "Kits/Beach/A"
    // passes for "Kits/Beach/" and "Old/Kits/Beach/A" does not.
    return s.rfind(prefix, 0) == 0;
}

// Builds each listed kit for real and inspects the resulting objects, so a broken template or a
// platform with another level's art fails under the name of its stretch and kit.
TEST(BeachLevel, EveryStretchHasKitsOfItsOwnFromBeachPlatforms) {
    const nlohmann::json manager = ReadAsset("KitManagers/Beach")["components"][0];
    const struct {
        const char* list;
        std::size_t atLeast;  // kits without enemies
    } stretches[] = {{"startKits", 2}, {"levelKitsEasy", 6}, {"levelKitsMedium", 6},
                     {"levelKitsHard", 10}, {"timeWarpKits", 2}};
    // Shared by all the stretches, so a kit listed in two of them fails just like one listed twice
    // in the same list.
    std::set<std::string> seen;
    LevelTestWorld level;
    auto& assets = level.world.AddService<engine::Assets>(level.world, testsupport::AssetDir());
    for (const auto& s : stretches) {
        SCOPED_TRACE(s.list);
        std::size_t withoutEnemies = 0;
        for (const std::string& path : List(manager, s.list)) {
            SCOPED_TRACE(path);
            EXPECT_TRUE(StartsWith(path, "Kits/Beach/")) << "another level's kit in the beach's lists";
            EXPECT_TRUE(seen.insert(path).second) << "listed twice";
            auto kit = assets.LoadTemplate(path);
            ASSERT_NE(kit, nullptr);
            engine::GameObject* root = assets.Instantiate(*kit, engine::Vec3(0, 50, 0));
            ASSERT_NE(root, nullptr);
            // Kits with an "Enemies" child are still checked, but they do not count towards the
            // stretch's minimum.
            if (root->transform().Find("Enemies") == nullptr) ++withoutEnemies;
            for (const auto* sprite : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                const std::string& art = sprite->sprite.path;
                // Only sprites on objects tagged as platforms must use beach art; decoration and
                // other sprites are left unchecked.
                if (sprite->gameObject().CompareTag("Platform")) {
                    EXPECT_TRUE(StartsWith(art, "Art/Platforms/Beach/")) << art;
                }
            }
            for (const auto* v : root->GetComponentsInChildren<game::PlatformVanisher>(true)) {
                // Platforms that vanish in another way may use another effect.
                if (v->vanishType == game::VanishType::Crumbles) {
                    EXPECT_EQ(v->vanishingFX, services::FXTypes::BeachPlatformCrumble);
                }
            }
            // Removed before the next kit is built at the same spot, so the kits do not pile up on
            // each other.
            level.world.Destroy(*root);
        }
        EXPECT_GE(withoutEnemies, s.atLeast);
    }
    EXPECT_EQ(manager["normalBG"], "Backgrounds/Background_Beach");
    EXPECT_EQ(manager["milestoneCSV"], "CSVs/Milestones/Beach");
}

// A beach hazard over a character standing on a platform, touched at once
// (each rests at the spot it was placed for the first part of its loop).
struct HazardCase {
    // Completes the template path and also starts the generated test name, so it may hold only
    // characters that gtest accepts there.
    const char* name;
    bool shieldUp;
    // The character starts with 5 health, so 4 means the touch cost one point and 5 means it cost
    // nothing.
    int healthAfterTouch;
    // A hazard counts as gone when its object is inactive or its trigger is disabled; either one
    // is enough.
    bool hazardStillThere;
};

class BeachHazardTest : public ::testing::TestWithParam<HazardCase> {};

// Lets the character outlive its grace period, raises the shield if the case asks for it, and only
// then drops the hazard onto it. The order matters, because the hazard touches the character as
// soon as it exists.
TEST_P(BeachHazardTest, ATouchCostsWhatItsKindSays) {
    const HazardCase& k = GetParam();
    LevelTestWorld level;
    auto& assets = level.world.AddService<engine::Assets>(level.world, testsupport::AssetDir());
    const engine::Vec3 feet{0, 50, 0};
    level.Platform("Ground", feet);
    game::Character& c = level.Character(feet, 5);
    level.Frames(10);
    // Guards the setup: a touch inside the grace period would not show what the hazard normally
    // costs.
    ASSERT_GT(c.timeAlive(), game::Character::kGracePeriod);
    if (k.shieldUp) {
        game::Shield* shield = c.equippedShield();
        ASSERT_NE(shield, nullptr);
        c.TriggerBlock();
        // Stretched far beyond the length of the test, so the block cannot run out before the
        // touch is judged.
        shield->blockDuration = 1000;
        ASSERT_TRUE(c.IsBlocking());
    }
    auto hazard = assets.LoadTemplate(std::string("Kits/Beach/Hazards/") + k.name);
    ASSERT_NE(hazard, nullptr);
    // Half a unit above the feet, which places it over the character's body and not under it in
    // the platform.
    engine::GameObject* go = assets.Instantiate(*hazard, feet + engine::Vec3(0, 0.5f, 0));
    ASSERT_NE(go, nullptr);
    game::Obstacle* obstacle = go->GetComponent<game::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    level.Frames(3);
    // After three frames of contact a hazard that stays in place may still have cost only one
    // point.
    EXPECT_EQ(c.currentHealth(), k.healthAfterTouch);
    const engine::Collider2D* trigger = obstacle->collider.Get();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(go->activeSelf() && trigger->enabled(), k.hazardStillThere);
}

// Each hazard appears with and without the shield. The pairs tell apart those a shield stops from
// those that hurt through it, and those that survive a touch from the urchin, which is used up
// either way.
INSTANTIATE_TEST_SUITE_P(
    Hazards, BeachHazardTest,
    ::testing::Values(HazardCase{"BeachPincer", false, 4, true},      // pinches
                      HazardCase{"BeachPincer", true, 5, true},       // a shield stops the pinch
                      HazardCase{"BeachSpout", false, 4, true},       // scalds
                      HazardCase{"BeachSpout", true, 4, true},        // through a shield too
                      HazardCase{"BeachUrchin", false, 4, false},     // pricks and bursts
                      HazardCase{"BeachUrchin", true, 5, false},      // a shield bursts it for free
                      HazardCase{"BeachUrchinPool", false, 4, true},  // pricks
                      HazardCase{"BeachUrchinPool", true, 4, true}),  // through a shield too
    [](const ::testing::TestParamInfo<HazardCase>& info) {
        // Gives names such as BeachPincerShieldUp. The shield suffix keeps the two cases of one
        // hazard apart, as gtest requires unique names.
        return std::string(info.param.name) + (info.param.shieldUp ? "ShieldUp" : "NoShield");
    });

TEST(BeachLevel, TheGameplayLoopPlaysTheBeachTuneOnTheBeachAndTodaysTuneAtHome) {
    auto loaded = engine::audio::AudioCatalogue::Load(testsupport::AssetDir());
    ASSERT_TRUE(loaded.catalogue) << loaded.error;
    // Points into the catalogue held by loaded, which therefore has to live until the end of the
    // test.
    const engine::audio::AudioItemDef* loop = nullptr;
    for (const auto& item : loaded.catalogue->items)
        if (item.name == "MUS_Gameplay_Lp") loop = &item;
    ASSERT_NE(loop, nullptr);
    // The Home and Beach tunes need a variant each, so fewer than two cannot be right.
    ASSERT_GE(loop->variants.size(), 2u);
    EXPECT_EQ(loop->variants[0].key, "Home") << "the first variant is the one played before any level loads";

    // Loading the beach level keys the loop to it.
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        // Each level gets its own folder and game, so nothing carries over from the first pass.
        // Locals are destroyed in reverse order: the runner goes before the game it refers to, and
        // the game before its folder.
        testsupport::TempDataDir data("beach-music");
        auto game = testsupport::MakeHeadlessGame(data.path(), 3);
        ASSERT_TRUE(game->Init());
        app::SimOptions options;
        options.level = level;
            app::SimRunner runner(*game, options);
        std::string why;
        // Prepare loads the level chosen in the options, and that must already have set the
        // variant key checked below.
        ASSERT_EQ(runner.Prepare(why), app::SimRunner::Setup::Ok) << why;
        auto* audio = game->world().GetService<engine::audio::AudioSystem>();
        ASSERT_NE(audio, nullptr);
        const char* name = level == 0 ? "Home" : "Beach";
        EXPECT_EQ(audio->VariantKey(), name);
        engine::audio::AudioItem* item = audio->GetAudioItem("MUS_Gameplay_Lp");
        ASSERT_NE(item, nullptr);
        audio->Play("MUS_Gameplay_Lp");  // as the round's music cues do
        EXPECT_EQ(item->LastChosenVariant(), item->VariantForKey(name));
        // The index comes from the game's own catalogue and is looked up in the one loaded above;
        // they match because both are read from the same assets. Checking the key as well catches
        // a lookup that fell back to another level's tune.
        EXPECT_EQ(loop->variants[static_cast<std::size_t>(item->LastChosenVariant())].key, name);
        runner.Finish();
    }
}

}  // namespace
