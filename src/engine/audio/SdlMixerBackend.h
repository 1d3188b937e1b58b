#pragma once
// Real output through SDL2_mixer. The device is opened on the first voice
// (lazily, so a game that never sounds never touches the audio driver), as
// 16-bit mono at the clips' rate; clips become mixer chunks that play
// straight from the clips' memory. Each channel carries a low-pass effect
// for the mixer snapshots, running on the audio thread and steered through
// atomics.
//
// With no usable sound device the backend logs one info line and goes on in
// silent mode: voices then play in simulated time, exactly as in the null
// backend, so the game behaves the same with or without sound.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SimulatedVoices.h"

struct Mix_Chunk;

namespace engine::audio {

class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    int AddClip(const AudioClip& clip) override;
    void ClearClips() override;
    VoiceHandle StartVoice(const VoiceStart& start) override;
    void StopVoice(VoiceHandle voice, float fadeOutSeconds) override;
    bool IsVoicePlaying(VoiceHandle voice) const override;
    void SetVoiceVolume(VoiceHandle voice, float volume) override;
    void SetVoiceLowPass(VoiceHandle voice, float hz) override;
    void Update(float unscaledDeltaSeconds) override;
    int MaxVoices() const override { return kChannels; }

    enum class State { NotOpened, Open, Silent };
    State DeviceState() const { return m_state; }
    // Opens the device now if it is not yet (normally done by the first voice).
    bool Open();

    // Per-channel filter state shared with the audio thread.
    struct ChannelFilter;

private:
    struct Clip {
        const AudioClip* source = nullptr;
        Mix_Chunk* chunk = nullptr;
    };
    int ChannelOf(VoiceHandle voice) const;
    void MakeChunk(Clip& clip);
    void Close();

    State m_state = State::NotOpened;
    int m_rate = 0;
    std::vector<Clip> m_clips;
    std::uint32_t m_owner[kChannels] = {};  // voice id owning each channel
    std::uint32_t m_generation[kChannels] = {};
    std::unique_ptr<ChannelFilter[]> m_filters;
    SimulatedVoices m_silent;
    std::vector<double> m_clipSeconds;
    bool m_warnedRate = false;
};

}  // namespace engine::audio
