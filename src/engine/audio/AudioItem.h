#pragma once
// A playable audio item at run time: its category, variants (as backend
// clips), selection rule and the index of the variant chosen last.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/VariantSelection.h"

namespace engine {
class Random;
}

namespace engine::audio {

class AudioItem {
public:
    AudioItem(std::string name, int categoryIndex, VariantSelection selection, SequenceEnd sequenceEnd,
              float volume, float pitch, bool loop, int voiceLimit, std::vector<int> variantClips,
              std::vector<std::string> variantKeys = {});

    const std::string& Name() const { return m_name; }
    int CategoryIndex() const { return m_category; }
    VariantSelection Selection() const { return m_selection; }
    float Volume() const { return m_volume; }
    float Pitch() const { return m_pitch; }
    bool IsLooping() const { return m_loop; }
    int VoiceLimit() const { return m_voiceLimit; }
    int VariantCount() const { return static_cast<int>(m_clips.size()); }
    // The backend clip of a variant; -1 while its sound is still being made.
    int VariantClip(int variant) const { return m_clips[static_cast<std::size_t>(variant)]; }
    void SetVariantClip(int variant, int clip) { m_clips[static_cast<std::size_t>(variant)] = clip; }

    // Index of the variant chosen by the last play; -1 before the first play
    // or after a reset. Setting -1 makes a sequence start again at its first
    // variant. Values outside -1 .. VariantCount()-1 are clamped into it.
    int LastChosenVariant() const { return m_lastChosen; }
    void SetLastChosenVariant(int index);

    // Variants named by key: the variant played is the one whose key is the
    // current variant key, never a random one.
    bool IsKeyed() const { return !m_keys.empty(); }
    // The variant keyed `key`; the first variant when none is.
    int VariantForKey(std::string_view key) const;

    // Picks the variant for the next play and records it as the last chosen.
    // A keyed item takes the variant of `key` and draws nothing from `random`.
    int ChooseVariant(Random& random, std::string_view key = {});

private:
    std::string m_name;
    int m_category;
    VariantSelection m_selection;
    SequenceEnd m_sequenceEnd;
    float m_volume;
    float m_pitch;
    bool m_loop;
    int m_voiceLimit;
    std::vector<int> m_clips;
    std::vector<std::string> m_keys;  // empty, or one per variant
    int m_lastChosen = -1;
};

}  // namespace engine::audio
