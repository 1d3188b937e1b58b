// Assembling a figure's look from named skins, as the costume system does:
// mandatory skins first, then worn skins in order, each added to one live
// skin; the later skin wins at the same slot and attachment name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/Skin.h"
#include "engine/core/Log.h"

namespace {

using engine::Skeleton;
using engine::Skin;

// Builds a new skin from the names in the order given. A name the data does not know is skipped,
// so one missing costume part does not lose the rest.
std::shared_ptr<Skin> Assemble(const engine::SkeletonData& data, const std::vector<std::string>& names) {
    auto live = std::make_shared<Skin>("Live Skin");
    for (const auto& name : names) {
        // AddSkin overwrites entries with the same slot and attachment name, which makes the order
        // of names decide the look.
        if (auto skin = data.FindSkin(name)) live->AddSkin(*skin);
    }
    return live;
}

// Asks the skeleton rather than the skin, so the answer takes in the slot's current attachment
// name and the fallback to the default skin. A slot showing nothing gives "(none)".
std::string ShownSprite(const Skeleton& skeleton, std::string_view slot) {
    const auto* attachment = skeleton.GetSlotAttachment(skeleton.data().FindSlotIndex(slot));
    return attachment ? attachment->sprite : std::string("(none)");
}

TEST(SkinAssembly, LaterSkinReplacesEarlierAtSameSlotAndNameAndKeepsTheRest) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    struct Case {
        std::vector<std::string> worn;
        const char* back;
        const char* eyes;
    };
    // Reversed pairs show that order decides: Species/A then Eyes/Round gives eyes_round, the
    // other way round gives eyes_a. With nothing worn the eyes show "(none)", because the default
    // skin has an entry for back only.
    const Case cases[] = {
        {{"Species/A"}, "Art/Test/torso_a", "Art/Test/eyes_a"},
        {{"Species/A", "Species/B"}, "Art/Test/torso_b", "Art/Test/eyes_a"},  // B has no eyes: A's stay
        {{"Species/B", "Species/A"}, "Art/Test/torso_a", "Art/Test/eyes_a"},
        {{"Species/A", "Eyes/Round"}, "Art/Test/torso_a", "Art/Test/eyes_round"},
        {{"Eyes/Round", "Species/A"}, "Art/Test/torso_a", "Art/Test/eyes_a"},
        {{"Species/A", "Missing/Skin", "Species/B"},
         "Art/Test/torso_b",
         "Art/Test/eyes_a"},                     // unknown skipped
        {{}, "Art/Test/torso_plain", "(none)"},  // nothing worn: the default skin shows
    };
    for (const auto& c : cases) {
        std::string label;
        for (const auto& n : c.worn) label += n + " ";
        SCOPED_TRACE(label);
        // A new skeleton for each row keeps one row's slots and skin out of the next.
        Skeleton skeleton(data);
        skeleton.SetSkin(Assemble(*data, c.worn));
        // Puts the setup names, "torso" and "eyes", back on the slots; the sprites are then found
        // under those names in the assembled skin.
        skeleton.SetSlotsToSetupPose();
        EXPECT_EQ(ShownSprite(skeleton, "back"), c.back);
        EXPECT_EQ(ShownSprite(skeleton, "eyes"), c.eyes);
    }
}

TEST(SkinAssembly, AddingCopiesEntriesWithoutChangingTheSourceSkins) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    // The three skins bring 2 + 2 + 1 = 5 entries. Eyes/Round replaces the eyes of Species/A and
    // Species/B replaces its torso, which leaves 3.
    auto live = Assemble(*data, {"Species/A", "Eyes/Round", "Species/B"});
    const int back = data->FindSlotIndex("back");
    const int eyes = data->FindSlotIndex("eyes");
    // (back, torso) from B; (eyes, eyes) and (eyes, eyes_closed) from Eyes/Round.
    ASSERT_EQ(live->entryCount(), 3u);
    EXPECT_EQ(live->GetAttachment(back, "torso")->sprite, "Art/Test/torso_b");
    EXPECT_EQ(live->GetAttachment(eyes, "eyes")->sprite, "Art/Test/eyes_round");
    EXPECT_EQ(live->GetAttachment(eyes, "eyes_closed")->sprite, "Art/Test/eyes_closed");
    // The authored skins are untouched and shared, not copied.
    EXPECT_EQ(data->FindSkin("Species/A")->GetAttachment(back, "torso")->sprite, "Art/Test/torso_a");
    // Both skins hand out the same attachment object, so a change made to it through one would
    // show in the other.
    EXPECT_EQ(live->GetAttachmentShared(back, "torso"),
              data->FindSkin("Species/B")->GetAttachmentShared(back, "torso"));
    // The torso from Species/B was added last, yet its entry comes first: replacing an entry does
    // not move it to the end.
    const auto entries = live->GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].slotIndex, back);
    EXPECT_EQ(entries[1].name, "eyes");
    EXPECT_EQ(entries[2].name, "eyes_closed");
}

TEST(SkinAssembly, ChangesToTheSkinInUseShowWithoutSettingItAgain) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    auto live = Assemble(*data, {"Species/A"});
    // The skeleton keeps using this same skin object, so the edits below reach it without another
    // SetSkin call.
    skeleton.SetSkin(live);
    EXPECT_EQ(ShownSprite(skeleton, "back"), "Art/Test/torso_a");
    // Regenerating the look in place (clear, refill) is seen at the next draw.
    live->Clear();
    // The slot still asks for "torso"; with the live skin empty, the default skin answers.
    EXPECT_EQ(ShownSprite(skeleton, "back"), "Art/Test/torso_plain");
    live->AddSkin(*data->FindSkin("Species/B"));
    EXPECT_EQ(ShownSprite(skeleton, "back"), "Art/Test/torso_b");
    // Removing the single entry has the same effect as clearing: the lookup falls back to the
    // default skin.
    live->RemoveAttachment(data->FindSlotIndex("back"), "torso");
    EXPECT_EQ(ShownSprite(skeleton, "back"), "Art/Test/torso_plain");
}

TEST(SkinAssembly, SetSkinByNameAndSlotAttachmentSwitches) {
    auto data = skeletontest::LoadFigure();
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Has to exist before the failing call so that the warning is captured.
    engine::LogCapture log;
    EXPECT_FALSE(skeleton.SetSkin("No/Such"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No/Such"));
    ASSERT_TRUE(skeleton.SetSkin("Eyes/Round"));
    EXPECT_EQ(ShownSprite(skeleton, "eyes"), "Art/Test/eyes_round");
    // Only Eyes/Round has "eyes_closed", so this switch relies on the skin set just above.
    EXPECT_TRUE(skeleton.SetAttachment("eyes", "eyes_closed"));
    EXPECT_EQ(ShownSprite(skeleton, "eyes"), "Art/Test/eyes_closed");
    // No name at all hides the slot and counts as success, unlike the unknown slot below, which
    // returns false.
    EXPECT_TRUE(skeleton.SetAttachment("eyes", std::nullopt));
    EXPECT_EQ(ShownSprite(skeleton, "eyes"), "(none)");
    EXPECT_FALSE(skeleton.SetAttachment("tail", "x"));
    skeleton.SetSlotsToSetupPose();
    // Resetting the slots undoes the hidden eyes but leaves the skin in place, so the round eyes
    // return. The hand stays empty because its setup names no attachment.
    EXPECT_EQ(ShownSprite(skeleton, "eyes"), "Art/Test/eyes_round");
    EXPECT_EQ(ShownSprite(skeleton, "hand"), "(none)");
}

}  // namespace
