#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::clamp(unscaledSeconds, 0.0f, m_maximumDeltaTime);
    ++m_frameCount;
    m_unscaledDeltaTime = unscaledSeconds;
    m_unscaledTime += unscaledSeconds;
    m_deltaTime = unscaledSeconds * m_timeScale;
    m_time += m_deltaTime;

    m_accumulator += m_deltaTime;
    // A tiny tolerance so that 1/60 s frames give exactly 5 steps in 6 frames
    // despite float rounding of the accumulated sum.
    constexpr double kEpsilon = 1e-9;
    int steps = 0;
    while (m_accumulator + kEpsilon >= m_fixedDeltaTime && steps < m_maxFixedSteps) {
        m_accumulator -= m_fixedDeltaTime;
        ++steps;
    }
    if (steps == m_maxFixedSteps && m_accumulator >= m_fixedDeltaTime) {
        m_accumulator = 0;  // drop what could not be caught up
    }
    if (m_accumulator < 0) m_accumulator = 0;
    return steps;
}

}  // namespace engine
