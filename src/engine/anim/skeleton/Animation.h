#pragma once
// A skeletal animation: a duration and keyframed timelines for bones and
// slots. Values between keys are interpolated linearly; before the first key
// a timeline holds its first key, after the last key its last key.
//
// Bone values are relative to the setup pose: translate adds to the setup
// position, rotate adds degrees to the setup rotation (no wrapping, so keys
// 0 -> 360 make a full turn), scale multiplies the setup scale.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Skeleton;

struct Vec2Key {
    float time = 0;
    float x = 0, y = 0;
};
struct FloatKey {
    float time = 0;
    float value = 0;
};
struct ColorKey {
    float time = 0;
    Color color;
};
struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;  // none hides the slot
};

struct BoneTimeline {
    enum class Kind { Translate, Rotate, Scale };
    int boneIndex = -1;
    Kind kind = Kind::Translate;
    std::vector<Vec2Key> vecKeys;     // Translate, Scale
    std::vector<FloatKey> floatKeys;  // Rotate
};

// Before its first key an attachment timeline leaves the slot's setup
// attachment showing.
struct SlotAttachmentTimeline {
    int slotIndex = -1;
    std::vector<AttachmentKey> keys;
};

struct SlotColorTimeline {
    int slotIndex = -1;
    std::vector<ColorKey> keys;
};

class Animation {
public:
    std::string name;
    float duration = 0;  // seconds
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<SlotColorTimeline> colorTimelines;

    // Poses `skeleton` at `time` seconds into the animation (wrapped into the
    // duration when looping, else clamped to it). Bones are posed from their
    // setup values, so call it after the skeleton's bones were reset.
    void Apply(Skeleton& skeleton, float time, bool loop) const;
    // Puts the slots this animation keys back to their setup attachment and
    // colour (when another animation takes over).
    void ResetKeyedSlots(Skeleton& skeleton) const;

    // Sampling, exposed for tests and tools.
    static Vec2 Sample(const std::vector<Vec2Key>& keys, float time);
    static float Sample(const std::vector<FloatKey>& keys, float time);
    static Color Sample(const std::vector<ColorKey>& keys, float time);
    // Index of the last key at or before `time`, or -1 before the first.
    static int KeyAt(const std::vector<AttachmentKey>& keys, float time);
};

}  // namespace engine
