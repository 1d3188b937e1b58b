/*
 * Turns a catalogue into playable items and runs their voices. A load builds categories, items and
 * a sorted name index; clips are attached at once or, after a background load, batch by batch from
 * Update. Play picks a variant, claims a slot in m_voices and starts a backend voice, while volume
 * changes and snapshot transitions reach running voices through Refresh. Voices and waiting loops
 * refer to items by index, so Install empties both before it builds a new set. There is no locking
 * beyond the done flag of a batch, so calls belong on one thread, which must keep calling Update.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::audio {
namespace {

// Cutoffs at or above this count as an open filter; transitions between an
// open and a closed filter sweep from here, on a logarithmic scale, so the
// sweep sounds even.
constexpr float kOpenHz = 20000.0f;

// NaN and infinity become 0, so a bad value gives silence and never spreads into the volume
// products.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Interpolates in octaves, not in hertz: halfway from open (20000) to 200 Hz is 2000 Hz, not
// 10100. A cutoff of 0 means open on the way in and on the way out; results within 0.1 % of
// kOpenHz return 0, so rounding in the logarithms cannot leave a filter almost open.
float CutoffLerp(float from, float to, float t) {
    const float a = from > 0.0f && from < kOpenHz ? from : kOpenHz;
    const float b = to > 0.0f && to < kOpenHz ? to : kOpenHz;
    const float hz = std::exp2(std::log2(a) + (std::log2(b) - std::log2(a)) * t);
    return hz >= kOpenHz * 0.999f ? 0.0f : hz;
}

}  // namespace

// A null backend is replaced by the silent one, so the other methods use m_backend without a
// check.
AudioSystem::AudioSystem(Random& random, std::unique_ptr<AudioBackend> backend)
    : m_random(random), m_backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    if (Audio::Current() == this) Audio::SetCurrent(nullptr);
    // The backend plays straight from the memory in m_clips, so it lets go of the clips and is
    // destroyed here, in the body, while that memory still exists.
    m_backend->ClearClips();
    m_backend.reset();
}

// A catalogue that fails to parse leaves the one already installed in place and still playing;
// only m_lastError changes.
bool AudioSystem::LoadCatalogue(const std::filesystem::path& assetRoot) {
    AudioCatalogue::Result result = AudioCatalogue::Load(assetRoot);
    if (!result.catalogue) {
        m_lastError = result.error;
        Log::Errorf("Audio: {}", result.error);
        return false;
    }
    m_lastError.clear();
    LoadCatalogue(*result.catalogue);
    return true;
}

// Sound being made for a catalogue on worker threads. The first batch
// holds what the first screens need (music and interface cues), the second
// the rest; the main thread takes each in when it is done.
struct AudioSystem::Background {
    // The worker fills rendered and fromCache, then sets done; the main thread reads them only
    // after it has seen done. The adopted flag belongs to the main thread alone, so it needs no
    // atomic.
    struct Batch {
        AudioCatalogue catalogue;  // the batch's items only
        std::size_t firstItem = 0;  // where they start in the full catalogue
        Rendered rendered;
        bool fromCache = false;
        std::atomic<bool> done{false};
        bool adopted = false;
    };
    Batch batches[2];
    std::thread worker;
    std::chrono::steady_clock::time_point started;

    ~Background() {
        // Destroying a joinable std::thread ends the program. Joining in the destructor body also
        // keeps the batches alive until the worker has stopped writing to them, so dropping a
        // Background can block until both batches are made.
        if (worker.joinable()) worker.join();
    }
};

namespace {

bool NeededFirst(const AudioItemDef& item) {
    return item.category == "Music" || item.category == "UI";
}

}  // namespace

// The blocking load: returns when every clip has been read or rendered and handed to the backend.
void AudioSystem::LoadCatalogue(const AudioCatalogue& catalogue) {
    const auto started = std::chrono::steady_clock::now();
    // Waits for a running worker and discards its batches. They are attached by item position, so
    // left in place they would put their sounds on the wrong items of the new catalogue.
    m_background.reset();
    Rendered rendered;
    m_loadedFromCache = false;
    if (!m_cacheFolder.empty()) {
        if (auto cached = ClipCache::Read(m_cacheFolder, catalogue)) {
            rendered = std::move(*cached);
            m_loadedFromCache = true;
        }
    }
    if (!m_loadedFromCache) {
        rendered = SoundGenerator::RenderAll(catalogue);
        // Must come before Install, which moves the clips out of rendered and would leave nothing
        // to write.
        if (!m_cacheFolder.empty()) ClipCache::Write(m_cacheFolder, catalogue, rendered);
    }
    Install(catalogue, &rendered);

    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::size_t samples = 0;
    for (const auto& clip : m_clips) samples += clip->samples.size();
    Log::Infof("Audio: {} items in {} categories, {} clips ({:.1f} s of sound) {} in {:.0f} ms",
               m_items.size(), m_categories.size(), m_clips.size(),
               static_cast<double>(samples) / std::max(catalogue.sampleRate, 1),
               m_loadedFromCache ? "read from the cache" : "generated", ms);
}

// Returns as soon as the items exist; their clips stay -1 until Update adopts the batches. Until
// then a one-shot is skipped and a loop waits. With generate false no batch ever comes, so items
// can be looked up but make no sound.
bool AudioSystem::LoadCatalogueInBackground(const std::filesystem::path& assetRoot, bool generate) {
    AudioCatalogue::Result result = AudioCatalogue::Load(assetRoot);
    if (!result.catalogue) {
        m_lastError = result.error;
        Log::Errorf("Audio: {}", result.error);
        return false;
    }
    m_lastError.clear();
    m_background.reset();
    AudioCatalogue catalogue = std::move(*result.catalogue);
    // Items needed first go first, so each batch is one run of items.
    std::stable_partition(catalogue.items.begin(), catalogue.items.end(), NeededFirst);
    // Installed after the partition, so positions in m_items match the item order the batches are
    // cut from.
    Install(catalogue, nullptr);
    m_loadedFromCache = false;
    if (!generate) {
        Log::Infof("Audio: {} items in {} categories; no sound made (none is played)", m_items.size(),
                   m_categories.size());
        return true;
    }

    auto background = std::make_unique<Background>();
    background->started = std::chrono::steady_clock::now();
    // After the partition this count is also the index where the second batch starts: with 30
    // items of which 8 are Music or UI, the batches cover 0..7 and 8..29.
    const auto firstCount = static_cast<std::size_t>(
        std::count_if(catalogue.items.begin(), catalogue.items.end(), NeededFirst));
    for (int b = 0; b < 2; ++b) {
        auto& batch = background->batches[b];
        // Copying the whole catalogue carries over the sample rate and the other settings; only
        // the item list is then cut down to the batch.
        batch.catalogue = catalogue;
        batch.catalogue.items.clear();
        batch.firstItem = b == 0 ? 0 : firstCount;
        const std::size_t end = b == 0 ? firstCount : catalogue.items.size();
        batch.catalogue.items.assign(catalogue.items.begin() + static_cast<std::ptrdiff_t>(batch.firstItem),
                                     catalogue.items.begin() + static_cast<std::ptrdiff_t>(end));
        // Each batch is its own cache entry, keyed by the text and the batch.
        batch.catalogue.contentHash = catalogue.contentHash * 0x100000001b3ull + static_cast<std::uint64_t>(b + 1);
    }
    // The worker holds a plain pointer. Moving the unique_ptr into m_background does not move the
    // object, and its destructor joins the worker, so the pointer stays valid for the whole run.
    Background* work = background.get();
    // Copied for the thread, which then never reads a member that the main thread could change.
    const std::filesystem::path cacheFolder = m_cacheFolder;
    background->worker = std::thread([work, cacheFolder] {
        for (auto& batch : work->batches) {
            if (!cacheFolder.empty()) {
                if (auto cached = ClipCache::Read(cacheFolder, batch.catalogue)) {
                    batch.rendered = std::move(*cached);
                    batch.fromCache = true;
                }
            }
            if (!batch.fromCache) {
                batch.rendered = SoundGenerator::RenderAll(batch.catalogue);
                if (!cacheFolder.empty()) ClipCache::Write(cacheFolder, batch.catalogue, batch.rendered);
            }
            // The release store pairs with the acquire load in AdoptSounds: whoever sees true also
            // sees the finished rendered data and fromCache.
            batch.done.store(true, std::memory_order_release);
        }
    });
    m_background = std::move(background);
    return true;
}

// Hands finished batches to the backend on the calling thread. Without wait it takes what is ready
// and returns; with wait it first joins the worker, after which both batches are done and are
// adopted in this same call.
void AudioSystem::AdoptSounds(bool wait) {
    if (!m_background) return;
    if (wait && m_background->worker.joinable()) m_background->worker.join();
    bool all = true;
    for (auto& batch : m_background->batches) {
        // The first batch is often in several frames before the second, so later calls must pass
        // over it.
        if (batch.adopted) continue;
        if (!batch.done.load(std::memory_order_acquire)) {
            all = false;
            break;  // batches arrive in order
        }
        AttachClips(batch.rendered, batch.firstItem);
        batch.adopted = true;
    }
    if (!all) return;
    // Read before the reset below, which destroys the batches. One rendered batch is enough for
    // the load to count as generated.
    const bool fromCache = m_background->batches[0].fromCache && m_background->batches[1].fromCache;
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              m_background->started)
                        .count();
    m_background.reset();  // joins the finished worker
    m_loadedFromCache = fromCache;
    Log::Infof("Audio: {} clips {} in the background, all in after {:.0f} ms", m_clips.size(),
               fromCache ? "read from the cache" : "generated", ms);
}

// Replaces everything a catalogue defines. With rendered null the items start without clips;
// otherwise its clips are moved out.
void AudioSystem::Install(const AudioCatalogue& catalogue, Rendered* rendered) {
    // The order matters: voices stop first, then the backend forgets its clips, and only then is
    // the memory it plays from freed. The name index goes before the items because its names point
    // into them.
    StopAllVoices();
    m_backend->ClearClips();
    m_itemIndex.clear();
    m_items.clear();
    m_clips.clear();
    m_categories.clear();
    m_warned.clear();
    m_waitingLoops.clear();

    for (const auto& def : catalogue.categories) {
        Category c;
        c.name = def.name;
        c.authored = def.volume;
        m_categories.push_back(std::move(c));
    }
    m_items.reserve(catalogue.items.size());
    for (std::size_t i = 0; i < catalogue.items.size(); ++i) {
        const AudioItemDef& def = catalogue.items[i];
        std::vector<std::string> keys;
        // Checking the first variant is enough, since either every variant of an item has a key or
        // none has. An empty list makes the item unkeyed.
        if (!def.variants.empty() && !def.variants.front().key.empty())
            for (const AudioVariantDef& v : def.variants) keys.push_back(v.key);
        // Categories are already filled, as FindCategory needs them. An unknown category gives -1,
        // and such an item plays without category volume or filter. Each clip starts at -1, which
        // Play reads as not made yet.
        m_items.emplace_back(def.name, FindCategory(def.category), def.selection, def.sequenceEnd, def.volume,
                             def.pitch, def.loop, def.voiceLimit, std::vector<int>(def.variants.size(), -1),
                             std::move(keys));
    }
    if (rendered) AttachClips(*rendered, 0);
    // Names point into m_items, which is not resized again until the next load.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_itemIndex.push_back({m_items[i].Name(), static_cast<int>(i)});
    }
    // FindItem does a binary search, so the index must stay sorted by name.
    std::sort(m_itemIndex.begin(), m_itemIndex.end(),
              [](const NameIndex& a, const NameIndex& b) { return a.name < b.name; });

    m_snapshots = catalogue.snapshots;
    m_snapshotName.clear();
    m_snapMoving = false;
    // Zero seconds applies the default snapshot within this call, so the first sound already
    // starts with its volumes and cutoffs.
    if (FindSnapshot(kDefaultSnapshot)) TransitionToSnapshot(kDefaultSnapshot, 0.0f);
}

// Entry i of rendered belongs to item firstItem + i. Surplus entries are ignored, and a variant
// without a clip keeps -1.
void AudioSystem::AttachClips(Rendered& rendered, std::size_t firstItem) {
    for (std::size_t i = 0; i < rendered.size() && firstItem + i < m_items.size(); ++i) {
        AudioItem& item = m_items[firstItem + i];
        for (std::size_t v = 0; v < rendered[i].size() && static_cast<int>(v) < item.VariantCount(); ++v) {
            if (!rendered[i][v]) continue;
            // The backend is given the clip itself, and moving the pointer into m_clips afterwards
            // does not move that clip, so the address the backend plays from stays good.
            item.SetVariantClip(static_cast<int>(v), m_backend->AddClip(*rendered[i][v]));
            m_clips.push_back(std::move(rendered[i][v]));
        }
    }
    // Loops asked for while their sound was being made start now.
    std::vector<WaitingLoop> waiting;
    // Loops still without a sound are pushed back below; swapping the list out first keeps that
    // from changing the vector being walked.
    waiting.swap(m_waitingLoops);
    for (const WaitingLoop& w : waiting) {
        if (m_items[static_cast<std::size_t>(w.item)].VariantClip(w.variant) >= 0)
            StartVariant(w.item, w.variant);
        else
            m_waitingLoops.push_back(w);
    }
}

int AudioSystem::FindItem(std::string_view name) const {
    auto it = std::lower_bound(m_itemIndex.begin(), m_itemIndex.end(), name,
                               [](const NameIndex& e, std::string_view n) { return e.name < n; });
    // lower_bound gives the first name not less than the one sought, which may be a different
    // name, hence the comparison.
    return it != m_itemIndex.end() && it->name == name ? it->index : -1;
}

int AudioSystem::FindCategory(std::string_view name) const {
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Callers may ask for a wrong name every frame, so each pair of kind and name is logged once.
// Install clears the set, and a new catalogue warns afresh.
void AudioSystem::WarnOnce(const char* what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    if (m_warned.insert(std::move(key)).second) {
        Log::Warningf("Audio: no {} named \"{}\"", what, name);
    }
}

float AudioSystem::EffectiveVolume(const AudioItem& item) const {
    if (m_muted) return 0.0f;
    float v = item.Volume() * m_globalVolume;
    if (item.CategoryIndex() >= 0) {
        const Category& c = m_categories[static_cast<std::size_t>(item.CategoryIndex())];
        v *= c.authored * c.volume * c.snapVolume;
    }
    return v;
}

// Clears the bookkeeping only. A voice that is still sounding has to be stopped through the
// backend first, since its handle is lost here.
void AudioSystem::ReleaseVoice(Voice& voice) {
    voice = Voice{};
}

// Returns an empty slot, and stops a voice to get one if it must. Slots whose sound has ended
// since the last Update are reclaimed on the way.
AudioSystem::Voice* AudioSystem::FreeSlot() {
    Voice* oldest = nullptr;
    Voice* oldestOneShot = nullptr;
    for (auto& v : m_voices) {
        if (v.item < 0) return &v;
        if (!m_backend->IsVoicePlaying(v.handle)) {
            ReleaseVoice(v);
            return &v;
        }
        if (!oldest || v.order < oldest->order) oldest = &v;
        if (!m_items[static_cast<std::size_t>(v.item)].IsLooping() &&
            (!oldestOneShot || v.order < oldestOneShot->order)) {
            oldestOneShot = &v;
        }
    }
    // All busy: a one-shot gives way before a loop (music keeps playing).
    Voice* victim = oldestOneShot ? oldestOneShot : oldest;
    // With a loop of order 1 and one-shots of order 5 and 9, the one-shot 5 is stopped. The loop
    // would go only if every slot held a loop.
    m_backend->StopVoice(victim->handle, 0.0f);
    ReleaseVoice(*victim);
    return victim;
}

void AudioSystem::Play(std::string_view name) {
    const int index = FindItem(name);
    if (index < 0) {
        WarnOnce("audio item", name);
        return;
    }
    AudioItem& item = m_items[static_cast<std::size_t>(index)];
    if (item.VariantCount() == 0) return;
    // The choice is recorded even if the clip is not ready, so a sequence moves on although
    // nothing is heard.
    const int variant = item.ChooseVariant(m_random, m_variantKey);
    if (item.VariantClip(variant) < 0) {
        // Its sound is still being made: a one-shot now would sound late.
        if (item.IsLooping()) m_waitingLoops.push_back({index, variant});
        return;
    }
    StartVariant(index, variant);
}

// Called by Play and, for loops that had to wait, by AttachClips; both make sure the variant has a
// clip first.
void AudioSystem::StartVariant(int index, int variant) {
    AudioItem& item = m_items[static_cast<std::size_t>(index)];
    // Voice limit: the oldest instance of this item gives way.
    int playing = 0;
    Voice* oldestOwn = nullptr;
    for (auto& v : m_voices) {
        if (v.item != index) continue;
        // Ended voices are dropped before counting, so they do not use up the limit.
        if (!m_backend->IsVoicePlaying(v.handle)) {
            ReleaseVoice(v);
            continue;
        }
        ++playing;
        if (!oldestOwn || v.order < oldestOwn->order) oldestOwn = &v;
    }
    Voice* slot = nullptr;
    // With a limit of 4, the fifth play cuts off the oldest of the four and takes over its slot.
    // Other items lose a voice only when FreeSlot finds no room.
    if (playing >= item.VoiceLimit() && oldestOwn) {
        m_backend->StopVoice(oldestOwn->handle, 0.0f);
        ReleaseVoice(*oldestOwn);
        slot = oldestOwn;
    } else {
        slot = FreeSlot();
    }

    VoiceStart start;
    start.clip = item.VariantClip(variant);
    start.volume = EffectiveVolume(item);
    start.lowPassHz = item.CategoryIndex() >= 0
                          ? m_categories[static_cast<std::size_t>(item.CategoryIndex())].cutoff
                          : 0.0f;
    start.loop = item.IsLooping();
    start.item = item.Name();
    start.variant = variant;
    const VoiceHandle handle = m_backend->StartVoice(start);
    // The slot was released above and is filled only after this check, so a failed start leaves it
    // free.
    if (!handle) return;
    slot->item = index;
    slot->handle = handle;
    // A rising number: the smallest order is the oldest voice, both for the voice limit and in
    // FreeSlot.
    slot->order = ++m_playCounter;
    // Refresh compares against these, so they must hold exactly what the backend was given.
    slot->sentVolume = start.volume;
    slot->sentCutoff = start.lowPassHz;
}

void AudioSystem::Stop(std::string_view name) {
    const int index = FindItem(name);
    if (index < 0) {
        WarnOnce("audio item", name);
        return;
    }
    // Without this, a loop stopped while its sound was still being made would start once the clip
    // arrived.
    std::erase_if(m_waitingLoops, [index](const WaitingLoop& w) { return w.item == index; });
    for (auto& v : m_voices) {
        if (v.item != index) continue;
        m_backend->StopVoice(v.handle, 0.0f);
        ReleaseVoice(v);
    }
}

// A negative or non-finite fade counts as 0 and stops at once. Waiting loops of the category are
// dropped too, as they have nothing to fade.
void AudioSystem::StopCategory(std::string_view category, float fadeOutSeconds) {
    const int index = FindCategory(category);
    if (index < 0) {
        WarnOnce("audio category", category);
        return;
    }
    const float fade = std::isfinite(fadeOutSeconds) ? std::max(fadeOutSeconds, 0.0f) : 0.0f;
    std::erase_if(m_waitingLoops, [&](const WaitingLoop& w) {
        return m_items[static_cast<std::size_t>(w.item)].CategoryIndex() == index;
    });
    for (auto& v : m_voices) {
        if (v.item < 0 || m_items[static_cast<std::size_t>(v.item)].CategoryIndex() != index) continue;
        m_backend->StopVoice(v.handle, fade);
        // A fading voice keeps its slot (and counts as playing) until its
        // fade is over; at once means gone now.
        if (fade <= 0.0f) ReleaseVoice(v);
    }
}

bool AudioSystem::IsPlaying(std::string_view name) const {
    const int index = FindItem(name);
    if (index < 0) {
        WarnOnce("audio item", name);
        return false;
    }
    for (const auto& v : m_voices) {
        // The slot alone does not prove that a sound is heard: it stays filled after the sound
        // ends until something releases it, so the backend is asked as well.
        if (v.item == index && m_backend->IsVoicePlaying(v.handle)) return true;
    }
    // A loop waiting for its sound counts as playing: it will be.
    for (const WaitingLoop& w : m_waitingLoops) {
        if (w.item == index) return true;
    }
    return false;
}

// Counts voices the backend is playing, fading ones included. Unlike in IsPlaying, loops waiting
// for their sound do not count.
int AudioSystem::PlayingVoiceCount() const {
    int count = 0;
    for (const auto& v : m_voices) {
        if (v.item >= 0 && m_backend->IsVoicePlaying(v.handle)) ++count;
    }
    return count;
}

// Sets one factor of the category, clamped to 0..1; the authored volume and the snapshot's share
// stay as they are, and running voices follow at once.
void AudioSystem::SetCategoryVolume(std::string_view category, float volume) {
    const int index = FindCategory(category);
    if (index < 0) {
        WarnOnce("audio category", category);
        return;
    }
    m_categories[static_cast<std::size_t>(index)].volume = Clamp01(volume);
    Refresh(false);
}

// Gives back the value from SetCategoryVolume, not the volume heard. An unknown category gives 0
// without a warning.
float AudioSystem::CategoryVolume(std::string_view category) const {
    const int index = FindCategory(category);
    return index < 0 ? 0.0f : m_categories[static_cast<std::size_t>(index)].volume;
}

// The cutoff as it stands now, part-way values of a transition included. 0 means an open filter,
// but also an unknown category.
float AudioSystem::CategoryLowPass(std::string_view category) const {
    const int index = FindCategory(category);
    return index < 0 ? 0.0f : m_categories[static_cast<std::size_t>(index)].cutoff;
}

void AudioSystem::SetGlobalVolume(float volume) {
    m_globalVolume = Clamp01(volume);
    Refresh(false);
}

// Voices run on at volume 0 and new ones start at 0, so unmuting brings a loop back where it has
// got to, not at its start.
void AudioSystem::MuteSound(bool muted) {
    m_muted = muted;
    Refresh(false);
}

AudioItem* AudioSystem::GetAudioItem(std::string_view name) {
    const int index = FindItem(name);
    if (index < 0) {
        WarnOnce("audio item", name);
        return nullptr;
    }
    // Points into m_items, so the next catalogue load makes it invalid; do not keep it across one.
    return &m_items[static_cast<std::size_t>(index)];
}

// Brings running voices in line with the current volumes and, if asked, cutoffs. Only values that
// differ from the last ones sent go to the backend, so calling it each frame of a transition is
// cheap. Cutoffs change only through snapshots, so the volume setters pass false.
void AudioSystem::Refresh(bool cutoffs) {
    for (auto& v : m_voices) {
        if (v.item < 0) continue;
        const AudioItem& item = m_items[static_cast<std::size_t>(v.item)];
        const float volume = EffectiveVolume(item);
        if (volume != v.sentVolume) {
            m_backend->SetVoiceVolume(v.handle, volume);
            v.sentVolume = volume;
        }
        if (cutoffs && item.CategoryIndex() >= 0) {
            const float hz = m_categories[static_cast<std::size_t>(item.CategoryIndex())].cutoff;
            if (hz != v.sentCutoff) {
                m_backend->SetVoiceLowPass(v.handle, hz);
                v.sentCutoff = hz;
            }
        }
    }
}

void AudioSystem::StopAllVoices() {
    for (auto& v : m_voices) {
        if (v.item < 0) continue;
        m_backend->StopVoice(v.handle, 0.0f);
        ReleaseVoice(v);
    }
}

const MixerSnapshot* AudioSystem::FindSnapshot(std::string_view name) const {
    for (const auto& s : m_snapshots) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Starts from the values in force now, so a transition that interrupts another goes on from where
// that one stood, without a jump.
void AudioSystem::TransitionToSnapshot(std::string_view name, float seconds) {
    const MixerSnapshot* snapshot = FindSnapshot(name);
    if (!snapshot) {
        WarnOnce("mixer snapshot", name);
        return;
    }
    m_snapshotName = snapshot->name;
    for (auto& c : m_categories) {
        c.fromVolume = c.snapVolume;
        c.fromCutoff = c.cutoff;
        // A category the snapshot does not mention returns to full snapshot volume and an open
        // filter, instead of keeping what the previous snapshot set.
        c.toVolume = 1.0f;
        c.toCutoff = 0.0f;
    }
    for (const auto& sc : snapshot->categories) {
        const int index = FindCategory(sc.category);
        if (index < 0) continue;
        m_categories[static_cast<std::size_t>(index)].toVolume = sc.volume;
        m_categories[static_cast<std::size_t>(index)].toCutoff = sc.lowPassHz;
    }
    m_snapElapsed = 0.0f;
    m_snapDuration = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    m_snapMoving = true;
    // With a duration of 0 this call completes the change; otherwise it sets the starting point
    // and Update carries it on.
    ApplySnapshotProgress();
}

void AudioSystem::ApplySnapshotProgress() {
    if (!m_snapMoving) return;
    // The test avoids dividing by zero: no duration means finished.
    const float t = m_snapDuration > 0.0f ? std::min(m_snapElapsed / m_snapDuration, 1.0f) : 1.0f;
    for (auto& c : m_categories) {
        // Going from 1.0 to 0.2 over 2 s, after 0.5 s t is 0.25 and the volume 0.8.
        c.snapVolume = c.fromVolume + (c.toVolume - c.fromVolume) * t;
        // The end takes the target itself, so no rounding from the logarithmic sweep remains.
        c.cutoff = t >= 1.0f ? c.toCutoff : CutoffLerp(c.fromCutoff, c.toCutoff, t);
    }
    if (t >= 1.0f) m_snapMoving = false;
    Refresh(true);
}

void AudioSystem::OnFrameStart(World& world) {
    // Unscaled time keeps fades and transitions running at normal speed while game time is slowed
    // or paused.
    Update(world.time().unscaledDeltaTime());
}

// Finished sounds are adopted first, so loops that waited for them start before the backend
// advances. Ended voices are released last, which also catches those that finished during this
// step. A negative or non-finite step counts as 0.
void AudioSystem::Update(float unscaledDeltaSeconds) {
    const float dt = std::isfinite(unscaledDeltaSeconds) ? std::max(unscaledDeltaSeconds, 0.0f) : 0.0f;
    AdoptSounds(false);
    m_backend->Update(dt);
    if (m_snapMoving) {
        m_snapElapsed += dt;
        ApplySnapshotProgress();
    }
    for (auto& v : m_voices) {
        if (v.item >= 0 && !m_backend->IsVoicePlaying(v.handle)) ReleaseVoice(v);
    }
}

}  // namespace engine::audio
