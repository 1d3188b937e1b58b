/*
 * Derives the coefficients that Process applies to each sample; the filter's running state is left
 * alone, so the cutoff can change mid-sound.
 */
#include "engine/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void StateVariableFilter::SetCutoff(float hz, float sampleRate, float q) {
    // Written as negated comparisons so that a NaN cutoff also opens the filter.
    if (!(sampleRate > 0.0f) || !(hz > 0.0f) || hz >= 0.45f * sampleRate) {
        m_open = true;
        // Keep sensible coefficients so High() still works when open.
        hz = 0.45f * std::max(sampleRate, 1.0f);
    } else {
        m_open = false;
    }
    const float g = std::tan(3.14159265f * std::clamp(hz / std::max(sampleRate, 1.0f), 1e-5f, 0.45f));
    m_k = 1.0f / std::max(q, 0.05f);
    m_a1 = 1.0f / (1.0f + g * (g + m_k));
    m_a2 = g * m_a1;
    m_a3 = g * m_a2;
}

}  // namespace engine::audio
