/*
 * Plays voices through a mixer library loaded at run time, or in simulated time when the device
 * cannot be had. The first voice triggers Open, which claims the process-wide device flag,
 * resolves the library, opens the device and turns the clips registered so far into chunks. From
 * then on m_state decides where each call goes: to the mixer channels or to m_silent. A handle
 * packs a channel number with a generation, so calls on a voice whose channel has been reused are
 * ignored. The main thread passes cutoffs to the audio thread through atomics.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/audio/StateVariableFilter.h"
#include "engine/core/Log.h"

namespace engine::audio {

struct SdlMixerBackend::ChannelFilter {
    // Written by the main thread.
    std::atomic<float> cutoffHz{0.0f};
    // The callback compares this with seenSerial and resets the filter when they differ, so a new
    // voice does not inherit the previous one's filter memory.
    std::atomic<std::uint32_t> serial{0};  // bumped when a new voice starts
    // Audio thread only.
    StateVariableFilter filter;
    // Starts at a value no real cutoff has, so the first block configures the filter even when the
    // requested cutoff is 0.
    float appliedHz = -1.0f;
    std::uint32_t seenSerial = 0;
    float sampleRate = 44100.0f;
};

namespace {

// Six bits hold 0 to 63, which leaves 26 bits of a 32-bit voice id for the generation.
constexpr std::uint32_t kChannelBits = 6;  // 32 channels fit

// Shared by all backends in the process; held from a successful claim in Open until Close or a
// failed opening.
std::atomic<bool> g_deviceTaken{false};

// Runs on the audio thread for every mixed block of a channel.
void LowPassEffect(int /*channel*/, void* stream, int length, void* user) {
    auto* f = static_cast<SdlMixerBackend::ChannelFilter*>(user);
    // Acquire pairs with the release in StartVoice: once the new serial is seen, the cutoff stored
    // before it is visible too.
    const std::uint32_t serial = f->serial.load(std::memory_order_acquire);
    if (serial != f->seenSerial) {
        f->seenSerial = serial;
        f->filter.Reset();
    }
    const float hz = f->cutoffHz.load(std::memory_order_relaxed);
    // Coefficients are recomputed only on a change, not for every block.
    if (hz != f->appliedHz) {
        f->appliedHz = hz;
        f->filter.SetCutoff(hz, f->sampleRate);
    }
    if (f->filter.IsOpen()) return;
    auto* samples = static_cast<Sint16*>(stream);
    // The length is in bytes: a 2048-byte mono block holds 1024 samples.
    const int count = length / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
        const float y = f->filter.Process(static_cast<float>(samples[i]));
        // The filter can overshoot the 16-bit range, and an out-of-range float has no defined
        // conversion to Sint16.
        samples[i] = static_cast<Sint16>(std::clamp(y, -32768.0f, 32767.0f));
    }
}

// The mixer library (and the codec libraries it pulls in) is opened on the
// first Open, not at program start: headless runs and runs that never play
// a sound never load it.
struct MixerLibrary {
    // The types come from the SDL_mixer header through decltype, which is unevaluated: signatures
    // stay matched without linking against the library.
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_GroupOldest) GroupOldest = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_FadeOutChannel) FadeOutChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    bool loaded = false;
};

// Main thread only (Open is).
const MixerLibrary* LoadMixer() {
    static MixerLibrary lib;
    static bool tried = false;
    // Loading is attempted once per process; later calls get the first result, including a
    // failure.
    if (tried) return lib.loaded ? &lib : nullptr;
    tried = true;
    void* object = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!object) {
        Log::Infof("Audio: the mixer library cannot be loaded ({}); the game runs silently", SDL_GetError());
        return nullptr;
    }
    bool complete = true;
    const auto Load = [&](auto& fn, const char* name) {
        // The cast takes its target type from the slot itself, so each name must be paired with
        // its own field. A missing symbol clears `complete`, and the check after the list rejects
        // the library as a whole.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(object, name));
        if (!fn) complete = false;
    };
    Load(lib.OpenAudioDevice, "Mix_OpenAudioDevice");
    Load(lib.AllocateChannels, "Mix_AllocateChannels");
    Load(lib.RegisterEffect, "Mix_RegisterEffect");
    Load(lib.HaltChannel, "Mix_HaltChannel");
    Load(lib.UnregisterAllEffects, "Mix_UnregisterAllEffects");
    Load(lib.FreeChunk, "Mix_FreeChunk");
    Load(lib.CloseAudio, "Mix_CloseAudio");
    Load(lib.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    Load(lib.GroupAvailable, "Mix_GroupAvailable");
    Load(lib.GroupOldest, "Mix_GroupOldest");
    Load(lib.Volume, "Mix_Volume");
    Load(lib.FadeOutChannel, "Mix_FadeOutChannel");
    Load(lib.Playing, "Mix_Playing");
    Load(lib.PlayChannelTimed, "Mix_PlayChannelTimed");
    if (!complete) {
        Log::Info("Audio: the mixer library lacks a function the game uses; the game runs silently");
        // Pointers already filled in now dangle, but `loaded` is still false, so no caller
        // receives them.
        SDL_UnloadObject(object);
        return nullptr;
    }
    lib.loaded = true;  // stays loaded for the rest of the run
    return &lib;
}

// Set by Open before the state becomes Open; the other methods use it only in that state.
const MixerLibrary* g_mix = nullptr;

// Maps 0..1 onto the mixer's integer scale, whose maximum is 128: 0.5 gives 64, 1.7 is clamped to
// 128, and NaN or infinity gives 0.
int MixerVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerBackend::SdlMixerBackend() : m_silent(kChannels) {
    m_clipSeconds.reserve(256);
}

SdlMixerBackend::~SdlMixerBackend() {
    Close();
}

// Only the first call does the work; later ones report its outcome. A backend that went silent
// stays so, since Close runs only from the destructor. The first clip with a positive rate sets
// the device rate: if it is 22050 Hz, a later 44100 Hz clip gets no chunk.
bool SdlMixerBackend::Open() {
    if (m_state != State::NotOpened) return m_state == State::Open;
    m_rate = 44100;
    for (const auto& clip : m_clips) {
        if (clip.source && clip.source->sampleRate > 0) {
            m_rate = clip.source->sampleRate;
            break;
        }
    }
    // SDL2_mixer has one device and one set of channels per process: a second
    // backend opening it would share (and fight over) the first one's
    // channels, so it stays silent instead.
    bool expected = false;
    // The exchange claims the flag in one atomic step. Every failure path below must give it back,
    // or no later backend could open the device.
    if (!g_deviceTaken.compare_exchange_strong(expected, true)) {
        Log::Info("Audio: the sound device is in use by another audio system; this one runs silently");
        m_state = State::Silent;
        return false;
    }
    g_mix = LoadMixer();
    if (!g_mix) {
        g_deviceTaken = false;
        m_state = State::Silent;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_deviceTaken = false;
        Log::Infof("Audio: no sound device ({}); the game runs silently", SDL_GetError());
        m_state = State::Silent;
        return false;
    }
    // No format changes allowed: the mixer then converts to whatever the
    // device wants, and chunks can hold our mono 16-bit samples as they are.
    if (g_mix->OpenAudioDevice(m_rate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        Log::Infof("Audio: no sound device ({}); the game runs silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceTaken = false;
        m_state = State::Silent;
        return false;
    }
    g_mix->AllocateChannels(kChannels);
    m_filters = std::make_unique<ChannelFilter[]>(kChannels);
    for (int ch = 0; ch < kChannels; ++ch) {
        // Set before the effect is registered, because the audio thread reads this plain field
        // without synchronisation.
        m_filters[static_cast<std::size_t>(ch)].sampleRate = static_cast<float>(m_rate);
        g_mix->RegisterEffect(ch, LowPassEffect, nullptr, &m_filters[static_cast<std::size_t>(ch)]);
    }
    m_state = State::Open;
    // Clips added before the device opened get their chunks here, now that the rate and g_mix are
    // known; AddClip handles later ones.
    for (auto& clip : m_clips) MakeChunk(clip);
    return true;
}

void SdlMixerBackend::Close() {
    if (m_state == State::Open) {
        // Playback stops first, because channels read the chunks freed below and the callback uses
        // m_filters, which is destroyed after this returns.
        g_mix->HaltChannel(-1);
        for (int ch = 0; ch < kChannels; ++ch) g_mix->UnregisterAllEffects(ch);
        for (auto& clip : m_clips) {
            if (clip.chunk) g_mix->FreeChunk(clip.chunk);
            clip.chunk = nullptr;
        }
        g_mix->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceTaken = false;
    }
    m_state = State::NotOpened;
}

// Leaves the chunk null for a missing, empty or wrong-rate clip; StartVoice then returns an empty
// handle. The rate warning is logged once per backend.
void SdlMixerBackend::MakeChunk(Clip& clip) {
    if (!clip.source || clip.source->samples.empty()) return;
    if (clip.source->sampleRate != m_rate) {
        if (!m_warnedRate) {
            Log::Warningf("Audio: a clip at {} Hz cannot play on the {} Hz mixer; it stays silent",
                          clip.source->sampleRate, m_rate);
            m_warnedRate = true;
        }
        return;
    }
    // The mixer only reads the samples; the non-const pointer is its API's.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.source->samples.data()));
    // The chunk borrows the samples, so the AudioClip must stay alive and unmodified until
    // ClearClips or Close. The size is in bytes: 1000 samples make 2000.
    clip.chunk =
        g_mix->QuickLoad_RAW(bytes, static_cast<Uint32>(clip.source->samples.size() * sizeof(std::int16_t)));
}

// Keeps a pointer to the caller's clip, not a copy. The returned index is its position in both
// m_clips and m_clipSeconds, which must grow together, and holds until ClearClips.
int SdlMixerBackend::AddClip(const AudioClip& clip) {
    m_clips.push_back({&clip, nullptr});
    m_clipSeconds.push_back(clip.Seconds());
    if (m_state == State::Open) MakeChunk(m_clips.back());
    return static_cast<int>(m_clips.size()) - 1;
}

void SdlMixerBackend::ClearClips() {
    if (m_state == State::Open) {
        // Channels may still be reading clip memory, so they are halted before the chunks go and
        // before the caller can release the clips.
        g_mix->HaltChannel(-1);
        for (auto& clip : m_clips) {
            if (clip.chunk) g_mix->FreeChunk(clip.chunk);
        }
    }
    m_silent.StopAll();
    m_clips.clear();
    m_clipSeconds.clear();
    // Zero matches no live voice, so old handles stop resolving. m_generation is kept, so that a
    // channel's next voice gets a different id from its last.
    std::fill(std::begin(m_owner), std::end(m_owner), 0u);
}

int SdlMixerBackend::ChannelOf(VoiceHandle voice) const {
    if (!voice || m_state != State::Open) return -1;
    // The low six bits are the channel: id 197 is 3 * 64 + 5, generation 3 on channel 5. They can
    // encode up to 63, hence the range check before m_owner is indexed.
    const int ch = static_cast<int>(voice.id & ((1u << kChannelBits) - 1));
    if (ch >= kChannels || m_owner[ch] != voice.id) return -1;
    return ch;
}

VoiceHandle SdlMixerBackend::StartVoice(const VoiceStart& start) {
    if (start.clip < 0 || start.clip >= static_cast<int>(m_clips.size())) return {};
    if (m_state == State::NotOpened) Open();
    if (m_state == State::Silent) {
        return m_silent.Start(m_clipSeconds[static_cast<std::size_t>(start.clip)], start.loop, start.volume,
                              start.lowPassHz);
    }
    Mix_Chunk* chunk = m_clips[static_cast<std::size_t>(start.clip)].chunk;
    if (!chunk) return {};

    // Takes a free channel, or else steals the one playing longest. GroupOldest can also find
    // nothing if the last voice ends between the two calls; channel 0 then serves.
    int ch = g_mix->GroupAvailable(-1);
    if (ch < 0) {
        ch = g_mix->GroupOldest(-1);
        if (ch < 0) ch = 0;
        g_mix->HaltChannel(ch);
    }
    ChannelFilter& filter = m_filters[static_cast<std::size_t>(ch)];
    filter.cutoffHz.store(start.lowPassHz, std::memory_order_relaxed);
    // Must follow the cutoff store: the release makes that cutoff visible to a callback that sees
    // the new serial.
    filter.serial.fetch_add(1, std::memory_order_release);
    // Set before playback starts, so the first mixed block does not use the channel's previous
    // volume.
    g_mix->Volume(ch, MixerVolume(start.volume));
    // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit.
    if (g_mix->PlayChannelTimed(ch, chunk, start.loop ? -1 : 0, -1) < 0) return {};

    // The generation wraps within 26 bits and skips 0: after 67108863 comes 1. Otherwise channel 0
    // could produce id 0, which marks a channel without an owner.
    std::uint32_t gen = (m_generation[ch] + 1) & ((1u << (32 - kChannelBits)) - 1);
    if (gen == 0) gen = 1;
    m_generation[ch] = gen;
    m_owner[ch] = (gen << kChannelBits) | static_cast<std::uint32_t>(ch);
    return VoiceHandle{m_owner[ch]};
}

void SdlMixerBackend::StopVoice(VoiceHandle voice, float fadeOutSeconds) {
    if (m_state == State::Silent) {
        m_silent.Stop(voice, fadeOutSeconds);
        return;
    }
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    // Rounds to whole milliseconds: 0.25 s fades over 250 ms, while 0.0004 s, negative and
    // non-finite values halt at once.
    const int ms =
        std::isfinite(fadeOutSeconds) ? static_cast<int>(std::lround(fadeOutSeconds * 1000.0f)) : 0;
    if (ms > 0) {
        // The owner is kept during the fade, so IsVoicePlaying stays true until the mixer finishes
        // it.
        g_mix->FadeOutChannel(ch, ms);
    } else {
        g_mix->HaltChannel(ch);
        m_owner[ch] = 0;
    }
}

bool SdlMixerBackend::IsVoicePlaying(VoiceHandle voice) const {
    if (m_state == State::Silent) return m_silent.IsPlaying(voice);
    const int ch = ChannelOf(voice);
    // A voice that ended by itself still owns its channel until the next start there, so ownership
    // alone does not prove that it plays.
    return ch >= 0 && g_mix->Playing(ch) != 0;
}

void SdlMixerBackend::SetVoiceVolume(VoiceHandle voice, float volume) {
    if (m_state == State::Silent) {
        m_silent.SetVolume(voice, volume);
        return;
    }
    const int ch = ChannelOf(voice);
    if (ch >= 0) g_mix->Volume(ch, MixerVolume(volume));
}

void SdlMixerBackend::SetVoiceLowPass(VoiceHandle voice, float hz) {
    if (m_state == State::Silent) {
        m_silent.SetLowPass(voice, hz);
        return;
    }
    const int ch = ChannelOf(voice);
    // Relaxed is enough, as no other data is published with this value; the callback compares it
    // at its next block.
    if (ch >= 0) m_filters[static_cast<std::size_t>(ch)].cutoffHz.store(hz, std::memory_order_relaxed);
}

void SdlMixerBackend::Update(float unscaledDeltaSeconds) {
    // An open device advances its voices on the audio thread; only simulated voices need the frame
    // time.
    if (m_state == State::Silent) m_silent.Advance(unscaledDeltaSeconds);
}

}  // namespace engine::audio
