#pragma once
// Parameters of one generated sound effect, in physical units. The shape is
// the classic retro effect synthesiser's: one oscillator, an envelope, a
// pitch slide with acceleration, vibrato, a one-time pitch jump (arpeggio),
// a repeat that restarts the slide, duty sweep, resonant low-pass and
// high-pass filters with sweeps, and a flanger.
#include <cstdint>

#include "engine/audio/Waveform.h"

namespace engine::audio {

struct SfxParams {
    Waveform wave = Waveform::Square;
    float volume = 0.5f;  // peak level before the item's own volume, 0..1

    // Envelope, seconds. The level rises over `attack`, holds over `sustain`
    // (starting `punch` above full and easing down to it), then falls to
    // silence over `decay`.
    float attack = 0.0f;
    float sustain = 0.1f;
    float punch = 0.0f;
    float decay = 0.2f;

    // Pitch. `hz` is the start frequency; `slide` moves it in octaves per
    // second and `slideAccel` changes the slide (octaves per second squared).
    // The sound ends early once a falling pitch drops below `minHz` (0 = never).
    float hz = 440.0f;
    float minHz = 0.0f;
    float slide = 0.0f;
    float slideAccel = 0.0f;

    float vibratoDepth = 0.0f;  // semitones either side
    float vibratoHz = 0.0f;

    // After `arpTime` seconds (0 = off) the pitch is multiplied by `arpRatio`.
    float arpRatio = 1.0f;
    float arpTime = 0.0f;

    // Every `repeatTime` seconds (0 = off) the slide and arpeggio restart.
    float repeatTime = 0.0f;

    float duty = 0.5f;       // square wave only, 0..1
    float dutySweep = 0.0f;  // duty change per second

    // Filters: cutoffs in Hz (0 = off), sweeps in octaves per second.
    float lowPassHz = 0.0f;
    float lowPassSweep = 0.0f;
    float resonance = 0.0f;  // 0..1
    float highPassHz = 0.0f;
    float highPassSweep = 0.0f;

    // Flanger: a delayed copy mixed in; `flangerMs` is the delay and
    // `flangerSweep` its change in milliseconds per second (0 ms = off).
    float flangerMs = 0.0f;
    float flangerSweep = 0.0f;

    std::uint32_t seed = 1;  // noise sequence; variants differ by seed

    float Seconds() const { return attack + sustain + decay; }
};

}  // namespace engine::audio
