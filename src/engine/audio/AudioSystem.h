#pragma once
// The audio toolkit of one World: named items with variants and a selection
// rule, categories with volumes, a global volume and mute, two-way mixer
// snapshot transitions, over a backend (SDL2_mixer, or the recording null
// backend when headless). Main thread only.
//
// As a World service it advances itself at the start of every frame by the
// frame's unscaled time (sounds play on while the game is paused or slowed);
// without a World, call Update once a frame.
//
// Play, Stop, IsPlaying and the volume calls never allocate once the
// catalogue is loaded (an unknown name's one-time warning aside).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioItem.h"
#include "engine/audio/MixerSnapshot.h"
#include "engine/core/Service.h"

namespace engine {
class Random;
}

namespace engine::audio {

class AudioSystem : public Service {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr const char* kDefaultSnapshot = "Default";

    // Variants are drawn from `random` (the World's), so runs replay from
    // their seed. Without a backend the recording null backend is used.
    explicit AudioSystem(Random& random, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Reads <assetRoot>/Audio/items.json, generates every sound and replaces
    // the current catalogue. On a broken file, logs the error (file and JSON
    // path), keeps the current catalogue and returns false.
    bool LoadCatalogue(const std::filesystem::path& assetRoot);
    // Same from an already parsed catalogue.
    void LoadCatalogue(const AudioCatalogue& catalogue);
    // Reads the catalogue and sets its items up at once, without their sound:
    // with `generate`, worker threads read it from the cache or make it
    // (music and interface cues first) while the game starts; without, it
    // is never made (a headless run that plays nothing). An item whose sound
    // has not arrived skips a one-shot (it never plays late) and starts a
    // loop when its sound arrives; its variant is chosen either way, so the
    // game's random draws do not depend on timing. False on a broken file.
    bool LoadCatalogueInBackground(const std::filesystem::path& assetRoot, bool generate);
    // Takes in sound made in the background; each frame does this at its
    // start. With `wait`, first waits for all of it.
    void AdoptSounds(bool wait);
    // No sound is being made in the background.
    bool SoundsSettled() const { return m_background == nullptr; }
    // Where generated sound is kept between runs (the user data folder's
    // audio cache); empty = always generate. Read by the next load.
    void SetCacheFolder(std::filesystem::path folder) { m_cacheFolder = std::move(folder); }
    // True when the last load read its sounds from the cache.
    bool LastLoadUsedCache() const { return m_loadedFromCache; }
    const std::string& LastLoadError() const { return m_lastError; }

    // --- The game's operations, by name. ---
    // One play of the item, choosing its variant by the item's rule. An
    // unknown name plays nothing and is logged once at warning level.
    void Play(std::string_view item);
    // Ends every playing instance of the item.
    void Stop(std::string_view item);
    // Keyed items play their variant of this key from the next play on
    // (what plays already plays on). Empty: every keyed item's first variant.
    void SetVariantKey(std::string_view key) { m_variantKey = key; }
    const std::string& VariantKey() const { return m_variantKey; }
    // Ends everything playing in the category, fading over `fadeOutSeconds`.
    void StopCategory(std::string_view category, float fadeOutSeconds);
    bool IsPlaying(std::string_view item) const;
    // 0 (mute) .. 1 (the category's authored level); clamped.
    void SetCategoryVolume(std::string_view category, float volume);
    float CategoryVolume(std::string_view category) const;
    void SetGlobalVolume(float volume);
    float GlobalVolume() const { return m_globalVolume; }
    // Silences all output while set (an advertisement on screen), on top of
    // the global volume.
    void MuteSound(bool muted);
    bool IsSoundMuted() const { return m_muted; }
    // The item, for its last chosen variant; nullptr (logged once) if unknown.
    AudioItem* GetAudioItem(std::string_view item);

    // --- Mixer snapshots. ---
    const MixerSnapshot* FindSnapshot(std::string_view name) const;
    // Moves the mix to the snapshot over `seconds` (0 = at once). Unknown
    // names are logged once and change nothing.
    void TransitionToSnapshot(std::string_view snapshot, float seconds);
    // Name of the snapshot the mix is at or moving to.
    const std::string& CurrentSnapshot() const { return m_snapshotName; }
    // Current low-pass cutoff applied to a category, Hz (0 = open).
    float CategoryLowPass(std::string_view category) const;

    void Update(float unscaledDeltaSeconds);
    void OnFrameStart(World& world) override;

    AudioBackend& Backend() { return *m_backend; }
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    const AudioItem& ItemAt(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    int PlayingVoiceCount() const;

private:
    struct Category {
        std::string name;
        float authored = 1.0f;  // the catalogue's level
        float volume = 1.0f;    // the game's setting, 0..1
        // Snapshot state: current, and the transition's ends.
        float snapVolume = 1.0f, fromVolume = 1.0f, toVolume = 1.0f;
        float cutoff = 0.0f, fromCutoff = 0.0f, toCutoff = 0.0f;
    };
    struct Voice {
        int item = -1;  // -1 = free
        VoiceHandle handle;
        std::uint64_t order = 0;
        float sentVolume = 0.0f;
        float sentCutoff = 0.0f;
    };
    struct NameIndex {
        std::string_view name;
        int index;
    };

    using Rendered = std::vector<std::vector<std::unique_ptr<AudioClip>>>;
    struct Background;
    struct WaitingLoop {
        int item;
        int variant;
    };
    // Replaces the catalogue; `rendered` null: items without sound yet.
    void Install(const AudioCatalogue& catalogue, Rendered* rendered);
    void AttachClips(Rendered& rendered, std::size_t firstItem);
    void StartVariant(int index, int variant);

    int FindItem(std::string_view name) const;
    int FindCategory(std::string_view name) const;
    void WarnOnce(const char* what, std::string_view name) const;
    float EffectiveVolume(const AudioItem& item) const;
    void ReleaseVoice(Voice& voice);
    Voice* FreeSlot();
    void Refresh(bool cutoffs);
    void StopAllVoices();
    void ApplySnapshotProgress();

    Random& m_random;
    std::string m_variantKey;
    // Clips are declared before the backend so the backend, which plays
    // from their memory, is destroyed first.
    std::vector<std::unique_ptr<AudioClip>> m_clips;
    std::unique_ptr<AudioBackend> m_backend;

    std::vector<AudioItem> m_items;
    std::vector<NameIndex> m_itemIndex;  // sorted by name
    std::vector<Category> m_categories;
    std::vector<MixerSnapshot> m_snapshots;
    std::array<Voice, kMaxVoices> m_voices{};
    std::uint64_t m_playCounter = 0;

    float m_globalVolume = 1.0f;
    bool m_muted = false;
    std::string m_snapshotName;
    float m_snapElapsed = 0.0f;
    float m_snapDuration = 0.0f;
    bool m_snapMoving = false;

    std::string m_lastError;
    std::filesystem::path m_cacheFolder;
    bool m_loadedFromCache = false;
    mutable std::set<std::string, std::less<>> m_warned;

    std::vector<WaitingLoop> m_waitingLoops;
    // Last, so it is gone (its workers joined) before anything they fill.
    std::unique_ptr<Background> m_background;
};

}  // namespace engine::audio
