/*
 * Stands in for a sound device: it keeps clip lengths instead of samples, lets `m_voices` time the
 * playing voices, and logs the calls it receives in a fixed ring. Operations go through Record,
 * which claims a slot that the caller then fills in. Calls and StartCount read the ring back,
 * oldest first, and see only what it still retains.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cstring>

namespace engine::audio {

// Longer names are cut to the array's size, so a later comparison sees the shortened form.
void BackendCall::SetItem(std::string_view name) {
    m_itemLength = static_cast<std::uint8_t>(std::min(name.size(), m_item.size()));
    std::memcpy(m_item.data(), name.data(), m_itemLength);
}

NullAudioBackend::NullAudioBackend() : m_voices(kVoices), m_ring(kCallCapacity) {
    m_clipSeconds.reserve(256);
}

// The slot is reset first because it may hold an older call. In a ring of 4, six calls leave
// `m_next` at 2, `m_retained` at 4 and `m_total` at 6. Fill in the returned reference before
// recording again.
BackendCall& NullAudioBackend::Record(BackendCallKind kind) {
    BackendCall& call = m_ring[m_next];
    call = BackendCall{};
    call.kind = kind;
    call.time = m_voices.Now();
    m_next = (m_next + 1) % m_ring.size();
    ++m_total;
    m_retained = std::min<std::uint64_t>(m_retained + 1, m_ring.size());
    return call;
}

int NullAudioBackend::AddClip(const AudioClip& clip) {
    m_clipSeconds.push_back(clip.Seconds());
    const int index = static_cast<int>(m_clipSeconds.size()) - 1;
    Record(BackendCallKind::AddClip).clip = index;
    return index;
}

// Clip indices restart at 0 afterwards, so indices handed out earlier must be dropped.
void NullAudioBackend::ClearClips() {
    m_voices.StopAll();
    m_clipSeconds.clear();
    Record(BackendCallKind::ClearClips);
}

VoiceHandle NullAudioBackend::StartVoice(const VoiceStart& start) {
    // A refused start returns an empty handle and leaves no record.
    if (start.clip < 0 || start.clip >= static_cast<int>(m_clipSeconds.size())) return {};
    const VoiceHandle voice = m_voices.Start(m_clipSeconds[static_cast<std::size_t>(start.clip)], start.loop,
                                             start.volume, start.lowPassHz);
    BackendCall& call = Record(BackendCallKind::StartVoice);
    call.voice = voice;
    call.clip = start.clip;
    call.variant = start.variant;
    call.value = start.volume;
    call.lowPassHz = start.lowPassHz;
    call.loop = start.loop;
    call.SetItem(start.item);
    // A separate copy, so the item's name can still be found after the ring has overwritten the
    // start call.
    m_voiceItems[voice.id & 0xFF] = call;
    return voice;
}

std::string_view NullAudioBackend::VoiceItem(VoiceHandle voice) const {
    const BackendCall& call = m_voiceItems[voice.id & 0xFF];
    // Voices whose ids share the low eight bits share a slot; comparing the whole handle keeps an
    // older voice from getting a newer one's name.
    return call.voice == voice ? call.Item() : std::string_view{};
}

void NullAudioBackend::StopVoice(VoiceHandle voice, float fadeOutSeconds) {
    BackendCall& call = Record(BackendCallKind::StopVoice);
    call.voice = voice;
    call.value = fadeOutSeconds;
    call.SetItem(VoiceItem(voice));
    m_voices.Stop(voice, fadeOutSeconds);
}

bool NullAudioBackend::IsVoicePlaying(VoiceHandle voice) const {
    return m_voices.IsPlaying(voice);
}

void NullAudioBackend::SetVoiceVolume(VoiceHandle voice, float volume) {
    BackendCall& call = Record(BackendCallKind::SetVoiceVolume);
    call.voice = voice;
    call.value = volume;
    call.SetItem(VoiceItem(voice));
    m_voices.SetVolume(voice, volume);
}

void NullAudioBackend::SetVoiceLowPass(VoiceHandle voice, float hz) {
    BackendCall& call = Record(BackendCallKind::SetVoiceLowPass);
    call.voice = voice;
    call.value = hz;
    call.lowPassHz = hz;
    call.SetItem(VoiceItem(voice));
    m_voices.SetLowPass(voice, hz);
}

// Not recorded, so frame updates do not push other calls out of the ring.
void NullAudioBackend::Update(float unscaledDeltaSeconds) {
    m_voices.Advance(unscaledDeltaSeconds);
}

std::vector<BackendCall> NullAudioBackend::Calls() const {
    std::vector<BackendCall> calls;
    calls.reserve(static_cast<std::size_t>(m_retained));
    const std::size_t size = m_ring.size();
    // Adding `size` first keeps the unsigned subtraction from wrapping: size 8, next 2 and
    // retained 5 give slot 5, then 6, 7, 0 and 1.
    const std::size_t first = (m_next + size - static_cast<std::size_t>(m_retained)) % size;
    for (std::size_t i = 0; i < m_retained; ++i) calls.push_back(m_ring[(first + i) % size]);
    return calls;
}

// `m_next` stays where it is; old slots become unreachable and are reset when reused.
void NullAudioBackend::ClearCalls() {
    m_retained = 0;
    m_total = 0;
}

// Starts already overwritten, or made before ClearCalls, are not counted.
int NullAudioBackend::StartCount(std::string_view item) const {
    int count = 0;
    const std::size_t size = m_ring.size();
    const std::size_t first = (m_next + size - static_cast<std::size_t>(m_retained)) % size;
    for (std::size_t i = 0; i < m_retained; ++i) {
        const BackendCall& call = m_ring[(first + i) % size];
        if (call.kind == BackendCallKind::StartVoice && call.Item() == item) ++count;
    }
    return count;
}

}  // namespace engine::audio
