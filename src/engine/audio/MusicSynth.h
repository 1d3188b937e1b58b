#pragma once
// Renders a MusicPattern to PCM.
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPattern.h"

namespace engine::audio {

class MusicSynth {
public:
    static constexpr double kMaxSeconds = 120.0;

    // A loop is exactly the pattern's length and seamless: notes and echoes
    // ringing past its end continue at its start. A sting (loop false) is
    // the pattern plus the ringing tail. `pitch` transposes (2 = an octave).
    static AudioClip Render(const MusicPattern& pattern, bool loop, int sampleRate, float pitch = 1.0f,
                            float gain = 1.0f);

    // Render in parts, so the tracks of one piece can be generated on
    // different threads: each track adds into a buffer of SampleCount()
    // samples, and Finish() turns the sum into the clip (echo, level, fades).
    static std::size_t SampleCount(const MusicPattern& pattern, bool loop, int sampleRate);
    static void RenderTrack(const MusicPattern& pattern, std::size_t track, bool loop, int sampleRate,
                            float pitch, std::vector<float>& mix);
    static AudioClip Finish(const MusicPattern& pattern, bool loop, int sampleRate, float gain,
                            std::vector<float> mix);
};

}  // namespace engine::audio
