/*
 * Supplies the catalogue text and the fixture that the audio tests build on. SetUp parses the
 * text, loads it into an AudioSystem and clears the backend's log, so a test body starts with no
 * calls recorded. The lookup helpers then answer from that log, by item name. Tests without the
 * fixture parse kCatalogue themselves, so a change to its volumes, lengths or variants moves
 * expected numbers in several test files.
 */
#pragma once
// A small catalogue written for the tests: lengths and volumes chosen so the
// expected numbers can be worked out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Random.h"

namespace audiotest {

// Every one-shot "blip" lasts exactly 0.2 s (no attack or decay).
inline const char* kCatalogue = R"({
  "sampleRate": 22050,
  "categories": [
    {"name": "SFX_Player", "volume": 0.5},
    {"name": "SFX_Pickups"},
    {"name": "MUS", "volume": 0.8}
  ],
  "snapshots": [
    {"name": "Default"},
    {"name": "MusicLowPass", "categories": [{"category": "MUS", "volume": 0.5, "lowPassHz": 600}]}
  ],
  "sfxPresets": {"blip": {"wave": "square", "hz": 440, "attack": 0, "sustain": 0.2, "decay": 0}},
  "items": [
    {"name": "Hop", "category": "SFX_Player", "volume": 0.8, "sfx": {"preset": "blip"},
     "variants": [{"seed": 1}, {"seed": 2}, {"seed": 3}, {"seed": 4}]},
    {"name": "Thud", "category": "SFX_Player", "voiceLimit": 2, "sfx": {"preset": "blip"}},
    {"name": "Swarm", "category": "SFX_Player", "voiceLimit": 32, "sfx": {"preset": "blip"}},
    {"name": "Coin", "category": "SFX_Pickups", "selection": "sequence", "sfx": {"preset": "blip"},
     "variants": [{"semitones": 0}, {"semitones": 2}, {"semitones": 4}]},
    {"name": "CoinHold", "category": "SFX_Pickups", "selection": "sequence", "sequenceEnd": "hold",
     "sfx": {"preset": "blip"}, "variants": [{}, {"semitones": 5}]},
    {"name": "Theme", "category": "MUS", "loop": true,
     "music": {"bpm": 120, "stepsPerBeat": 2, "tracks": [{"instrument": {"wave": "triangle"}, "notes": "C4 - E4 -"}]}}
  ]
})";

// Member order matters: members are built from top to bottom, audio needs random, and backend is a
// reference taken from audio. Tests that replay the random picks repeat the seed 1234.
struct AudioFixture : ::testing::Test {
    engine::Random random{1234};
    engine::audio::AudioSystem audio{random};
    engine::audio::NullAudioBackend& backend = static_cast<engine::audio::NullAudioBackend&>(audio.Backend());

    void SetUp() override {
        auto parsed = engine::audio::AudioCatalogue::Parse(kCatalogue, "test catalogue");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // empty system.
        ASSERT_TRUE(parsed.catalogue) << parsed.error;
        audio.LoadCatalogue(*parsed.catalogue);
        backend.ClearCalls();
    }

    // The voice of the most recent start of `item`.
    engine::audio::VoiceHandle LastVoice(std::string_view item) const {
        // Stays a default handle if the item never started. Otherwise each match overwrites the
        // one before, leaving the newest.
        engine::audio::VoiceHandle voice;
        for (const auto& call : backend.Calls()) {
            if (call.kind == engine::audio::BackendCallKind::StartVoice && call.Item() == item)
                voice = call.voice;
        }
        return voice;
    }
    int LastVariant(std::string_view item) const {
        // Variants count from 0, so -1 can only mean that the item never started.
        int variant = -1;
        for (const auto& call : backend.Calls()) {
            if (call.kind == engine::audio::BackendCallKind::StartVoice && call.Item() == item)
                variant = call.variant;
        }
        return variant;
    }
};

}  // namespace audiotest
