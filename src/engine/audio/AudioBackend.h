#pragma once
// What the audio system needs from an output: clips registered once, voices
// started, stopped, re-levelled and filtered. Volumes handed over are final
// (item × category × snapshot × global × mute, 0..1). Main thread only.
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Identifies one started voice; 0 is no voice. A handle of a voice that has
// ended stays harmless: operations on it do nothing.
struct VoiceHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

struct VoiceStart {
    int clip = -1;
    float volume = 1.0f;
    float lowPassHz = 0.0f;  // 0 = unfiltered
    bool loop = false;
    // For recording and diagnostics only.
    std::string_view item;
    int variant = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Registers a clip and returns its index. The clip must stay alive and
    // unmoved until ClearClips() or the backend's destruction.
    virtual int AddClip(const AudioClip& clip) = 0;
    // Stops every voice and forgets every clip.
    virtual void ClearClips() = 0;

    // Starts a voice; returns no voice when it cannot (unknown clip). When
    // every voice is busy, the oldest one is ended to make room.
    virtual VoiceHandle StartVoice(const VoiceStart& start) = 0;
    // Ends a voice, fading it out over `fadeOutSeconds` (0 = at once).
    virtual void StopVoice(VoiceHandle voice, float fadeOutSeconds) = 0;
    virtual bool IsVoicePlaying(VoiceHandle voice) const = 0;
    virtual void SetVoiceVolume(VoiceHandle voice, float volume) = 0;
    // Low-pass cutoff in Hz, 0 = unfiltered.
    virtual void SetVoiceLowPass(VoiceHandle voice, float hz) = 0;

    // Advances time-based work by the frame's unscaled time.
    virtual void Update(float unscaledDeltaSeconds) = 0;
    // Voices that can sound at once.
    virtual int MaxVoices() const = 0;
};

}  // namespace engine::audio
