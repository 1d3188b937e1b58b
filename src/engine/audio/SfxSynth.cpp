/*
 * Renders one parameter set into a mono 16-bit clip, sample by sample. The signal runs from the
 * oscillator through low-pass, high-pass and flanger, then takes the envelope and level before
 * ToPcm16 bends loud peaks. Pitch state advances at the end of each pass, so a sample uses the
 * slide built up before it. A falling pitch can end the loop early, and the clip is then faded and
 * shortened.
 */
#include "engine/audio/SfxSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Oscillator.h"
#include "engine/audio/PcmWriter.h"
#include "engine/audio/StateVariableFilter.h"

namespace engine::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Shortest fade at either end of a sound, seconds: avoids clicks when a
// sound starts or stops at full level.
constexpr float kEdgeFade = 0.002f;
// Filter coefficients are refreshed this often (samples) while sweeping.
constexpr int kFilterBlock = 16;
constexpr int kPitchBlock = 8;

// Replaces NaN and infinity before clamping, since a NaN passes through std::clamp unchanged.
float Clean(float v, float fallback = 0.0f) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

AudioClip SfxSynth::Render(const SfxParams& in, int sampleRate, float pitch, float gain) {
    AudioClip clip;
    clip.sampleRate = sampleRate > 0 ? sampleRate : 44100;
    const double sr = clip.sampleRate;

    const float attack = std::max(Clean(in.attack), 0.0f);
    const float sustain = std::max(Clean(in.sustain), 0.0f);
    const float decay = std::max(Clean(in.decay), 0.0f);
    const float total = std::min(attack + sustain + decay, kMaxSeconds);
    // The default envelope of 0 + 0.1 + 0.2 s at 44100 Hz gives 13230 samples. A total of zero
    // returns an empty clip that still carries its rate.
    const auto length = static_cast<std::size_t>(std::lround(total * sr));
    clip.samples.assign(length, 0);
    if (length == 0) return clip;

    pitch = Clean(pitch, 1.0f) > 0.0f ? pitch : 1.0f;
    const double baseHz = std::clamp(static_cast<double>(Clean(in.hz, 440.0f)), 1.0, 20000.0) * pitch;
    // The floor scales with pitch like the start frequency, so a transposed variant is cut at the
    // same moment as the original.
    const double minHz = std::max(Clean(in.minHz), 0.0f) * pitch;
    const float level = std::clamp(Clean(in.volume, 0.5f), 0.0f, 1.0f) * std::max(Clean(gain, 1.0f), 0.0f);

    Oscillator osc(in.wave, in.seed);
    float duty = in.duty;
    osc.SetDuty(duty);

    StateVariableFilter lowPass;
    StateVariableFilter highPass;
    const bool useLowPass = in.lowPassHz > 0.0f;
    const bool useHighPass = in.highPassHz > 0.0f;
    // Resonance 0 gives 0.7071, a response without a peak; 0.5 gives about 4.2 and 1 about 7.7.
    const float q = 0.7071f + std::clamp(Clean(in.resonance), 0.0f, 1.0f) * 7.0f;

    const bool useFlanger = in.flangerMs > 0.0f || in.flangerSweep != 0.0f;
    std::vector<float> flanger;
    std::size_t flangerPos = 0;
    // Holds 50 ms plus two samples, 2207 at 44100 Hz. The delay is capped at 45 ms, so it stays
    // shorter than the buffer and one wrap is enough.
    if (useFlanger) flanger.assign(static_cast<std::size_t>(sr * 0.05) + 2, 0.0f);

    const double dt = 1.0 / sr;
    double octaves = 0.0;     // accumulated slide since the last repeat
    double slide = in.slide;  // octaves per second, changed by slideAccel
    bool arpDone = false;
    double arpFactor = 1.0;
    double sinceRepeat = 0.0;
    std::size_t end = length;
    double pitchHz = baseHz;
    double pitchStep = 1.0;

    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) * dt;

        // Runs before the arpeggio test so that the jump is armed again for the new cycle. The
        // envelope, filters, duty and oscillator phase carry on, so the repeat affects pitch
        // alone.
        if (in.repeatTime > 0.0f && sinceRepeat >= in.repeatTime) {
            sinceRepeat = 0.0;
            octaves = 0.0;
            slide = in.slide;
            arpDone = false;
            arpFactor = 1.0;
        }
        if (!arpDone && in.arpTime > 0.0f && sinceRepeat >= in.arpTime) {
            arpDone = true;
            arpFactor = std::clamp(static_cast<double>(in.arpRatio), 0.01, 100.0);
        }

        // exp2 per sample dominated the cost; the slide and the vibrato are
        // re-evaluated every kPitchBlock samples and stepped between.
        if (i % kPitchBlock == 0) {
            double blockHz = baseHz * std::exp2(octaves) * arpFactor;
            if (in.vibratoDepth != 0.0f && in.vibratoHz > 0.0f) {
                blockHz *= std::exp2(in.vibratoDepth / 12.0 * std::sin(kTwoPi * in.vibratoHz * t));
            }
            pitchHz = blockHz;
            const double nextOctaves = octaves + slide * dt * kPitchBlock;
            // The ratio for one sample, 2^(slide * dt): eight samples move by the same amount as
            // `octaves` over the block at constant slide. Vibrato is left out and changes only at
            // block starts.
            pitchStep = std::exp2((nextOctaves - octaves) / kPitchBlock);
        } else {
            pitchHz *= pitchStep;
        }
        double hz = pitchHz;
        // Tested before the cap below, so the comparison uses the true pitch. Stopping at sample 0
        // leaves an empty clip.
        if (minHz > 0.0 && hz < minHz) {
            end = i;
            break;
        }
        // Stays just under half the sample rate: 21609 Hz at 44100 Hz.
        hz = std::min(hz, sr * 0.49);

        if (in.dutySweep != 0.0f) {
            duty = std::clamp(duty + static_cast<float>(in.dutySweep * dt), 0.05f, 0.95f);
            osc.SetDuty(duty);
        }

        float v = osc.Next(hz / sr);

        // Sample 0 meets this condition, so the cutoffs are set before the first Process call.
        if ((useLowPass || useHighPass) && i % kFilterBlock == 0) {
            if (useLowPass) {
                const double cut = in.lowPassHz * std::exp2(in.lowPassSweep * t);
                lowPass.SetCutoff(static_cast<float>(std::clamp(cut, 20.0, sr * 0.5)), static_cast<float>(sr),
                                  q);
            }
            if (useHighPass) {
                const double cut = in.highPassHz * std::exp2(in.highPassSweep * t);
                highPass.SetCutoff(static_cast<float>(std::clamp(cut, 10.0, sr * 0.44)),
                                   static_cast<float>(sr));
            }
        }
        if (useLowPass) v = lowPass.Process(v);
        if (useHighPass) {
            // Process advances the filter state; its return value is dropped because the high-pass
            // output is read from High.
            highPass.Process(v);
            v = highPass.High();
        }

        if (useFlanger) {
            const double delayMs = std::clamp(in.flangerMs + in.flangerSweep * t, 0.0, 45.0);
            const auto delay = static_cast<std::size_t>(delayMs * 0.001 * sr);
            const std::size_t n = flanger.size();
            // Written before the read, so a delay of 0 picks up the current sample.
            flanger[flangerPos] = v;
            // Wraps backwards: with 2207 entries, position 10 and delay 100 read index 2117.
            const std::size_t back = flangerPos >= delay ? flangerPos - delay : flangerPos + n - delay;
            v = 0.6f * (v + flanger[back]);
            if (++flangerPos == n) flangerPos = 0;
        }

        // Envelope.
        float env;
        const float ts = static_cast<float>(t);
        if (ts < attack) {
            env = ts / attack;
        } else if (ts < attack + sustain) {
            const float into = sustain > 0.0f ? (ts - attack) / sustain : 1.0f;
            // A punch of 0.5 starts the hold at 1.5 and eases to 1 by its end, where the decay
            // takes over.
            env = 1.0f + std::max(in.punch, 0.0f) * (1.0f - into);
        } else {
            const float into = decay > 0.0f ? (ts - attack - sustain) / decay : 1.0f;
            const float rest = std::max(1.0f - into, 0.0f);
            env = rest * rest;  // quadratic fall: sounds natural, ends quietly
        }
        const float fromEnd = static_cast<float>(length - 1 - i) * static_cast<float>(dt);
        // Both fades multiply the envelope, so the first and last samples are zero even with no
        // attack or decay.
        if (ts < kEdgeFade) env *= ts / kEdgeFade;
        if (fromEnd < kEdgeFade) env *= fromEnd / kEdgeFade;

        clip.samples[i] = ToPcm16(v * env * level);

        // The slide is applied before its acceleration, so the first step uses the starting slide.
        octaves += slide * dt;
        slide += in.slideAccel * dt;
        sinceRepeat += dt;
    }

    if (end < length) {
        // Cut short by minHz: fade the last few milliseconds and drop the rest.
        const auto fade = std::min<std::size_t>(end, static_cast<std::size_t>(kEdgeFade * sr));
        // Walks backwards from the last kept sample: k = 0 silences it and the gain rises towards
        // 1 further in. `fade` is at most `end`, so the index cannot go below 0.
        for (std::size_t k = 0; k < fade; ++k) {
            const float g = static_cast<float>(k) / static_cast<float>(fade);
            auto& s = clip.samples[end - 1 - k];
            s = static_cast<std::int16_t>(std::lrint(s * g));
        }
        clip.samples.resize(end);
    }
    return clip;
}

}  // namespace engine::audio
