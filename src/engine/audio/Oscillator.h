#pragma once
// A band-limited oscillator: square and saw use polynomial band-limited steps
// so high notes do not alias into hiss at 44.1 kHz; noise is sample-and-hold
// white noise redrawn sixteen times per period, so its "pitch" sets how bright
// it sounds (low = rumble, high = hiss).
//
// The noise source is a private generator seeded from the sound's own
// parameters: generated content must come out bit-identical every run,
// independent of the game's random stream.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/Waveform.h"

namespace engine::audio {

class Oscillator {
public:
    explicit Oscillator(Waveform wave = Waveform::Square, std::uint32_t seed = 1);

    // Square wave duty cycle, clamped to [0.05, 0.95].
    void SetDuty(float duty);
    void ResetPhase() { m_phase = 0.0; }

    // Next sample in [-1, 1] for a frequency of `cyclesPerSample` (Hz / rate).
    // Inline: it runs once per generated sample.
    float Next(double cyclesPerSample) {
        const double dt = std::clamp(cyclesPerSample, 0.0, 0.5);
        const double p = m_phase;
        double v = 0.0;
        switch (m_wave) {
            case Waveform::Sine:
                v = TableSine(p);
                break;
            case Waveform::Triangle:
                v = 1.0 - 4.0 * std::fabs(p - 0.5);
                break;
            case Waveform::Saw:
                v = 2.0 * p - 1.0 - PolyBlep(p, dt);
                break;
            case Waveform::Square: {
                v = p < m_duty ? 1.0 : -1.0;
                v += PolyBlep(p, dt);
                double q = p - m_duty;
                if (q < 0.0) q += 1.0;
                v -= PolyBlep(q, dt);
                break;
            }
            case Waveform::Noise: {
                const int slot = static_cast<int>(p * 16.0);
                if (slot != m_noiseSlot) {
                    m_noiseSlot = slot;
                    m_noiseValue = NextNoise();
                }
                v = m_noiseValue;
                break;
            }
        }
        m_phase += dt;
        if (m_phase >= 1.0) {
            m_phase -= std::floor(m_phase);
            m_noiseSlot = -1;
        }
        return static_cast<float>(v);
    }

private:
    // Polynomial band-limited step correction around a discontinuity at phase 0.
    static double PolyBlep(double t, double dt) {
        if (dt <= 0.0) return 0.0;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    // Sine of a phase in [0, 1) from a table with linear interpolation:
    // std::sin per sample was the largest cost of generating the music.
    static float TableSine(double phase);
    float NextNoise() {
        // xorshift32: cheap, and good enough for audible noise.
        std::uint32_t x = m_noiseState;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        m_noiseState = x;
        return static_cast<float>(static_cast<double>(x) / 2147483647.5 - 1.0);
    }

    Waveform m_wave;
    double m_phase = 0.0;
    double m_duty = 0.5;
    std::uint32_t m_noiseState;
    float m_noiseValue = 0.0f;
    int m_noiseSlot = -1;
};

}  // namespace engine::audio
