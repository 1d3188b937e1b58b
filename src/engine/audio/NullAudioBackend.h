#pragma once
// The silent backend for headless runs and tests. It records every call it
// receives (the most recent kCallCapacity of them, in a ring that never
// allocates after construction) and keeps each voice playing for its clip's
// length in simulated time, advanced by Update.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SimulatedVoices.h"

namespace engine::audio {

enum class BackendCallKind { AddClip, ClearClips, StartVoice, StopVoice, SetVoiceVolume, SetVoiceLowPass };

struct BackendCall {
    BackendCallKind kind = BackendCallKind::AddClip;
    VoiceHandle voice;
    int clip = -1;
    int variant = -1;
    // StartVoice and SetVoiceVolume: volume; StopVoice: fade-out seconds;
    // SetVoiceLowPass and StartVoice's lowPassHz: cutoff.
    float value = 0.0f;
    float lowPassHz = 0.0f;
    bool loop = false;
    double time = 0.0;  // simulated seconds at the call

    std::string_view Item() const { return {m_item.data(), m_itemLength}; }
    void SetItem(std::string_view name);

private:
    std::array<char, 64> m_item{};  // copied: a record outlives catalogue reloads
    std::uint8_t m_itemLength = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    static constexpr int kVoices = 32;
    static constexpr std::size_t kCallCapacity = 4096;

    NullAudioBackend();

    int AddClip(const AudioClip& clip) override;
    void ClearClips() override;
    VoiceHandle StartVoice(const VoiceStart& start) override;
    void StopVoice(VoiceHandle voice, float fadeOutSeconds) override;
    bool IsVoicePlaying(VoiceHandle voice) const override;
    void SetVoiceVolume(VoiceHandle voice, float volume) override;
    void SetVoiceLowPass(VoiceHandle voice, float hz) override;
    void Update(float unscaledDeltaSeconds) override;
    int MaxVoices() const override { return kVoices; }

    // The retained calls, oldest first.
    std::vector<BackendCall> Calls() const;
    // Calls received since construction or ClearCalls, retained or not.
    std::uint64_t TotalCalls() const { return m_total; }
    void ClearCalls();
    // Retained StartVoice calls for `item`.
    int StartCount(std::string_view item) const;

    // Current volume and cutoff of a playing voice, -1 when it does not play.
    float VoiceVolume(VoiceHandle voice) const { return m_voices.Volume(voice); }
    float VoiceLowPass(VoiceHandle voice) const { return m_voices.LowPass(voice); }
    // Item of a voice as started (empty when unknown).
    std::string_view VoiceItem(VoiceHandle voice) const;
    int PlayingVoiceCount() const { return m_voices.PlayingCount(); }
    int ClipCount() const { return static_cast<int>(m_clipSeconds.size()); }
    double Now() const { return m_voices.Now(); }

private:
    BackendCall& Record(BackendCallKind kind);

    SimulatedVoices m_voices;
    std::vector<double> m_clipSeconds;
    std::vector<BackendCall> m_ring;
    std::size_t m_next = 0;
    std::uint64_t m_total = 0;
    std::uint64_t m_retained = 0;
    // Item of each simulated slot, copied at start (for StopVoice records).
    std::array<BackendCall, kVoices> m_voiceItems{};
};

}  // namespace engine::audio
