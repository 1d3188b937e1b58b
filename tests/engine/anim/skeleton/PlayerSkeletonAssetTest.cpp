// The shipped player figure (assets/Skeletons/player.json): it loads, has the
// starter skins and the animations the character plays, every sprite exists,
// it stands on its root, and its looping animations close their loops.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/Skeleton.h"
#include "engine/anim/skeleton/SkeletonLibrary.h"
#include "support/TestSupport.h"

namespace {

std::shared_ptr<const engine::SkeletonData> LoadPlayer() {
    engine::SkeletonLibrary library(testsupport::AssetDir());
    return library.Get("Skeletons/player");
}

TEST(PlayerSkeleton, HasTheStarterSkinsAndEveryAnimationTheCharacterPlays) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    for (const char* bone : {"root", "hip", "body", "head", "ear_left", "ear_right", "tail", "arm_front",
                             "arm_back", "leg_front", "leg_back"}) {
        EXPECT_NE(data->FindBone(bone), nullptr) << bone;
    }
    for (const char* skin : {"Base", "Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"}) {
        EXPECT_TRUE(data->FindSkin(skin)) << skin;
    }
    for (const char* name : {"Idle", "Hop", "Land", "Fall", "Attack", "Block", "Hurt", "Death"}) {
        const auto* animation = data->FindAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_GT(animation->duration, 0.0f) << name;
        EXPECT_LE(animation->duration, 2.0f) << name;
    }
    // The fur, hair and pupils draw with the shared materials the colour
    // tints find by name.
    EXPECT_EQ(data->materials[0], "Player_Body");
    EXPECT_NE(data->FindMaterialIndex("Player_Hair"), -1);
    EXPECT_NE(data->FindMaterialIndex("Player_Pupil"), -1);
}

TEST(PlayerSkeleton, EverySpriteOfEverySkinExists) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    for (const auto& skin : data->GetSkins()) {
        for (const auto& entry : skin->GetEntries()) {
            const std::string& sprite = entry.attachment->sprite;
            const auto root = testsupport::AssetDir();
            EXPECT_TRUE(std::filesystem::exists(root / (sprite + ".svg")) ||
                        std::filesystem::exists(root / (sprite + ".png")))
                << skin->name() << ": " << sprite;
        }
    }
}

TEST(PlayerSkeleton, StandsOnItsRootWithTheWornPartsInPlace) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    engine::Skeleton skeleton(data);
    auto live = std::make_shared<engine::Skin>("Live Skin");
    for (const char* name : {"Base", "Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"})
        live->AddSkin(*data->FindSkin(name));
    skeleton.SetSkin(live);
    skeleton.SetSlotsToSetupPose();
    skeleton.UpdateWorldTransform();
    // Foot soles are 0.242 below the hips: the legs' pivots sit that high.
    for (const char* leg : {"leg_front", "leg_back"}) {
        EXPECT_NEAR(skeleton.FindBone(leg)->world.ty, 0.242f, 1e-3f) << leg;
    }
    EXPECT_NEAR(skeleton.FindBone("head")->world.ty, 0.766f, 1e-3f);
    EXPECT_NEAR(skeleton.FindBone("ear_right")->world.ty, 1.0f, 1e-3f);
    for (const char* slot : {"tail", "body", "head", "eyes", "pupil", "eyes_shine", "mouth", "arm_front",
                             "clothes", "sleeve_front"}) {
        EXPECT_NE(skeleton.GetSlotAttachment(data->FindSlotIndex(slot)), nullptr) << slot;
    }
    // Costume slots stay empty until a later skin fills them.
    EXPECT_EQ(skeleton.GetSlotAttachment(data->FindSlotIndex("hair")), nullptr);
}

TEST(PlayerSkeleton, LoopingAnimationsEndWhereTheyBegin) {
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    for (const char* name : {"Idle", "Fall", "Run"}) {
        SCOPED_TRACE(name);
        const auto* animation = data->FindAnimation(name);
        ASSERT_NE(animation, nullptr);
        engine::Skeleton start(data), end(data);
        animation->Apply(start, 0, false);
        animation->Apply(end, animation->duration, false);
        for (size_t i = 0; i < start.bones().size(); ++i) {
            const auto& a = start.bones()[i];
            const auto& b = end.bones()[i];
            EXPECT_NEAR(a.x, b.x, 1e-4f) << a.data->name;
            EXPECT_NEAR(a.y, b.y, 1e-4f) << a.data->name;
            EXPECT_NEAR(a.rotation, b.rotation, 1e-3f) << a.data->name;
            EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4f) << a.data->name;
            EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4f) << a.data->name;
        }
    }
}

TEST(PlayerSkeleton, JoinsStayWithinTheArtsTuckInLimits) {
    // The parts tuck under each other for about ±20 degrees of turn; more
    // opens gaps at the joints. The whole-figure turn of Death is on the root.
    auto data = LoadPlayer();
    ASSERT_TRUE(data);
    for (const auto& animation : data->animations) {
        for (const auto& timeline : animation.boneTimelines) {
            if (timeline.kind != engine::BoneTimeline::Kind::Rotate) continue;
            if (data->bones[static_cast<size_t>(timeline.boneIndex)].name == "root") continue;
            for (const auto& key : timeline.floatKeys) {
                EXPECT_LE(std::fabs(key.value), 20.0f)
                    << animation.name << " " << data->bones[static_cast<size_t>(timeline.boneIndex)].name;
            }
        }
    }
}

}  // namespace

// Reading the shipped skeletons ahead of play: each file once, the same data
// a figure asks for afterwards, and a second pass reads nothing.
TEST(SkeletonLibraryFolder, ReadsEveryShippedSkeletonOnceAhead) {
    engine::SkeletonLibrary library(testsupport::AssetDir());
    auto first = library.Get("Skeletons/player");
    const int read = library.LoadFolder("Skeletons");
    EXPECT_GE(read, 5) << "the enemies' skeletons";
    EXPECT_EQ(library.LoadFolder("Skeletons"), 0);
    EXPECT_EQ(library.Get("Skeletons/player"), first);
    EXPECT_TRUE(library.Get("Skeletons/snake"));
    EXPECT_EQ(library.LoadFolder("NoSuchFolder"), 0);
}
