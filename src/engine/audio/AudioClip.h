#pragma once
// One generated sound: 16-bit signed mono PCM. A clip handed to a backend
// must stay alive (and unmoved) while the backend may play it: the mixer
// plays straight from this memory without copying it.
#include <cstdint>
#include <vector>

namespace engine::audio {

struct AudioClip {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace engine::audio
