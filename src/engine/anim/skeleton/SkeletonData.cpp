/*
 * Looks up the parts of a loaded skeleton by exact name, scanning each list from the front, so the
 * first of two equal names wins. Index lookups give -1 for an unknown name and the others null.
 */
#include "engine/anim/skeleton/SkeletonData.h"

namespace engine {

int SkeletonData::FindBoneIndex(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSlotIndex(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindMaterialIndex(std::string_view materialName) const {
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] == materialName) return static_cast<int>(i);
    }
    return -1;
}

const BoneData* SkeletonData::FindBone(std::string_view boneName) const {
    const int i = FindBoneIndex(boneName);
    // The pointer leads into the data's own vector and is good only while the data lives and that
    // vector is unchanged.
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

const SlotData* SkeletonData::FindSlot(std::string_view slotName) const {
    const int i = FindSlotIndex(slotName);
    return i < 0 ? nullptr : &slots[static_cast<size_t>(i)];
}

// Hands out shared ownership, so a skeleton can keep wearing the skin independently of the data.
std::shared_ptr<const Skin> SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& skin : skins) {
        if (skin->name() == skinName) return skin;
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& animation : animations) {
        if (animation.name == animationName) return &animation;
    }
    return nullptr;
}

}  // namespace engine
