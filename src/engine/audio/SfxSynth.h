#pragma once
// Renders SfxParams to PCM.
#include "engine/audio/AudioClip.h"
#include "engine/audio/SfxParams.h"

namespace engine::audio {

class SfxSynth {
public:
    // Longest effect the synthesiser renders; longer envelopes are cut.
    static constexpr float kMaxSeconds = 30.0f;

    // `pitch` multiplies every frequency of the sound (2 = an octave up) and
    // `gain` its level. Deterministic: the same input gives the same samples.
    static AudioClip Render(const SfxParams& params, int sampleRate, float pitch = 1.0f, float gain = 1.0f);
};

}  // namespace engine::audio
