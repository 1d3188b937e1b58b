#pragma once
// The shared, immutable description of a skeletal figure: bones with their
// hierarchy and setup pose, slots in draw order, named skins and animations.
// Many Skeleton instances share one SkeletonData (loaded by SkeletonJson).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton/Animation.h"
#include "engine/anim/skeleton/Skin.h"
#include "engine/core/Math.h"

namespace engine {

struct BoneData {
    std::string name;
    int parentIndex = -1;  // always lower than the bone's own index
    // Setup pose relative to the parent: world units, degrees.
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int boneIndex = 0;
    std::string attachmentName;  // setup attachment, "" = none
    Color color;                 // setup colour, multiplies the attachment
};

class SkeletonData {
public:
    // Name of the skin consulted when the current skin has no entry.
    static constexpr std::string_view kDefaultSkinName = "default";

    std::string name;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // draw order, back to front
    // Every skin in authored order, the default skin included.
    std::vector<std::shared_ptr<const Skin>> skins;
    std::shared_ptr<const Skin> defaultSkin;  // may be null
    std::vector<Animation> animations;
    // Every material name the attachments use: the figure renderer's material
    // slots, in this order (the file's "materials" list first, then names in
    // order of first use).
    std::vector<std::string> materials;

    int FindBoneIndex(std::string_view boneName) const;
    int FindSlotIndex(std::string_view slotName) const;
    const BoneData* FindBone(std::string_view boneName) const;
    const SlotData* FindSlot(std::string_view slotName) const;
    std::shared_ptr<const Skin> FindSkin(std::string_view skinName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
    const std::vector<std::shared_ptr<const Skin>>& GetSkins() const { return skins; }
    int FindMaterialIndex(std::string_view materialName) const;
};

}  // namespace engine
