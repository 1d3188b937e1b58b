#pragma once
// Float to 16-bit conversion with a soft knee, shared by the synthesisers.
#include <cmath>
#include <cstdint>

namespace engine::audio {

// Values up to 0.8 pass straight; louder ones are bent smoothly toward full
// scale instead of clipping hard.
inline std::int16_t ToPcm16(float v) {
    if (!std::isfinite(v)) return 0;
    const float a = std::fabs(v);
    if (a > 0.8f) {
        const float over = (a - 0.8f) / 0.2f;
        const float bent = 0.8f + 0.2f * std::tanh(over);
        v = v < 0.0f ? -bent : bent;
    }
    return static_cast<std::int16_t>(std::lrint(v * 32767.0f));
}

}  // namespace engine::audio
