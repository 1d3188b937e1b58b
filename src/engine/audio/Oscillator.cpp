/*
 * Provides the oscillator's table-driven sine, its duty clamp and its seeding, where a zero seed
 * becomes 1 because xorshift can never leave zero.
 */
#include "engine/audio/Oscillator.h"

namespace engine::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineSize = 2048;

struct SineTable {
    // One entry past kSineSize lets TableSine read v[i + 1] even at its highest index, 2047.
    float v[kSineSize + 1];
    SineTable() {
        for (int i = 0; i <= kSineSize; ++i) v[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    }
};
const SineTable g_sines;

}  // namespace

Oscillator::Oscillator(Waveform wave, std::uint32_t seed) : m_wave(wave), m_noiseState(seed ? seed : 1u) {}

void Oscillator::SetDuty(float duty) {
    m_duty = std::clamp(duty, 0.05f, 0.95f);
}

float Oscillator::TableSine(double phase) {
    const double x = phase * kSineSize;
    const int i = std::clamp(static_cast<int>(x), 0, kSineSize - 1);
    const float f = static_cast<float>(x - i);
    return g_sines.v[i] + (g_sines.v[i + 1] - g_sines.v[i]) * f;
}

}  // namespace engine::audio
