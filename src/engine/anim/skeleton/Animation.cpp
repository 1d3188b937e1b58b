/*
 * Poses a skeleton from sorted keyframes: Apply maps the time into the duration, then runs the
 * bone, attachment and colour timelines in that order, writing straight into the skeleton.
 * UpperKey is the one search behind both the interpolated Sample overloads, through Bracket, and
 * the stepped lookup in KeyAt. Timelines whose bone or slot index is out of range are skipped.
 * ResetKeyedSlots undoes slot changes only; resetting bones is left to the caller.
 */
#include "engine/anim/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton/Skeleton.h"

namespace engine {
namespace {

// Index of the first key strictly after `time` (keys sorted by time).
template <typename Key>
size_t UpperKey(const std::vector<Key>& keys, float time) {
    // With keys at 0, 1, 1 and 2 and time 1 the result is 3, so of several keys at one time the
    // last is the one in force.
    return static_cast<size_t>(
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
        keys.begin());
}

// Finds the pair of keys around `time` and the blend factor between them.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float time, size_t& i0, size_t& i1, float& t) {
    // Needs at least one key, because keys.size() - 1 would wrap on an empty list; each Sample
    // returns early for that case. With keys at 1 and 3, time 1.5 gives i0 = 0, i1 = 1 and t =
    // 0.25.
    const size_t next = UpperKey(keys, time);
    if (next == 0) {
        i0 = i1 = 0;
        t = 0;
    } else if (next >= keys.size()) {
        i0 = i1 = keys.size() - 1;
        t = 0;
    } else {
        i0 = next - 1;
        i1 = next;
        const float span = keys[i1].time - keys[i0].time;
        t = span > 0 ? (time - keys[i0].time) / span : 1.0f;
    }
}

bool ValidBone(const Skeleton& s, int i) {
    return i >= 0 && static_cast<size_t>(i) < s.bones().size();
}
bool ValidSlot(const Skeleton& s, int i) {
    return i >= 0 && static_cast<size_t>(i) < s.slots().size();
}

}  // namespace

Vec2 Animation::Sample(const std::vector<Vec2Key>& keys, float time) {
    if (keys.empty()) return {};
    size_t i0, i1;
    float t;
    Bracket(keys, time, i0, i1, t);
    return {Mathf::LerpUnclamped(keys[i0].x, keys[i1].x, t), Mathf::LerpUnclamped(keys[i0].y, keys[i1].y, t)};
}

float Animation::Sample(const std::vector<FloatKey>& keys, float time) {
    if (keys.empty()) return 0;
    size_t i0, i1;
    float t;
    Bracket(keys, time, i0, i1, t);
    return Mathf::LerpUnclamped(keys[i0].value, keys[i1].value, t);
}

Color Animation::Sample(const std::vector<ColorKey>& keys, float time) {
    if (keys.empty()) return Color::White();
    size_t i0, i1;
    float t;
    Bracket(keys, time, i0, i1, t);
    return Color::Lerp(keys[i0].color, keys[i1].color, t);
}

int Animation::KeyAt(const std::vector<AttachmentKey>& keys, float time) {
    // An empty list also gives -1, which Apply treats like a time before the first key.
    return static_cast<int>(UpperKey(keys, time)) - 1;
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop) const {
    if (duration > 0) {
        time = loop ? Mathf::Repeat(time, duration) : std::clamp(time, 0.0f, duration);
    } else {
        time = 0;
    }
    for (const auto& timeline : boneTimelines) {
        if (!ValidBone(skeleton, timeline.boneIndex)) continue;
        Bone& bone = skeleton.bones()[static_cast<size_t>(timeline.boneIndex)];
        switch (timeline.kind) {
            case BoneTimeline::Kind::Translate: {
                if (timeline.vecKeys.empty()) break;
                const Vec2 v = Sample(timeline.vecKeys, time);
                // Starts from the setup value in bone.data, not the bone's current one, so
                // repeated calls don't accumulate, and a later timeline for the same bone and kind
                // replaces an earlier one.
                bone.x = bone.data->x + v.x;
                bone.y = bone.data->y + v.y;
                break;
            }
            case BoneTimeline::Kind::Rotate:
                if (timeline.floatKeys.empty()) break;
                bone.rotation = bone.data->rotation + Sample(timeline.floatKeys, time);
                break;
            case BoneTimeline::Kind::Scale: {
                // An empty list samples as 0, 0, which would shrink the bone to nothing; skipping
                // keeps the scale it has.
                if (timeline.vecKeys.empty()) break;
                const Vec2 v = Sample(timeline.vecKeys, time);
                bone.scaleX = bone.data->scaleX * v.x;
                bone.scaleY = bone.data->scaleY * v.y;
                break;
            }
        }
    }
    for (const auto& timeline : attachmentTimelines) {
        if (!ValidSlot(skeleton, timeline.slotIndex)) continue;
        const int key = KeyAt(timeline.keys, time);
        // The setup attachment is written back explicitly because a loop that wraps to its start
        // may still show the attachment of a later key.
        if (key < 0) {
            skeleton.SetSlotAttachment(
                timeline.slotIndex,
                skeleton.slots()[static_cast<size_t>(timeline.slotIndex)].data().attachmentName);
        } else {
            const auto& name = timeline.keys[static_cast<size_t>(key)].name;
            skeleton.SetSlotAttachment(timeline.slotIndex,
                                       name ? std::optional<std::string_view>(*name) : std::nullopt);
        }
    }
    for (const auto& timeline : colorTimelines) {
        if (!ValidSlot(skeleton, timeline.slotIndex) || timeline.keys.empty()) continue;
        skeleton.slot(timeline.slotIndex).color = Sample(timeline.keys, time);
    }
}

void Animation::ResetKeyedSlots(Skeleton& skeleton) const {
    for (const auto& timeline : attachmentTimelines) {
        if (!ValidSlot(skeleton, timeline.slotIndex)) continue;
        skeleton.SetSlotAttachment(
            timeline.slotIndex,
            skeleton.slots()[static_cast<size_t>(timeline.slotIndex)].data().attachmentName);
    }
    for (const auto& timeline : colorTimelines) {
        if (!ValidSlot(skeleton, timeline.slotIndex)) continue;
        Slot& slot = skeleton.slot(timeline.slotIndex);
        // Slot colours are otherwise changed only by keyed timelines, so without this a tint or
        // fade would stay after its animation ends.
        slot.color = slot.data().color;
    }
}

}  // namespace engine
