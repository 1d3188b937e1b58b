#pragma once
// A short piece of music as note patterns: tracks of steps played by simple
// synthesised instruments. Rendered once at load into a loop or a sting.
#include <cstdint>
#include <vector>

#include "engine/audio/Waveform.h"

namespace engine::audio {

struct MusicInstrument {
    Waveform wave = Waveform::Square;
    float volume = 0.3f;
    float duty = 0.5f;
    // Note envelope, seconds (sustainLevel 0..1): the level rises over
    // `attack`, falls to `sustainLevel` over `decay`, holds while the note is
    // held and fades over `release` after it.
    float attack = 0.005f;
    float decay = 0.1f;
    float sustainLevel = 0.6f;
    float release = 0.08f;
    float vibratoDepth = 0.0f;  // semitones
    float vibratoHz = 5.0f;
    float slide = 0.0f;        // octaves per second from the note's start (drums: falling)
    float lowPassHz = 0.0f;    // 0 = off
    float resonance = 0.0f;    // 0..1
    float detuneCents = 0.0f;  // a second oscillator this far sharp, for width
    float hz = 110.0f;         // pitch of "x" (drum) steps
    std::uint32_t seed = 7;
};

// One step of a track.
struct MusicStep {
    enum class Kind : std::uint8_t { Rest, Hold, Note };
    Kind kind = Kind::Rest;
    float hz = 0.0f;  // for notes
};

struct MusicTrack {
    MusicInstrument instrument;
    float volume = 1.0f;
    std::vector<MusicStep> steps;  // shorter tracks repeat to the longest's length
};

struct MusicEcho {
    float delay = 0.0f;  // seconds; 0 = no echo
    float feedback = 0.3f;
    float mix = 0.25f;
};

struct MusicPattern {
    float bpm = 120.0f;
    int stepsPerBeat = 4;
    int repeats = 1;     // the whole pattern played this many times
    float swing = 0.0f;  // 0..0.5: every second step starts this fraction of a step late
    float volume = 1.0f;
    MusicEcho echo;
    std::vector<MusicTrack> tracks;

    double StepSeconds() const { return 60.0 / (static_cast<double>(bpm) * stepsPerBeat); }
};

}  // namespace engine::audio
