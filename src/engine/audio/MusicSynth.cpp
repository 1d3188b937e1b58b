/*
 * Turns note patterns into 16-bit clips by adding every note into one float buffer and then
 * processing the sum. LayOut alone decides the timing and length, so SampleCount and RenderTrack
 * agree on the buffer size. RenderTrack flattens a track into timed notes and adds them to the
 * buffer; once all tracks are in, Finish applies echo, offset removal, level and the closing fade.
 * Nothing is kept between calls, so tracks may be rendered separately as long as each buffer has
 * one writer at a time.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Oscillator.h"
#include "engine/audio/PcmWriter.h"
#include "engine/audio/StateVariableFilter.h"

namespace engine::audio {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// `start` already includes swing; `held` excludes the release, which RenderNote adds.
struct NoteEvent {
    double start = 0.0;  // seconds
    double held = 0.0;   // seconds the note is held before release
    float hz = 0.0f;
};

// Collects a track's notes over `totalSteps`, a held step ("-") extending
// the note before it.
std::vector<NoteEvent> CollectNotes(const MusicTrack& track, int totalSteps, double stepSeconds,
                                    float swing) {
    std::vector<NoteEvent> notes;
    if (track.steps.empty()) return notes;
    const int n = static_cast<int>(track.steps.size());
    // Swing delays odd steps only. With 0.125 s steps and swing 0.5, step 1 starts at 0.1875 s and
    // step 2 still at 0.25 s. Parity follows the running step number, not the position within a
    // repeating track.
    auto stepStart = [&](int s) { return s * stepSeconds + ((s % 2 == 1) ? swing * stepSeconds : 0.0); };
    for (int s = 0; s < totalSteps; ++s) {
        const MusicStep& step = track.steps[static_cast<std::size_t>(s % n)];
        if (step.kind == MusicStep::Kind::Note) {
            notes.push_back({stepStart(s), stepSeconds, step.hz});
        } else if (step.kind == MusicStep::Kind::Hold && !notes.empty()) {
            // Measured from the note's start to the end of this step: a note on step 0 held
            // through steps 1 and 2 of 0.125 s lasts 0.375 s. A hold before the first note is
            // ignored.
            notes.back().held = stepStart(s) + stepSeconds - notes.back().start;
        } else if (step.kind == MusicStep::Kind::Rest) {
            // A rest after a note ends it at the rest's start.
            if (!notes.empty() && notes.back().start + notes.back().held > stepStart(s)) {
                // Needed for swung notes: one starting at 0.1875 s with a 0.125 s step would run
                // to 0.3125 s, so a rest at 0.25 s cuts it to 0.0625 s. Unswung notes already end
                // there.
                notes.back().held = stepStart(s) - notes.back().start;
            }
        }
    }
    return notes;
}

// Adds one note into `mix`, wrapping past the end when `wrap` is set.
void RenderNote(const MusicInstrument& ins, const NoteEvent& note, float gain, double sr, bool wrap,
                std::vector<float>& mix) {
    // The floors on attack and release keep the divisions below away from zero. Decay may be zero,
    // because heldLevel then skips its decay branch.
    const double attack = std::max(ins.attack, 0.0005f);
    const double decay = std::max(ins.decay, 0.0f);
    const double release = std::max(ins.release, 0.002f);
    const double sustainLevel = std::clamp(ins.sustainLevel, 0.0f, 1.0f);
    // A note with no sustain is over once its decay is done, held or not.
    const double held = sustainLevel > 0.0 ? std::max(note.held, 0.0) : std::min(note.held, attack + decay);
    const double length = held + release;
    const auto count = static_cast<std::size_t>(length * sr);
    const auto first = static_cast<std::size_t>(note.start * sr);
    const std::size_t size = mix.size();
    if (size == 0) return;

    // The seed depends only on the instrument and the start sample, so rendering the same track
    // again gives the same result whatever the order of tracks.
    Oscillator osc(ins.wave, ins.seed + static_cast<std::uint32_t>(first));
    osc.SetDuty(ins.duty);
    Oscillator second(ins.wave, ins.seed * 31u + static_cast<std::uint32_t>(first));
    second.SetDuty(ins.duty);
    const bool detune = ins.detuneCents != 0.0f && ins.wave != Waveform::Noise;
    // 1200 cents make an octave, so 10 cents give a ratio of about 1.0058.
    const double detuneRatio = std::exp2(ins.detuneCents / 1200.0);

    StateVariableFilter filter;
    const bool useFilter = ins.lowPassHz > 0.0f;
    if (useFilter) {
        filter.SetCutoff(ins.lowPassHz, static_cast<float>(sr),
                         0.7071f + std::clamp(ins.resonance, 0.0f, 1.0f) * 6.0f);
    }

    // Level at the moment of release, so the release starts where the note was.
    auto heldLevel = [&](double t) {
        if (t < attack) return t / attack;
        // With attack 0.005, decay 0.1 and sustain 0.6, the level at 0.055 s is 1 - 0.4 * 0.5 =
        // 0.8.
        if (t < attack + decay) return 1.0 - (1.0 - sustainLevel) * (t - attack) / decay;
        return sustainLevel;
    };
    const double releaseFrom = heldLevel(held);

    // Pitch moves by a constant factor per sample (a slide is exponential);
    // vibrato is re-evaluated every kVibratoBlock samples, far finer than
    // its few hertz can be heard.
    constexpr std::size_t kVibratoBlock = 16;
    // A slide of -1 halves the pitch over one second, whatever the sample rate.
    const double slideStep = ins.slide != 0.0f ? std::exp2(ins.slide / sr) : 1.0;
    const bool vibrato = ins.vibratoDepth != 0.0f && ins.vibratoHz > 0.0f;
    double slid = note.hz;
    double vib = 1.0;
    const double dt = 1.0 / sr;
    const double releaseRate = releaseFrom / release;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= size) {
            if (!wrap) break;
            // The modulo also covers a note longer than the whole loop, which goes round more than
            // once.
            at %= size;
        }
        const double t = static_cast<double>(i) * dt;
        const double env = t < held ? heldLevel(t) : releaseFrom - (t - held) * releaseRate;
        if (vibrato && i % kVibratoBlock == 0) {
            // Depth is in semitones, hence the twelfth of an octave: depth 1 swings the pitch
            // between about 0.944 and 1.059 times its value.
            vib = std::exp2(ins.vibratoDepth / 12.0 * std::sin(kTwoPi * ins.vibratoHz * t));
        }
        // The limit stays just under half the sample rate, 21609 Hz at 44100. `slid` itself is not
        // clamped, so the slide keeps its course beyond the limits.
        const double hz = std::clamp(slid * vib, 1.0, sr * 0.49);
        // Stepped before the silence test, so skipped samples do not hold the slide back.
        slid *= slideStep;
        if (env <= 0.0) continue;
        float v = osc.Next(hz / sr);
        if (detune) v = 0.5f * (v + second.Next(hz * detuneRatio / sr));
        if (useFilter) v = filter.Process(v);
        mix[at] += static_cast<float>(v * env) * gain;
    }
}

}  // namespace

namespace {

struct Layout {
    int totalSteps = 0;
    double stepSeconds = 0.0;
    double body = 0.0;     // seconds of pattern
    std::size_t size = 0;  // samples of the clip
};

// A size of zero means there is nothing to render; the negated test also rejects a NaN tempo.
// Sixteen steps at 120 bpm, four per beat, played twice, give 32 * 0.125 = 4 s, or 176400 samples
// for a loop at 44100 Hz.
Layout LayOut(const MusicPattern& pattern, bool loop, double sr) {
    Layout l;
    if (!(pattern.bpm > 0.0f) || pattern.stepsPerBeat <= 0) return l;
    int longest = 0;
    for (const auto& track : pattern.tracks)
        longest = std::max(longest, static_cast<int>(track.steps.size()));
    l.totalSteps = longest * std::max(pattern.repeats, 1);
    l.stepSeconds = pattern.StepSeconds();
    l.body = std::min(l.totalSteps * l.stepSeconds, MusicSynth::kMaxSeconds);
    if (l.body <= 0.0) return l;
    float maxRelease = 0.0f;
    for (const auto& track : pattern.tracks) maxRelease = std::max(maxRelease, track.instrument.release);
    // A loop gets no tail because its ringing wraps round. A sting with a 0.08 s release gets 0.13
    // s more.
    double tail = loop ? 0.0 : maxRelease + 0.05;
    // Leaves room for four echoes; at feedback 0.3 the fourth has 0.027 of the first one's level.
    if (!loop && pattern.echo.delay > 0.0f) tail += pattern.echo.delay * 4.0;
    l.size = static_cast<std::size_t>(std::lround(std::min(l.body + tail, MusicSynth::kMaxSeconds) * sr));
    return l;
}

double Rate(int sampleRate) {
    return sampleRate > 0 ? sampleRate : 44100;
}

}  // namespace

std::size_t MusicSynth::SampleCount(const MusicPattern& pattern, bool loop, int sampleRate) {
    return LayOut(pattern, loop, Rate(sampleRate)).size;
}

// Adds to what `mix` already holds, so pass an empty buffer or the running sum of other tracks. An
// index out of range or an empty layout leaves it untouched.
void MusicSynth::RenderTrack(const MusicPattern& pattern, std::size_t trackIndex, bool loop, int sampleRate,
                             float pitch, std::vector<float>& mix) {
    const double sr = Rate(sampleRate);
    const Layout l = LayOut(pattern, loop, sr);
    if (trackIndex >= pattern.tracks.size() || l.size == 0) return;
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) pitch = 1.0f;
    mix.resize(l.size, 0.0f);
    const MusicTrack& track = pattern.tracks[trackIndex];
    const float swing = std::clamp(pattern.swing, 0.0f, 0.5f);
    const float trackGain =
        std::clamp(track.volume, 0.0f, 4.0f) * std::clamp(track.instrument.volume, 0.0f, 1.0f);
    for (NoteEvent note : CollectNotes(track, l.totalSteps, l.stepSeconds, swing)) {
        // Matters when the length cap cuts the pattern short. Notes come in start order, as swing
        // is at most half a step, so the first one past the body ends the work.
        if (note.start >= l.body) break;
        note.hz *= pitch;
        RenderNote(track.instrument, note, trackGain, sr, loop, mix);
    }
}

AudioClip MusicSynth::Render(const MusicPattern& pattern, bool loop, int sampleRate, float pitch,
                             float gain) {
    std::vector<float> mix(SampleCount(pattern, loop, sampleRate), 0.0f);
    for (std::size_t t = 0; t < pattern.tracks.size(); ++t)
        RenderTrack(pattern, t, loop, sampleRate, pitch, mix);
    return Finish(pattern, loop, sampleRate, gain, std::move(mix));
}

// Expects the complete sum of all tracks, and takes it by value as its working buffer. The order
// matters: the offset filter must see the echoed signal, and the fade comes last so that nothing
// alters the final zero.
AudioClip MusicSynth::Finish(const MusicPattern& pattern, bool loop, int sampleRate, float gain,
                             std::vector<float> mix) {
    AudioClip clip;
    clip.sampleRate = static_cast<int>(Rate(sampleRate));
    const double sr = clip.sampleRate;
    const std::size_t size = mix.size();

    // Feedback echo. On a loop it runs twice round so that the echoes of the
    // end are heard at the start too, which keeps the loop seamless.
    if (pattern.echo.delay > 0.0f && size > 0) {
        // At least one sample, so the delay line is not empty, and at most the clip's length.
        const auto delay =
            std::clamp<std::size_t>(static_cast<std::size_t>(pattern.echo.delay * sr), 1, size);
        const float feedback = std::clamp(pattern.echo.feedback, 0.0f, 0.9f);
        const float wet = std::clamp(pattern.echo.mix, 0.0f, 1.0f);
        std::vector<float> line(delay, 0.0f);
        std::vector<float> out(size, 0.0f);
        std::size_t pos = 0;
        const int passes = loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            // A single 1.0 with feedback 0.3 and mix 0.25 returns as 0.25 after one delay and
            // 0.075 after two. `line` and `pos` carry over between passes, so the second pass
            // starts with the end's echoes and overwrites the first pass's output.
            for (std::size_t i = 0; i < size; ++i) {
                const float delayed = line[pos];
                line[pos] = mix[i] + delayed * feedback;
                if (++pos == delay) pos = 0;
                out[i] = mix[i] + delayed * wet;
            }
        }
        mix.swap(out);
    }

    // DC blocker (one-pole high-pass near 20 Hz): kicks and slides leave an
    // offset that would eat headroom. Twice round on a loop, as the echo.
    {
        // About 0.99715 at 44100 Hz; closer to 1 lowers the corner frequency.
        const float r = 1.0f - static_cast<float>(2.0 * 3.14159265 * 20.0 / sr);
        float prevIn = 0.0f, prevOut = 0.0f;
        const int passes = loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const bool last = pass == passes - 1;
            for (std::size_t i = 0; i < size; ++i) {
                const float x = mix[i];
                const float y = x - prevIn + r * prevOut;
                prevIn = x;
                prevOut = y;
                // The first pass of a loop only settles the filter state. Storing its output would
                // make the second pass filter the signal twice.
                if (last) mix[i] = y;
            }
        }
    }

    const float master = std::clamp(pattern.volume, 0.0f, 4.0f) * std::max(gain, 0.0f);
    clip.samples.resize(size);
    for (std::size_t i = 0; i < size; ++i) clip.samples[i] = ToPcm16(mix[i] * master);
    // A sting must end in silence, not on a cut.
    if (!loop) {
        // Counted back from the end: at 44100 Hz, 441 samples are scaled, the last by 0 and the
        // earliest by 440/441. An empty clip gives a fade of 0 and skips the loop, and with it the
        // division.
        const auto fade = std::min<std::size_t>(size, static_cast<std::size_t>(0.01 * sr));
        for (std::size_t k = 0; k < fade; ++k) {
            auto& s = clip.samples[size - 1 - k];
            s = static_cast<std::int16_t>(std::lrint(s * (static_cast<float>(k) / static_cast<float>(fade))));
        }
    }
    return clip;
}

}  // namespace engine::audio
