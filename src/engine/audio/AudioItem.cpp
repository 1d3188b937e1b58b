/*
 * Decides which variant of an item plays next: by key when the item has keys, otherwise in order
 * or at random without an immediate repeat. The index chosen last is the only state that changes
 * here, and the unkeyed choices build on it.
 */
#include "engine/audio/AudioItem.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace engine::audio {

AudioItem::AudioItem(std::string name, int categoryIndex, VariantSelection selection, SequenceEnd sequenceEnd,
                     float volume, float pitch, bool loop, int voiceLimit, std::vector<int> variantClips,
                     std::vector<std::string> variantKeys)
    : m_name(std::move(name)),
      m_category(categoryIndex),
      m_selection(selection),
      m_sequenceEnd(sequenceEnd),
      m_volume(volume),
      m_pitch(pitch),
      m_loop(loop),
      m_voiceLimit(std::max(voiceLimit, 1)),
      m_clips(std::move(variantClips)),
      m_keys(std::move(variantKeys)) {
    // Keys that do not pair one to one with the clips are dropped, which leaves the item unkeyed.
    if (m_keys.size() != m_clips.size()) m_keys.clear();
}

int AudioItem::VariantForKey(std::string_view key) const {
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key) return static_cast<int>(i);
    return 0;
}

void AudioItem::SetLastChosenVariant(int index) {
    m_lastChosen = std::clamp(index, -1, VariantCount() - 1);
}

int AudioItem::ChooseVariant(Random& random, std::string_view key) {
    const int n = VariantCount();
    if (IsKeyed() && n > 0) {
        m_lastChosen = VariantForKey(key);
        return m_lastChosen;
    }
    if (n <= 1) {
        m_lastChosen = n == 1 ? 0 : -1;
        return m_lastChosen;
    }
    int next;
    if (m_selection == VariantSelection::Sequence) {
        next = m_lastChosen + 1;
        // With three variants, Wrap plays 0, 1, 2, 0; otherwise the last one repeats: 0, 1, 2, 2.
        if (next >= n) next = m_sequenceEnd == SequenceEnd::Wrap ? 0 : n - 1;
    } else {
        // Draw among the n-1 variants that are not the last one.
        if (m_lastChosen < 0) {
            next = random.Range(0, n);
        } else {
            next = random.Range(0, n - 1);
            // With n = 4 and 1 chosen last, the draw is 0..2; 1 and 2 move up to 2 and 3, so 1
            // cannot come up.
            if (next >= m_lastChosen) ++next;
        }
    }
    m_lastChosen = next;
    return next;
}

}  // namespace engine::audio
