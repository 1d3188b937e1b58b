#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/SfxSynth.h"
#include "engine/audio/StateVariableFilter.h"

using namespace engine::audio;

namespace {

// Upward zero crossings per second: the frequency of a plain tone.
double CrossingsPerSecond(const AudioClip& clip, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++crossings;
    }
    return crossings * static_cast<double>(clip.sampleRate) / static_cast<double>(to - from);
}

double Rms(const std::vector<float>& v, std::size_t from) {
    double e = 0;
    for (std::size_t i = from; i < v.size(); ++i) e += v[i] * v[i];
    return std::sqrt(e / static_cast<double>(v.size() - from));
}

SfxParams Tone(float hz) {
    SfxParams p;
    p.wave = Waveform::Sine;
    p.hz = hz;
    p.attack = 0;
    p.sustain = 0.5f;
    p.decay = 0;
    return p;
}

}  // namespace

TEST(SfxSynth, LengthPitchAndRepeatability) {
    const AudioClip a = SfxSynth::Render(Tone(440), 44100);
    EXPECT_EQ(a.samples.size(), 22050u);  // attack + sustain + decay
    EXPECT_NEAR(CrossingsPerSecond(a, 0, a.samples.size()), 440, 5);

    const AudioClip octave = SfxSynth::Render(Tone(440), 44100, 2.0f);
    EXPECT_NEAR(CrossingsPerSecond(octave, 0, octave.samples.size()), 880, 8);

    SfxParams slide = Tone(440);
    slide.slide = 2.0f;  // two octaves per second: 440 Hz -> 880 Hz after 0.5 s
    const AudioClip up = SfxSynth::Render(slide, 44100);
    EXPECT_NEAR(CrossingsPerSecond(up, 19845, 22050), 440 * std::exp2(0.95), 25);

    SfxParams noise;
    noise.wave = Waveform::Noise;
    noise.seed = 5;
    EXPECT_EQ(SfxSynth::Render(noise, 22050).samples, SfxSynth::Render(noise, 22050).samples);
    noise.seed = 6;
    EXPECT_NE(SfxSynth::Render(noise, 22050).samples, SfxSynth::Render(SfxParams{}, 22050).samples);
}

TEST(SfxSynth, FallingPitchEndsTheSoundAtItsFloor) {
    SfxParams drop = Tone(800);
    drop.slide = -4.0f;  // 800 -> 100 Hz (three octaves) in 0.75 s, but the floor is 200 Hz
    drop.sustain = 2.0f;
    drop.minHz = 200.0f;
    const AudioClip clip = SfxSynth::Render(drop, 44100);
    EXPECT_NEAR(clip.Seconds(), 0.5, 0.01);  // two octaves down
    EXPECT_EQ(clip.samples.back(), 0);
}

TEST(SfxSynth, StartsAndEndsWithoutAClick) {
    SfxParams square;
    square.attack = 0;
    square.decay = 0;
    square.volume = 1;
    const AudioClip clip = SfxSynth::Render(square, 44100);
    EXPECT_LT(std::abs(clip.samples.front()), 200);
    EXPECT_LT(std::abs(clip.samples.back()), 200);
}

TEST(MusicSynth, LoopIsExactlyThePatternAndSeamless) {
    MusicPattern m;
    m.bpm = 120;
    m.stepsPerBeat = 2;  // 0.25 s a step
    MusicTrack t;
    t.instrument.wave = Waveform::Triangle;
    t.instrument.release = 0.2f;
    t.steps = {{MusicStep::Kind::Note, 220}, {}, {}, {MusicStep::Kind::Note, 330}};  // the last note rings on
    m.tracks.push_back(t);

    const AudioClip loop = MusicSynth::Render(m, true, 22050);
    EXPECT_EQ(loop.samples.size(), 22050u);  // 4 steps of 0.25 s
    // The last note's release wraps into the start of the loop, so the two
    // ends join: the first samples are not silent, and no jump at the seam.
    int startLevel = 0;
    for (std::size_t i = 0; i < 200; ++i)
        startLevel = std::max(startLevel, std::abs(static_cast<int>(loop.samples[i])));
    EXPECT_GT(startLevel, 500);
    EXPECT_LT(std::abs(loop.samples.front() - loop.samples.back()), 2500);

    const AudioClip sting = MusicSynth::Render(m, false, 22050);
    EXPECT_GT(sting.samples.size(), loop.samples.size());  // keeps its tail
    EXPECT_EQ(sting.samples.back(), 0);
}

TEST(MusicSynth, HeldStepsLengthenANote) {
    MusicPattern m;
    m.bpm = 60;
    m.stepsPerBeat = 1;  // 1 s a step
    MusicTrack t;
    t.instrument.sustainLevel = 1.0f;
    t.instrument.release = 0.01f;
    t.steps = {{MusicStep::Kind::Note, 200}, {MusicStep::Kind::Hold}, {}, {}};
    m.tracks.push_back(t);
    const AudioClip clip = MusicSynth::Render(m, true, 8000);
    auto level = [&](double at) {
        int peak = 0;
        const auto i0 = static_cast<std::size_t>(at * 8000);
        for (std::size_t i = i0; i < i0 + 400; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
        return peak;
    };
    EXPECT_GT(level(1.5), 1000);  // held through the second step
    EXPECT_LT(level(2.5), 50);    // silent on the rest
}

TEST(StateVariableFilter, LowPassCutsHighsAndKeepsLows) {
    const float rate = 44100;
    auto through = [&](float toneHz, float cutoff) {
        StateVariableFilter f;
        f.SetCutoff(cutoff, rate);
        std::vector<float> in(8820), out(8820);
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] = std::sin(2.0f * 3.14159265f * toneHz * static_cast<float>(i) / rate);
            out[i] = f.Process(in[i]);
        }
        return 20.0 * std::log10(Rms(out, 2000) / Rms(in, 2000));
    };
    EXPECT_NEAR(through(100, 600), 0.0, 0.5);
    EXPECT_LT(through(5000, 600), -30.0);  // two poles: ~12 dB per octave
    EXPECT_NEAR(through(600, 600), -3.0, 0.5);
    EXPECT_NEAR(through(5000, 0), 0.0, 0.01);  // 0 = open
}
