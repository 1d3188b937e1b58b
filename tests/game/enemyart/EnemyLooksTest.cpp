// The enemies' figures and their places in the home kits, read from the
// shipped files: a figure whose template names an animation its skeleton
// lacks, whose flash lands on a material that is not its body, or whose parts
// point at missing art plays or draws nothing and logs nothing at load; an
// enemy placed off its platform floats or sinks. The asset check does not
// look this deep, so these do.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/skeleton/Animation.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/anim/skeleton/SkeletonJson.h"
#include "engine/anim/skeleton/Skin.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// With exceptions turned off in the parser, a missing or malformed file gives a discarded value
// instead of throwing. The caller has to test is_discarded() where it wants a clear failure; a
// later FindComponent on such a value just finds nothing.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// Looks at the object's own components and not at its children, and returns the first match or
// null. The result points into `object`, so the json it was given must outlive it; passing a
// temporary would leave the pointer dangling.
const json* FindComponent(const json& object, std::string_view type) {
    if (auto it = object.find("components"); it != object.end())
        for (const json& c : *it)
            if (c.value("type", "") == type) return &c;
    return nullptr;
}

struct EnemyTemplate {
    std::string name;
    json root;
};

// Reads the .json files directly inside Enemies, in whatever order the file system lists them.
// EnemyHeart is left out because it is an icon with an Animator, not a figure with a skeleton; its
// own test covers it. A file that fails to parse is still listed, with a discarded root.
std::vector<EnemyTemplate> EnemyTemplates() {
    std::vector<EnemyTemplate> out;
    for (const auto& entry : fs::directory_iterator(testsupport::AssetDir() / "Enemies")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem == "EnemyHeart") continue;
        out.push_back({stem, ReadJson(entry.path())});
    }
    return out;
}

// `resource` is a path under the asset folder without its extension, the form templates use in
// skeletonDataAsset. A load error is recorded without ending the test, so callers must still
// assert that the data is not null before using it.
std::shared_ptr<const engine::SkeletonData> LoadSkeleton(const std::string& resource) {
    const auto result =
        engine::SkeletonJson::ReadFile(testsupport::AssetDir() / (resource + ".json"), resource);
    EXPECT_TRUE(result.error.empty()) << result.error;
    return result.data;
}

TEST(EnemyLooks, EachFigureHasTheAnimationsItsSkinPlaysAndFlashesItsBody) {
    const std::vector<EnemyTemplate> templates = EnemyTemplates();
    ASSERT_FALSE(templates.empty());
    for (const EnemyTemplate& t : templates) {
        SCOPED_TRACE(t.name);
        ASSERT_FALSE(t.root.is_discarded());
        const json* skin = FindComponent(t.root, "CharacterSkin");
        const json* animation = FindComponent(t.root, "SkeletonAnimation");
        ASSERT_NE(skin, nullptr);
        ASSERT_NE(animation, nullptr);
        EXPECT_NE(FindComponent(t.root, "SkeletonRenderer"), nullptr);
        // A template that leaves isPlayer out passes, since the default is false; what fails is an
        // enemy marked as the player.
        EXPECT_FALSE(skin->value("isPlayer", false));
        auto data = LoadSkeleton(animation->value("skeletonDataAsset", ""));
        ASSERT_NE(data, nullptr);

        for (const char* field : {"idleAnimation", "attackAnimation", "jumpAnimation", "deathAnimation",
                                  "takeHitAnimation", "blockAnimation", "runAnimation"}) {
            // A field missing from the template is looked up as an empty name rather than skipped,
            // so an omission is tested like a misspelt animation.
            const std::string name = skin->value(field, "");
            EXPECT_NE(data->FindAnimation(name), nullptr) << field << " '" << name << "'";
        }
        EXPECT_NE(data->FindAnimation(animation->value("animationName", "")), nullptr);
        EXPECT_NE(data->FindSkin(animation->value("initialSkinName", "")), nullptr);
        for (const json& name : skin->value("mandatorySkins", json::array()))
            EXPECT_NE(data->FindSkin(name.get<std::string>()), nullptr) << name;

        // The flash tints one material slot: it must be the one every part uses.
        const int bodyIndex = skin->value("bodyIndex", -1);
        // The default of -1 makes a template without bodyIndex stop here. Both bounds are
        // asserted, not just expected, because the next check indexes materials with this value.
        ASSERT_GE(bodyIndex, 0);
        ASSERT_LT(bodyIndex, static_cast<int>(data->materials.size()));
        EXPECT_NE(data->materials[static_cast<size_t>(bodyIndex)].find("Body"), std::string::npos);
        // This goes through each skin of the skeleton, not just the one the template starts with.
        // With bodyIndex 0, for example, one attachment on material 1 fails, because the flash
        // would leave that part untinted.
        for (const auto& s : data->skins)
            for (const engine::Skin::Entry& e : s->GetEntries())
                EXPECT_EQ(e.attachment->materialIndex, bodyIndex) << s->name() << " " << e.name;
    }
}

TEST(EnemyLooks, EveryPartShownBySetupOrAnimationHasItsArt) {
    std::map<std::string, std::string> skeletons;  // resource -> first template using it
    // Templates may share a skeleton. The map keeps one entry per resource, so its art is checked
    // once however many enemies use it. The strings are copied into the map, which matters because
    // the templates are gone when the loop ends.
    for (const EnemyTemplate& t : EnemyTemplates())
        if (const json* a = FindComponent(t.root, "SkeletonAnimation"))
            skeletons.emplace(a->value("skeletonDataAsset", ""), t.name);
    ASSERT_FALSE(skeletons.empty());
    for (const auto& [resource, user] : skeletons) {
        SCOPED_TRACE(resource);
        auto data = LoadSkeleton(resource);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->defaultSkin, nullptr);
        const engine::Skin& skin = *data->defaultSkin;
        // An attachment names its art without an extension, so a sprite "Art/X" needs the file
        // Art/X.svg in the asset folder.
        for (const engine::Skin::Entry& e : skin.GetEntries())
            EXPECT_TRUE(fs::exists(testsupport::AssetDir() / (e.attachment->sprite + ".svg")))
                << e.attachment->sprite;
        // Attachments are looked up by slot index together with name, so a part that exists under
        // another slot does not count. A slot with an empty setup name starts with nothing shown
        // and needs no art.
        for (size_t i = 0; i < data->slots.size(); ++i) {
            const std::string& setup = data->slots[i].attachmentName;
            if (!setup.empty()) {
                EXPECT_NE(skin.GetAttachment(static_cast<int>(i), setup), nullptr)
                    << "slot " << data->slots[i].name << " shows '" << setup << "'";
            }
        }
        // A key that shows a part the skin lacks would blank the slot instead.
        for (const engine::Animation& animation : data->animations)
            for (const auto& timeline : animation.attachmentTimelines)
                for (const auto& key : timeline.keys) {
                    // The name in a key is optional. A key without one shows no part, so there is
                    // nothing to look up.
                    if (key.name) {
                        EXPECT_NE(skin.GetAttachment(timeline.slotIndex, *key.name), nullptr)
                            << animation.name << " shows '" << *key.name << "'";
                    }
                }
    }
}

TEST(EnemyLooks, TheHeartIconTurnsOffAndOnByTrigger) {
    const json heart = ReadJson(testsupport::AssetDir() / "Enemies" / "EnemyHeart.json");
    ASSERT_FALSE(heart.is_discarded());
    const json* animator = FindComponent(heart, "Animator");
    ASSERT_NE(animator, nullptr);
    // The controller path comes from the icon's own Animator, so this tests the file the icon
    // really uses and follows it if the template is pointed elsewhere.
    const std::string controller = animator->value("controller", "");
    std::vector<std::string> errors;
    auto machine = engine::AnimatorControllerLoader::FromFile(
        testsupport::AssetDir() / (controller + ".json"), &errors, controller);
    ASSERT_NE(machine, nullptr) << (errors.empty() ? "" : errors.front());
    for (const char* trigger : {"Off", "On"}) {
        const int index = machine->FindParameter(trigger);
        // This must stop the test: a negative index cast to size_t would read far outside the
        // parameter list.
        ASSERT_GE(index, 0) << trigger;
        EXPECT_EQ(machine->parameters[static_cast<size_t>(index)].type,
                  engine::AnimatorParameterType::Trigger);
    }
}

// Enemies that stand (all but flyers) must stand on their column's platform
// top, and every enemy kit must be drawn by the home level.
TEST(EnemyKits, GroundEnemiesStandOnTheirColumnAndEveryKitIsListed) {
    const fs::path kits = testsupport::AssetDir() / "Kits" / "Home";
    const json manager = ReadJson(testsupport::AssetDir() / "KitManagers" / "Home.json");
    const json* kitManager = FindComponent(manager, "KitManager");
    ASSERT_NE(kitManager, nullptr);
    // The three difficulty lists are merged, because it does not matter here in which one an enemy
    // kit appears, as long as it appears in one.
    std::vector<std::string> listed;
    for (const char* list : {"levelKitsEasy", "levelKitsMedium", "levelKitsHard"})
        for (const json& k : kitManager->value(list, json::array())) listed.push_back(k.get<std::string>());

    // Counts the kits that were really examined. Without the check at the end, renaming the files
    // away from the "Enemy_" prefix would let the test pass having looked at nothing.
    int enemyKits = 0;
    for (const auto& entry : fs::directory_iterator(kits)) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("Enemy_", 0) != 0) continue;
        SCOPED_TRACE(stem);
        ++enemyKits;
        EXPECT_NE(std::find(listed.begin(), listed.end(), "Kits/Home/" + stem), listed.end());
        const json kit = ReadJson(entry.path());
        ASSERT_FALSE(kit.is_discarded());
        // Keys are rounded so that x values such as 2.9999 and 3.0 both mean column 3. If two
        // platforms share a column, the one read last sets the top.
        std::map<long, float> tops;  // column -> platform top
        std::vector<const json*> enemies;
        // References into the kit itself: `value` would hand back copies.
        for (const json& group : kit.at("children")) {
            if (!group.contains("children")) continue;
            for (const json& child : group.at("children")) {
                const std::string tmpl = child.value("template", "");
                if (tmpl.rfind("Kits/Platforms/", 0) == 0) {
                    const json& pos = child.at("transform").at("position");
                    tops[std::lround(pos.at(0).get<double>())] = pos.at(1).get<float>();
                } else if (tmpl.rfind("Enemies/", 0) == 0) {
                    enemies.push_back(&child);
                }
            }
        }
        EXPECT_FALSE(enemies.empty());
        // Enemies are checked after the whole kit has been read, so a kit may list its enemies
        // before the platforms they stand on.
        for (const json* e : enemies) {
            const std::string tmpl = e->at("template").get<std::string>();
            const json enemy = ReadJson(testsupport::AssetDir() / (tmpl + ".json"));
            if (FindComponent(enemy, "FlyingEnemy") != nullptr) continue;
            const json& pos = e->at("transform").at("position");
            const double x = pos.at(0).get<double>();
            const float y = pos.at(1).get<float>();
            const long column = std::lround(x);
            // Rounding alone would hide a misplaced enemy: at x = 2.4 it would be matched to
            // column 2 and could pass the height check. This requires x to be a whole column.
            EXPECT_FLOAT_EQ(static_cast<float>(x), static_cast<float>(column)) << e->value("name", "");
            // Asserted before the lookup below, because operator[] on a missing column would
            // insert a top of 0 and compare against that.
            ASSERT_TRUE(tops.count(column)) << e->value("name", "");
            EXPECT_FLOAT_EQ(y, tops[column]) << e->value("name", "");
        }
    }
    EXPECT_GT(enemyKits, 0);
}

}  // namespace
