/*
 * Drives AudioSystem by item, category and snapshot name, then reads the null backend to see which
 * variant started, at what volume and cutoff, and whether the voice still sounds. The TEST_F cases
 * share the small catalogue and seeded random source of AudioFixture; the plain TEST cases build
 * their own systems, because they need two of them, a World, or a catalogue on disk. Voices age by
 * the seconds handed to Update or World::Tick, so lengths and fades are checked without waiting in
 * real time. Where random draws matter, two sources with equal seeds are compared: they stay in
 * step only if both were drawn from alike.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "AudioTestCatalogue.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine::audio;
using audiotest::AudioFixture;

namespace {

// Reads the variant back after each play, because LastVariant reports just the latest start of the
// item. A play that started nothing would show up as the previous variant again, or as -1 on the
// first play.
std::vector<int> PlayVariants(AudioFixture& f, const char* item, int plays) {
    std::vector<int> variants;
    for (int i = 0; i < plays; ++i) {
        f.audio.Play(item);
        variants.push_back(f.LastVariant(item));
    }
    return variants;
}

}  // namespace

// Moves the remembered index by hand between plays. The next sequence pick is worked out from that
// index, so -1 means "nothing chosen yet" and leads to variant 0, while 0 leads to 1.
TEST_F(AudioFixture, SequenceStepsThroughVariantsAndRestartsAfterReset) {
    EXPECT_EQ(PlayVariants(*this, "Coin", 4), (std::vector<int>{0, 1, 2, 0}));  // wraps after the last

    // The character's coin run: reset to -1 after a pause, and the next coin
    // starts at the first (lowest) variant again.
    AudioItem* coin = audio.GetAudioItem("Coin");
    // Fatal on purpose: the pointer is dereferenced from here on, and a null one would crash the
    // test program instead of failing this test.
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->LastChosenVariant(), 0);
    audio.Play("Coin");
    EXPECT_EQ(coin->LastChosenVariant(), 1);
    coin->SetLastChosenVariant(-1);
    EXPECT_EQ(PlayVariants(*this, "Coin", 2), (std::vector<int>{0, 1}));

    // A held sequence stays on its top variant until reset.
    EXPECT_EQ(PlayVariants(*this, "CoinHold", 4), (std::vector<int>{0, 1, 1, 1}));
    audio.GetAudioItem("CoinHold")->SetLastChosenVariant(-1);
    EXPECT_EQ(PlayVariants(*this, "CoinHold", 1), (std::vector<int>{0}));

    // Out-of-range indices are clamped rather than trusted.
    coin->SetLastChosenVariant(99);
    // Coin has three variants, so 99 comes down to the last index, 2. At the lower end -7 becomes
    // -1 and not 0, since -1 is a legal value, the reset state.
    EXPECT_EQ(coin->LastChosenVariant(), 2);
    coin->SetLastChosenVariant(-7);
    EXPECT_EQ(coin->LastChosenVariant(), -1);
}

TEST_F(AudioFixture, RandomSelectionNeverRepeatsAtOnceAndUsesEveryVariant) {
    // With four variants and no immediate repeat, each play leaves three to pick from, so 400
    // plays are ample to meet all four. The fixture's seed is fixed, so the run gives the same
    // list each time.
    const std::vector<int> variants = PlayVariants(*this, "Hop", 400);
    std::set<int> seen(variants.begin(), variants.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    for (std::size_t i = 1; i < variants.size(); ++i) {
        ASSERT_NE(variants[i], variants[i - 1]) << "immediate repeat at play " << i;
    }
}

// Replays depend on this: the same seed and the same plays must give the same variants. The second
// system repeats the fixture's setup with its own source, and 1234 has to match the seed in
// AudioFixture or the two lists drift apart.
TEST_F(AudioFixture, RandomSelectionReplaysFromTheSeed) {
    const std::vector<int> first = PlayVariants(*this, "Hop", 50);
    engine::Random again{1234};
    AudioSystem other{again};
    other.LoadCatalogue(*AudioCatalogue::Parse(audiotest::kCatalogue, "test").catalogue);
    // The downcast is unchecked. It holds because a system built from just a random source uses
    // the null backend, as the fixture also assumes.
    auto& otherBackend = static_cast<NullAudioBackend&>(other.Backend());
    std::vector<int> second;
    for (int i = 0; i < 50; ++i) {
        other.Play("Hop");
        // Takes the newest call without looking at its kind, so it relies on Play logging the
        // voice start last. LastVariant in the fixture filters by kind and item instead.
        second.push_back(otherBackend.Calls().back().variant);
    }
    EXPECT_EQ(first, second);
}

// Final voice volume = item × authored category × game category × snapshot
// × global, and nothing at all while muted.
TEST_F(AudioFixture, CategoryGlobalAndMuteVolumesCombine) {
    struct Case {
        const char* what;
        float category, global;
        bool muted;
        float expected;  // for "Hop": item 0.8, authored category 0.5
    };
    // Worked for "both half": 0.8 × 0.5 × 0.5 × 0.5 = 0.1. In the last row the global volume of -2
    // clamps to 0, and that alone makes the product 0. No snapshot has been asked for, so that
    // factor is 1 throughout.
    const Case cases[] = {
        {"all full", 1, 1, false, 0.4f},       {"category half", 0.5f, 1, false, 0.2f},
        {"global half", 1, 0.5f, false, 0.2f}, {"both half", 0.5f, 0.5f, false, 0.1f},
        {"category muted", 0, 1, false, 0.0f}, {"global muted", 1, 0, false, 0.0f},
        {"sound muted", 1, 1, true, 0.0f},     {"out of range clamps", 3, -2, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three settings are written for each row, because they persist in the system. The
        // muted row would otherwise silence the row after it.
        audio.SetCategoryVolume("SFX_Player", c.category);
        audio.SetGlobalVolume(c.global);
        audio.MuteSound(c.muted);
        audio.Play("Hop");
        EXPECT_NEAR(backend.VoiceVolume(LastVoice("Hop")), c.expected, 1e-5f);
        audio.Stop("Hop");
    }
}

// Volumes are not fixed at the start of a voice: a later change has to be pushed to the voices
// already sounding. The handles are taken once and kept, so the checks follow the same two voices
// through each change.
TEST_F(AudioFixture, VolumeChangesReachVoicesAlreadyPlaying) {
    audio.Play("Hop");
    audio.Play("Theme");
    const VoiceHandle hop = LastVoice("Hop");
    const VoiceHandle theme = LastVoice("Theme");

    audio.SetCategoryVolume("SFX_Player", 0);  // giant mode silences the player
    EXPECT_FLOAT_EQ(backend.VoiceVolume(hop), 0.0f);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(theme), 0.8f);

    audio.MuteSound(true);  // an advertisement shows
    EXPECT_FLOAT_EQ(backend.VoiceVolume(theme), 0.0f);
    // Muting leaves the category and global volumes as they were, so lifting it brings Theme back
    // to 1 × 0.8 without setting anything again.
    audio.MuteSound(false);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(theme), 0.8f);

    audio.SetCategoryVolume("SFX_Player", 1);
    audio.SetGlobalVolume(0.5f);
    // Hop: 0.8 × 0.5 authored × 1 × 0.5 global = 0.2. Theme: 1 × 0.8 × 0.5 = 0.4. The global
    // volume reaches both categories.
    EXPECT_FLOAT_EQ(backend.VoiceVolume(hop), 0.2f);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(theme), 0.4f);
}

// Two Hops and one Thud make three voices. Stopping by name has to end both Hops, not just the
// latest, and leave Thud, which sits in the same category.
TEST_F(AudioFixture, StopEndsEveryInstanceOfTheItemOnly) {
    audio.Play("Hop");
    audio.Play("Hop");
    audio.Play("Thud");
    EXPECT_EQ(backend.PlayingVoiceCount(), 3);
    audio.Stop("Hop");
    EXPECT_FALSE(audio.IsPlaying("Hop"));
    EXPECT_TRUE(audio.IsPlaying("Thud"));
    EXPECT_EQ(backend.PlayingVoiceCount(), 1);
}

// Hop and Thud share SFX_Player, while Coin and Theme belong to other categories and must survive.
// A fade of 0 takes effect inside the call, with no Update needed before IsPlaying turns false.
TEST_F(AudioFixture, StopCategoryEndsWhatPlaysInIt) {
    audio.Play("Hop");
    audio.Play("Thud");
    audio.Play("Coin");
    audio.Play("Theme");
    audio.StopCategory("SFX_Player", 0);
    EXPECT_FALSE(audio.IsPlaying("Hop"));
    EXPECT_FALSE(audio.IsPlaying("Thud"));
    EXPECT_TRUE(audio.IsPlaying("Coin"));
    EXPECT_TRUE(audio.IsPlaying("Theme"));

    // With a fade the loop sounds on until the fade is over.
    audio.StopCategory("MUS", 0.5f);
    // 0.3 s is still inside the 0.5 s fade; the second step brings it to 0.6 s and past the end. A
    // fading voice counts as playing until then.
    audio.Update(0.3f);
    EXPECT_TRUE(audio.IsPlaying("Theme"));
    audio.Update(0.3f);
    EXPECT_FALSE(audio.IsPlaying("Theme"));
}

TEST_F(AudioFixture, IsPlayingFollowsTheSimulatedLength) {
    audio.Play("Thud");  // 0.2 s
    EXPECT_TRUE(audio.IsPlaying("Thud"));
    // The steps add up to 0.15 s, short of the 0.2 s clip, and then 0.25 s, past it.
    audio.Update(0.15f);
    EXPECT_TRUE(audio.IsPlaying("Thud"));
    audio.Update(0.1f);
    EXPECT_FALSE(audio.IsPlaying("Thud"));

    audio.Play("Theme");  // a loop plays until stopped
    // 50 simulated seconds, many times the length of the tune.
    for (int i = 0; i < 100; ++i) audio.Update(0.5f);
    EXPECT_TRUE(audio.IsPlaying("Theme"));
    audio.Stop("Theme");
    EXPECT_FALSE(audio.IsPlaying("Theme"));

    // Bad frame times are ignored rather than poisoning the clock.
    audio.Play("Thud");
    audio.Update(-5.0f);
    audio.Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(audio.IsPlaying("Thud"));
}

TEST_F(AudioFixture, VoiceLimitReplacesTheOldestInstance) {
    audio.Play("Thud");
    const VoiceHandle first = LastVoice("Thud");
    // Gives the first Thud a head start of 0.05 s, so that it is plainly the oldest when the third
    // play goes over the limit.
    audio.Update(0.05f);
    audio.Play("Thud");
    audio.Play("Thud");  // limit 2: the first gives way
    EXPECT_FALSE(backend.IsVoicePlaying(first));
    EXPECT_EQ(backend.PlayingVoiceCount(), 2);
}

// Theme starts first and is therefore the oldest voice; stealing by age alone would end it. Swarm
// may hold 32 voices, so together with Theme at most 33 can sound, and the expected counts can be
// reached only while kMaxVoices is no larger than that. The system's own count and the backend's
// must agree.
TEST_F(AudioFixture, MoreVoicesThanTheMixerHasStealOneShotsBeforeLoops) {
    audio.Play("Theme");
    for (int i = 0; i < AudioSystem::kMaxVoices * 2; ++i) audio.Play("Swarm");
    EXPECT_TRUE(audio.IsPlaying("Theme"));
    EXPECT_EQ(audio.PlayingVoiceCount(), AudioSystem::kMaxVoices);
    EXPECT_EQ(backend.PlayingVoiceCount(), AudioSystem::kMaxVoices);
}

// Three rounds show that a warning is tied to the name, not to the call. Play, Stop, IsPlaying and
// GetAudioItem share one warning for the unknown item.
TEST_F(AudioFixture, UnknownNamesPlayNothingAndAreLoggedOnce) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        audio.Play("SFX_No_Such_Sound");
        audio.Stop("SFX_No_Such_Sound");
        EXPECT_FALSE(audio.IsPlaying("SFX_No_Such_Sound"));
        EXPECT_EQ(audio.GetAudioItem("SFX_No_Such_Sound"), nullptr);
        audio.SetCategoryVolume("NoSuchCategory", 0);
        audio.StopCategory("NoSuchCategory", 0);
        audio.TransitionToSnapshot("NoSuchSnapshot", 1);
    }
    EXPECT_EQ(backend.StartCount("SFX_No_Such_Sound"), 0);
    // SetUp clears the call log after loading, so 0 means that none of these requests got as far
    // as the backend.
    EXPECT_EQ(backend.TotalCalls(), 0u);
    int itemWarnings = 0;
    for (const auto& e : log.Entries()) {
        if (e.level == engine::LogLevel::Warning &&
            e.message.find("SFX_No_Such_Sound") != std::string::npos) {
            ++itemWarnings;
        }
    }
    EXPECT_EQ(itemWarnings, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"NoSuchCategory\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"NoSuchSnapshot\""));
    // One each for the item, the category and the snapshot. SetCategoryVolume and StopCategory
    // name the same category and share theirs.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

// The snapshot touches MUS alone: half volume and a 600 Hz cutoff. A cutoff of 0 means no filter,
// both before the change and for Hop throughout.
TEST_F(AudioFixture, MusicLowPassSnapshotFiltersOnlyMusicOverItsDuration) {
    audio.Play("Theme");
    audio.Play("Hop");
    const VoiceHandle theme = LastVoice("Theme");
    EXPECT_FLOAT_EQ(backend.VoiceLowPass(theme), 0.0f);

    audio.TransitionToSnapshot("MusicLowPass", 1.0f);
    EXPECT_EQ(audio.CurrentSnapshot(), "MusicLowPass");
    audio.Update(0.5f);
    // The cutoff has to come down from a high value. Blending plainly from 0, which means "off",
    // to 600 would give 300 halfway and muffle the music more than the final state does. The
    // bounds are loose, so the exact curve stays open.
    const float halfway = backend.VoiceLowPass(theme);
    EXPECT_GT(halfway, 600.0f);
    EXPECT_LT(halfway, 20000.0f);
    EXPECT_GT(backend.VoiceVolume(theme), 0.8f * 0.5f);
    EXPECT_LT(backend.VoiceVolume(theme), 0.8f);
    // 1.1 s in total, past the 1 s transition, so the exact targets apply: 600 Hz and 0.8 × 0.5 =
    // 0.4.
    audio.Update(0.6f);
    EXPECT_FLOAT_EQ(backend.VoiceLowPass(theme), 600.0f);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(theme), 0.4f);
    audio.Play("Hop");  // effects stay clear under the muffled music
    EXPECT_FLOAT_EQ(backend.VoiceLowPass(LastVoice("Hop")), 0.0f);

    // Music started while muffled starts muffled.
    audio.Stop("Theme");
    audio.Play("Theme");
    EXPECT_FLOAT_EQ(backend.VoiceLowPass(LastVoice("Theme")), 600.0f);

    audio.TransitionToSnapshot("Default", 0.0f);  // at once
    // With a duration of 0 the playing voice changes within the call; there is no Update in
    // between.
    EXPECT_FLOAT_EQ(backend.VoiceLowPass(LastVoice("Theme")), 0.0f);
    EXPECT_FLOAT_EQ(backend.VoiceVolume(LastVoice("Theme")), 0.8f);
}

// Both systems load the same catalogue, so any difference between them comes from which one was
// current at the time of the call. Switching does not stop what the former system plays.
TEST(AudioFacade, ForwardsToTheCurrentSystemOnly) {
    engine::Random random{7};
    auto catalogue = *AudioCatalogue::Parse(audiotest::kCatalogue, "test").catalogue;
    AudioSystem a{random};
    AudioSystem b{random};
    a.LoadCatalogue(catalogue);
    b.LoadCatalogue(catalogue);

    Audio::SetCurrent(&a);
    Audio::Play("Theme");
    Audio::SetCurrent(&b);
    Audio::Play("Hop");
    Audio::SetCategoryVolume("SFX_Player", 0);
    EXPECT_TRUE(a.IsPlaying("Theme"));
    EXPECT_FALSE(a.IsPlaying("Hop"));
    EXPECT_TRUE(Audio::IsPlaying("Hop"));
    EXPECT_FLOAT_EQ(a.CategoryVolume("SFX_Player"), 1.0f);
    EXPECT_FLOAT_EQ(b.CategoryVolume("SFX_Player"), 0.0f);
    Audio::GetAudioItem("Coin")->SetLastChosenVariant(1);
    EXPECT_EQ(b.GetAudioItem("Coin")->LastChosenVariant(), 1);
    // Still at its starting value of -1: the write above went to b.
    EXPECT_EQ(a.GetAudioItem("Coin")->LastChosenVariant(), -1);

    {
        // Destroying the current system clears the pointer rather than going back to b, so the
        // calls below find no system at all.
        AudioSystem c{random};
        Audio::SetCurrent(&c);
    }
    // A destroyed system is no longer reachable; the calls become no-ops.
    EXPECT_EQ(Audio::Current(), nullptr);
    Audio::Play("Hop");
    EXPECT_FALSE(Audio::IsPlaying("Hop"));
    EXPECT_EQ(Audio::GetAudioItem("Coin"), nullptr);
}

// Nobody calls Update here; World::Tick must reach the service. At time scale 0 scaled time stands
// still, so Thud can end only if audio gets the real frame time: 0.1 s, then 0.25 s against a
// length of 0.2 s.
TEST(AudioService, AWorldAdvancesItsAudioEveryFrameByUnscaledTime) {
    engine::World world;
    auto& audio = world.AddService<AudioSystem>(world.random());
    audio.LoadCatalogue(*AudioCatalogue::Parse(audiotest::kCatalogue, "test").catalogue);
    world.time().SetTimeScale(0.0f);  // paused: the sound still ends on time
    audio.Play("Thud");               // 0.2 s
    world.Tick(0.1f);
    EXPECT_TRUE(audio.IsPlaying("Thud"));
    world.Tick(0.15f);
    EXPECT_FALSE(audio.IsPlaying("Thud"));
}

namespace {

// An asset root holding the test catalogue, removed afterwards.
struct CatalogueFolder {
    // The test's name keeps the folders of different tests apart. current_test_info() is null
    // outside a running test, so create this object inside a test body.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("hoprun-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CatalogueFolder() {
        // The folders must exist first, as ofstream does not create them. The stream is a
        // temporary and closes at the end of its statement, so the file is complete before
        // anything loads it.
        std::filesystem::create_directories(root / "Audio");
        std::ofstream(root / "Audio" / "items.json") << audiotest::kCatalogue;
    }
    ~CatalogueFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

// Compares a system that has its sounds with one whose sounds never arrive. Both sources start
// from 99, so a play that is skipped must still draw its variant, or the game's later random
// numbers would depend on loading speed.
TEST(AudioBackgroundLoad, BeforeItsSoundAOneShotIsSkippedALoopWaitsAndVariantsAreStillDrawn) {
    CatalogueFolder folder;
    engine::Random randomNow{99}, randomLater{99};
    engine::audio::AudioSystem now{randomNow};
    auto parsed = engine::audio::AudioCatalogue::Load(folder.root);
    ASSERT_TRUE(parsed.catalogue) << parsed.error;
    now.LoadCatalogue(*parsed.catalogue);
    engine::audio::AudioSystem later{randomLater};
    ASSERT_TRUE(later.LoadCatalogueInBackground(folder.root, false));  // its sound never comes
    auto& backend = static_cast<engine::audio::NullAudioBackend&>(later.Backend());

    for (int i = 0; i < 6; ++i) {
        now.Play("Hop");
        later.Play("Hop");
        EXPECT_EQ(later.GetAudioItem("Hop")->LastChosenVariant(), now.GetAudioItem("Hop")->LastChosenVariant());
    }
    EXPECT_EQ(randomLater.Range(0, 1000000), randomNow.Range(0, 1000000));  // the same draws were taken
    EXPECT_EQ(backend.StartCount("Hop"), 0);
    EXPECT_FALSE(later.IsPlaying("Hop"));

    later.Play("Theme");
    EXPECT_TRUE(later.IsPlaying("Theme"));  // waiting for its sound counts as playing
    later.Stop("Theme");
    EXPECT_FALSE(later.IsPlaying("Theme"));
    // Stopping must also cancel the waiting start; this Update gives a forgotten one the chance to
    // show.
    later.Update(1.0f);
    EXPECT_EQ(backend.StartCount("Theme"), 0);
}

TEST(AudioBackgroundLoad, ALoopAskedForEarlyStartsOnceItsSoundArrivesAndLaterPlaysSound) {
    // Declared before the system and so destroyed after it: the folder stays on disk for as long
    // as the background load might read it.
    CatalogueFolder folder;
    engine::Random random{5};
    engine::audio::AudioSystem audio{random};
    auto& backend = static_cast<engine::audio::NullAudioBackend&>(audio.Backend());
    ASSERT_TRUE(audio.LoadCatalogueInBackground(folder.root, true));
    audio.Play("Theme");  // whether or not its sound is in yet
    // The next line expects the load to be settled without polling, so passing true has to wait
    // for the sounds. Whichever side of Play they arrived on, Theme must have started exactly
    // once.
    audio.AdoptSounds(true);
    EXPECT_TRUE(audio.SoundsSettled());
    EXPECT_EQ(backend.StartCount("Theme"), 1);
    EXPECT_TRUE(audio.IsPlaying("Theme"));
    audio.Play("Coin");
    EXPECT_EQ(backend.StartCount("Coin"), 1);
    // One clip per variant: Hop 4, Thud 1, Swarm 1, Coin 3, CoinHold 2, Theme 1, which makes 12.
    // Change this sum when the test catalogue changes.
    EXPECT_EQ(backend.ClipCount(), 4 + 1 + 1 + 3 + 2 + 1);
}

// One tune per level: a keyed item plays the variant of the current key,
// every time, without touching the random source the game replays from.
TEST(AudioVariantKeys, AKeyedItemPlaysTheVariantOfTheCurrentKey) {
    // The order of the variants fixes the indices expected below: Home 0, Beach 1, Space 2.
    const char* catalogue = R"({
      "sampleRate": 22050,
      "categories": [{"name": "MUS"}],
      "items": [
        {"name": "Loop", "category": "MUS", "loop": true, "sfx": {"wave": "square", "sustain": 0.1},
         "variants": [{"key": "Home"}, {"key": "Beach", "semitones": 3}, {"key": "Space", "semitones": 5}]}
      ]
    })";
    auto parsed = AudioCatalogue::Parse(catalogue, "test");
    ASSERT_TRUE(parsed.catalogue) << parsed.error;
    engine::Random random{99};
    AudioSystem audio{random};
    audio.LoadCatalogue(*parsed.catalogue);
    auto& backend = static_cast<NullAudioBackend&>(audio.Backend());
    // Stands in for the fixture's LastVariant: scans the whole log and keeps the last start of
    // Loop, or -1 if there was none.
    auto played = [&] {
        int variant = -1;
        for (const auto& call : backend.Calls())
            if (call.kind == BackendCallKind::StartVoice && call.Item() == "Loop") variant = call.variant;
        return variant;
    };
    // Beach twice in a row shows that a keyed item may repeat, unlike a random one. Lair is no
    // variant's key and falls back to variant 0.
    const struct {
        const char* key;
        int variant;
    } cases[] = {{"Beach", 1}, {"Beach", 1}, {"Space", 2}, {"Home", 0}, {"Lair", 0}, {"", 0}, {"Beach", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        audio.SetVariantKey(c.key);
        audio.Stop("Loop");
        audio.Play("Loop");
        EXPECT_EQ(played(), c.variant);
        EXPECT_EQ(audio.GetAudioItem("Loop")->LastChosenVariant(), c.variant);
    }
    engine::Random untouched{99};
    // The first draw from a new source with the same seed equals the next draw here only if
    // loading and the seven plays took none.
    EXPECT_EQ(random.Range(0, 1 << 30), untouched.Range(0, 1 << 30)) << "a keyed play drew from the game's random source";
}
