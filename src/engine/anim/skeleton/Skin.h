#pragma once
// A named set of attachments keyed by (slot index, attachment name).
//
// Skins are how a figure is dressed: the skeleton data holds the authored
// skins ("Species/Cat_White", "Eyes/Round" ...) and game code assembles a
// live skin from several of them with AddSkin, in order, so a later skin's
// entry replaces an earlier one's at the same slot and attachment name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/skeleton/Attachment.h"

namespace engine {

class Skeleton;

class Skin {
public:
    struct Entry {
        int slotIndex = -1;
        std::string name;  // attachment name
        std::shared_ptr<const Attachment> attachment;
    };

    explicit Skin(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }

    // Sets (or with a null attachment removes) the entry at (slot, name).
    void SetAttachment(int slotIndex, std::string_view name, std::shared_ptr<const Attachment> attachment);
    void RemoveAttachment(int slotIndex, std::string_view name);
    // The attachment at (slot, name), or null.
    const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
    std::shared_ptr<const Attachment> GetAttachmentShared(int slotIndex, std::string_view name) const;

    // Copies every entry of `other` into this skin; entries with the same key
    // are replaced, others kept. Attachments are shared, not duplicated.
    void AddSkin(const Skin& other);
    void Clear();

    // Entries ordered by slot index, then attachment name.
    std::vector<Entry> GetEntries() const;
    size_t entryCount() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // Grows with every change; skeletons compare it to know when the
    // attachments they resolved through this skin may be stale. Skeletons
    // wearing the skin are told at once (their renderers' bounds follow).
    std::uint64_t revision() const { return m_revision; }

private:
    friend class Skeleton;
    void Changed();
    // The skeletons wearing this skin now (main thread, like the scene).
    // Not copied: a copy of a skin is worn by nobody yet.
    struct Wearers {
        std::vector<Skeleton*> list;
        Wearers() = default;
        Wearers(const Wearers&) {}
        Wearers& operator=(const Wearers&) { return *this; }
    };
    mutable Wearers m_wearers;

    using Key = std::pair<int, std::string>;
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a < b; }
        bool operator()(const Key& a, const std::pair<int, std::string_view>& b) const {
            return a.first != b.first ? a.first < b.first : std::string_view(a.second) < b.second;
        }
        bool operator()(const std::pair<int, std::string_view>& a, const Key& b) const {
            return a.first != b.first ? a.first < b.first : a.second < std::string_view(b.second);
        }
    };

    std::string m_name;
    std::map<Key, std::shared_ptr<const Attachment>, KeyLess> m_entries;
    std::uint64_t m_revision = 0;
};

}  // namespace engine
