#pragma once
// One posable instance of a SkeletonData: bone poses, slot attachments and
// colours, the current skin and the skeleton colour. Poses are in the
// skeleton's own space (world units, y up); the figure's Transform places
// the whole skeleton in the scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton/Affine2D.h"
#include "engine/anim/skeleton/SkeletonData.h"
#include "engine/core/Math.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    int parentIndex = -1;
    // Local pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Skeleton-space pose, valid after Skeleton::UpdateWorldTransform.
    Affine2D world;

    void SetToSetupPose();
};

class Slot {
public:
    const SlotData& data() const { return *m_data; }
    int boneIndex() const { return m_data->boneIndex; }
    // "" when the slot shows nothing.
    const std::string& attachmentName() const { return m_attachmentName; }
    Color color;  // multiplies the attachment

private:
    friend class Skeleton;
    const SlotData* m_data = nullptr;
    std::string m_attachmentName;
    // Resolved through the skin; refreshed when the name or the skin changes.
    mutable const Attachment* m_attachment = nullptr;
    mutable bool m_dirty = true;
};

// Told whenever a skeleton's poseVersion() grows, and when the skeleton goes.
// A listener must not change the skeleton.
class SkeletonPoseListener {
public:
    virtual void OnSkeletonPoseChanged() = 0;
    virtual void OnSkeletonDestroyed() = 0;

protected:
    ~SkeletonPoseListener() = default;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    // A copy has the same pose and skin, and no listeners.
    Skeleton(const Skeleton& other);
    Skeleton& operator=(const Skeleton&) = delete;
    ~Skeleton();

    const SkeletonData& data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& dataShared() const { return m_data; }

    std::vector<Bone>& bones() { return m_bones; }
    const std::vector<Bone>& bones() const { return m_bones; }
    const std::vector<Slot>& slots() const { return m_slots; }
    Slot& slot(int index) { return m_slots[static_cast<size_t>(index)]; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // --- skins -------------------------------------------------------------
    // The skin attachments are looked up in first, then the data's default
    // skin. The skeleton keeps the skin alive; later changes to it show.
    void SetSkin(std::shared_ptr<const Skin> skin);
    // By name in the skeleton data; false (and a logged warning) when absent.
    bool SetSkin(std::string_view skinName);
    const Skin* skin() const { return m_skin.get(); }

    // Attachment at (slot, name) through the current skin, then the default
    // skin; null when neither has it.
    const Attachment* GetAttachment(int slotIndex, std::string_view attachmentName) const;
    // What a slot shows now, or null.
    const Attachment* GetSlotAttachment(int slotIndex) const;
    // Sets the name a slot shows; "" or none hides it. Names not in any skin
    // are kept (a later skin may provide them) and show nothing meanwhile.
    void SetSlotAttachment(int slotIndex, std::optional<std::string_view> attachmentName);
    // By slot name; false (and a logged warning) when the slot is unknown.
    bool SetAttachment(std::string_view slotName, std::optional<std::string_view> attachmentName);

    // --- poses -------------------------------------------------------------
    void SetBonesToSetupPose();
    // Setup attachment names and colours for every slot.
    void SetSlotsToSetupPose();
    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }
    // Recomputes every bone's skeleton-space pose from the local poses.
    void UpdateWorldTransform();

    // Multiplies the whole figure (the damage flash of player figures).
    Color color;

    // Grows whenever what the figure covers may have changed: bone world
    // poses recomputed, an attachment or the skin switched, the skin edited.
    // Renderers keep their bounds while it holds.
    std::uint64_t poseVersion() const {
        return m_poseVersion + (m_skin ? m_skin->revision() : 0);
    }
    // Listening changes nothing about the pose, so it works on const
    // skeletons. A listener added twice is told once.
    void AddPoseListener(SkeletonPoseListener& listener) const;
    void RemovePoseListener(SkeletonPoseListener& listener) const;

private:
    friend class Skin;
    void RefreshIfSkinChanged() const;
    void PoseChanged() const;
    void Wear(std::shared_ptr<const Skin> skin);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::shared_ptr<const Skin> m_skin;
    mutable std::uint64_t m_seenSkinRevision = 0;
    std::uint64_t m_poseVersion = 1;
    mutable std::vector<SkeletonPoseListener*> m_listeners;
};

}  // namespace engine
