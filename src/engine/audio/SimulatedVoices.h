#pragma once
// Voices that play in simulated time: a voice sounds from its start until
// its clip's length has elapsed (never, for a loop, until stopped), a fade-out
// ends it once the fade's length has elapsed. Used where no sound is heard:
// the recording null backend and a mixer without a sound device. Fixed
// capacity and no allocation after construction.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

class SimulatedVoices {
public:
    explicit SimulatedVoices(int capacity);

    // Starts a voice of `seconds` length; the oldest voice is replaced when
    // all are busy.
    VoiceHandle Start(double seconds, bool loop, float volume, float lowPassHz);
    void Stop(VoiceHandle voice, float fadeOutSeconds);
    void StopAll();
    bool IsPlaying(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    void SetLowPass(VoiceHandle voice, float hz);
    // -1 when the voice does not play.
    float Volume(VoiceHandle voice) const;
    float LowPass(VoiceHandle voice) const;

    void Advance(double seconds);
    double Now() const { return m_now; }
    int Capacity() const { return static_cast<int>(m_slots.size()); }
    int PlayingCount() const;

private:
    struct Slot {
        std::uint32_t id = 0;  // 0 = free
        std::uint32_t generation = 0;
        double started = 0.0;
        double ends = 0.0;  // infinity for an unstopped loop
        float volume = 0.0f;
        float lowPassHz = 0.0f;
    };
    const Slot* Find(VoiceHandle voice) const;
    Slot* Find(VoiceHandle voice);

    std::vector<Slot> m_slots;
    double m_now = 0.0;
};

}  // namespace engine::audio
