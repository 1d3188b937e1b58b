/*
 * Keeps attachments in a sorted map and sends edits through Changed(), which raises the revision
 * and then tells the skeletons wearing the skin. Removing an absent key or clearing an empty skin
 * returns before that, so wearers are not disturbed for nothing.
 */
#include "engine/anim/skeleton/Skin.h"

#include "engine/anim/skeleton/Skeleton.h"

namespace engine {

void Skin::SetAttachment(int slotIndex, std::string_view name, std::shared_ptr<const Attachment> attachment) {
    if (!attachment) {
        RemoveAttachment(slotIndex, name);
        return;
    }
    // KeyLess compares stored keys with a borrowed string_view, so the lookup builds no string;
    // one is made only for a new entry.
    auto it = m_entries.find(std::pair<int, std::string_view>(slotIndex, name));
    if (it != m_entries.end()) {
        it->second = std::move(attachment);
    } else {
        m_entries.emplace(Key(slotIndex, std::string(name)), std::move(attachment));
    }
    Changed();
}

void Skin::RemoveAttachment(int slotIndex, std::string_view name) {
    auto it = m_entries.find(std::pair<int, std::string_view>(slotIndex, name));
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    Changed();
}

// The pointer is borrowed: replacing or removing the entry can free the attachment unless someone
// else shares it.
const Attachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
    auto it = m_entries.find(std::pair<int, std::string_view>(slotIndex, name));
    return it == m_entries.end() ? nullptr : it->second.get();
}

std::shared_ptr<const Attachment> Skin::GetAttachmentShared(int slotIndex, std::string_view name) const {
    auto it = m_entries.find(std::pair<int, std::string_view>(slotIndex, name));
    return it == m_entries.end() ? nullptr : it->second;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    for (const auto& [key, attachment] : other.m_entries) m_entries.insert_or_assign(key, attachment);
    if (!other.m_entries.empty()) Changed();
}

void Skin::Clear() {
    if (m_entries.empty()) return;
    m_entries.clear();
    Changed();
}

void Skin::Changed() {
    ++m_revision;
    // The revision is already raised when wearers hear of it. PoseChanged must not alter the
    // wearer list, which this loop is walking.
    for (Skeleton* wearer : m_wearers.list) wearer->PoseChanged();
}

std::vector<Skin::Entry> Skin::GetEntries() const {
    std::vector<Entry> out;
    out.reserve(m_entries.size());
    for (const auto& [key, attachment] : m_entries) out.push_back({key.first, key.second, attachment});
    return out;
}

}  // namespace engine
