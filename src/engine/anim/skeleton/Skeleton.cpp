/*
 * Holds a figure's live pose: local bone values, the attachment name each slot shows, and a
 * version number that grows when the picture's extent may have changed. Callers write local poses
 * and slot names, then UpdateWorldTransform turns the local poses into skeleton-space ones. A
 * slot's attachment is looked up through the skins only when GetSlotAttachment asks, and stays
 * cached until the name or the skin changes. Wear links skeleton and skin in both directions, so
 * each switch of skin has to go through it.
 */
#include "engine/anim/skeleton/Skeleton.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    // Null data becomes an empty SkeletonData, so m_data is never null and the other methods use
    // it unchecked.
    if (!m_data) m_data = std::make_shared<SkeletonData>();
    m_bones.resize(m_data->bones.size());
    for (size_t i = 0; i < m_bones.size(); ++i) {
        // Points into the data's own vector, which stays alive because this skeleton shares
        // ownership of m_data.
        m_bones[i].data = &m_data->bones[i];
        m_bones[i].parentIndex = m_data->bones[i].parentIndex;
    }
    m_slots.resize(m_data->slots.size());
    for (size_t i = 0; i < m_slots.size(); ++i) m_slots[i].m_data = &m_data->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

// The skin is missing from the initialiser list on purpose: copying the pointer alone would leave
// this copy out of the skin's list of wearers.
Skeleton::Skeleton(const Skeleton& other)
    : color(other.color),
      m_data(other.m_data),
      m_bones(other.m_bones),
      m_slots(other.m_slots),
      m_seenSkinRevision(other.m_seenSkinRevision),
      m_poseVersion(other.m_poseVersion) {
    // Bones and slots point into the same (shared, immutable) data.
    Wear(other.m_skin);
}

Skeleton::~Skeleton() {
    // The skin may outlive this skeleton and holds a raw pointer to it, which has to go first.
    Wear(nullptr);
    // Walks a local list, so a listener that calls RemovePoseListener while being told does not
    // disturb the loop.
    const std::vector<SkeletonPoseListener*> listeners = std::move(m_listeners);
    m_listeners.clear();
    for (SkeletonPoseListener* l : listeners) l->OnSkeletonDestroyed();
}

void Skeleton::Wear(std::shared_ptr<const Skin> skin) {
    if (m_skin) std::erase(m_skin->m_wearers.list, this);
    m_skin = std::move(skin);
    if (m_skin) m_skin->m_wearers.list.push_back(this);
}

void Skeleton::AddPoseListener(SkeletonPoseListener& listener) const {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end())
        m_listeners.push_back(&listener);
}

void Skeleton::RemovePoseListener(SkeletonPoseListener& listener) const {
    std::erase(m_listeners, &listener);
}

void Skeleton::PoseChanged() const {
    for (SkeletonPoseListener* l : m_listeners) l->OnSkeletonPoseChanged();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = m_data->FindBoneIndex(name);
    return i < 0 ? nullptr : &m_bones[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = m_data->FindSlotIndex(name);
    return i < 0 ? nullptr : &m_slots[static_cast<size_t>(i)];
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
    Wear(std::move(skin));
    m_seenSkinRevision = m_skin ? m_skin->revision() : 0;
    // Far past any skin revision, so swapping skins never repeats a version.
    m_poseVersion += std::uint64_t{1} << 32;
    for (auto& slot : m_slots) slot.m_dirty = true;
    PoseChanged();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    auto skin = m_data->FindSkin(skinName);
    if (!skin) {
        Log::Warningf("Skeleton '{}' has no skin '{}'", m_data->name, skinName);
        return false;
    }
    SetSkin(std::move(skin));
    return true;
}

void Skeleton::RefreshIfSkinChanged() const {
    // The default skin belongs to the immutable data, so only the current
    // skin can change under us.
    if (m_skin && m_skin->revision() != m_seenSkinRevision) {
        m_seenSkinRevision = m_skin->revision();
        for (auto& slot : m_slots) slot.m_dirty = true;
    }
}

const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (m_skin) {
        if (const Attachment* a = m_skin->GetAttachment(slotIndex, attachmentName)) return a;
    }
    if (m_data->defaultSkin) return m_data->defaultSkin->GetAttachment(slotIndex, attachmentName);
    return nullptr;
}

const Attachment* Skeleton::GetSlotAttachment(int slotIndex) const {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= m_slots.size()) return nullptr;
    // Must run before the dirty check, or an attachment cached from before a skin edit could be
    // returned.
    RefreshIfSkinChanged();
    const Slot& slot = m_slots[static_cast<size_t>(slotIndex)];
    if (slot.m_dirty) {
        slot.m_attachment = GetAttachment(slotIndex, slot.m_attachmentName);
        slot.m_dirty = false;
    }
    return slot.m_attachment;
}

void Skeleton::SetSlotAttachment(int slotIndex, std::optional<std::string_view> attachmentName) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= m_slots.size()) return;
    Slot& slot = m_slots[static_cast<size_t>(slotIndex)];
    const std::string_view name = attachmentName.value_or(std::string_view{});
    // Setting the same name again neither raises the version nor tells listeners; no name and ""
    // count as the same.
    if (slot.m_attachmentName == name) return;
    slot.m_attachmentName.assign(name);
    slot.m_dirty = true;
    ++m_poseVersion;
    PoseChanged();
}

bool Skeleton::SetAttachment(std::string_view slotName, std::optional<std::string_view> attachmentName) {
    const int index = m_data->FindSlotIndex(slotName);
    if (index < 0) {
        Log::Warningf("Skeleton '{}' has no slot '{}'", m_data->name, slotName);
        return false;
    }
    SetSlotAttachment(index, attachmentName);
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : m_bones) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.color = slot.m_data->color;
        // Goes through SetSlotAttachment, so only slots whose name really differs raise the
        // version; a colour change alone does not.
        SetSlotAttachment(static_cast<int>(i), slot.m_data->attachmentName);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Grows on every call, even when no bone has moved.
    ++m_poseVersion;
    // Parents precede children (the loader guarantees it), so one pass works.
    for (auto& bone : m_bones) {
        const Affine2D local = Affine2D::FromPose(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        bone.world =
            bone.parentIndex < 0 ? local : m_bones[static_cast<size_t>(bone.parentIndex)].world * local;
    }
    PoseChanged();
}

}  // namespace engine
