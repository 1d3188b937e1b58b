#pragma once
// Turns the catalogue's sound descriptions into PCM clips.
#include <memory>
#include <vector>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

class SoundGenerator {
public:
    // One variant of one item, with the item's pitch and loop mode applied.
    static AudioClip Render(const AudioItemDef& item, const AudioVariantDef& variant, int sampleRate);

    // Every variant of every item, in catalogue order (result[item][variant]).
    // Work is spread over up to `threads` worker threads (0 = one per core,
    // at most 8); the result does not depend on the thread count.
    static std::vector<std::vector<std::unique_ptr<AudioClip>>> RenderAll(const AudioCatalogue& catalogue,
                                                                          unsigned threads = 0);
};

}  // namespace engine::audio
