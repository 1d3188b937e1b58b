/*
 * Tests the sound catalogue both as shipped and as deliberately broken input. The shipped one is
 * loaded once for its suite and then only read: it is compared with a table of the cues the game
 * needs, rendered to samples, and rendered again with another thread count. The playback test
 * loads the same assets into an AudioSystem of its own and counts starts on a backend that makes
 * no sound. Broken catalogues are parsed straight from text and judged by their error message,
 * while a temporary folder serves to show what a failed reload leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TestSupport.h"

using namespace engine::audio;

namespace {

// Searches in order and returns the first match, or null if there is none. The pointer leads into
// the catalogue's own list, so it is good only while that catalogue lives and its items stay put.
const AudioItemDef* FindItem(const AudioCatalogue& c, const std::string& name) {
    for (const auto& item : c.items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

// One expected cue: loops is compared with the item's loop flag, and category is also used to stop
// the cue after it has been played.
struct CueCase {
    const char* item;
    const char* category;
    bool loops;
};

// Every sound the game's code asks for by name, the category it belongs to,
// and whether it is a loop. Music loops must loop; stings and effects must not
// (a one-shot that looped would never stop).
const CueCase kGameCues[] = {
    {"UI_In", "UI", false},
    {"UI_TapToPlay", "UI", false},
    {"UI_Out", "UI", false},
    {"UI_Tick", "UI", false},
    {"UI_Other", "UI", false},
    {"UI_Major", "UI", false},
    {"UI_Select", "UI", false},
    {"UI_Purchase", "UI", false},
    {"UI_ProgressMeterHit", "UI", false},
    {"Player_Footstep", "Anims", false},
    {"Anims_ChestMoment_ItemFlyout_1st", "Anims", false},
    {"Anim_PreGame_LeverPull", "Anims", false},
    {"Anim_PreGame_UnlockSlot", "Anims", false},
    {"MUS_Menu_Lp", "MUS", true},
    {"MUS_Gameplay_Lp", "MUS", true},
    {"MUS_Sting_TumoHuge_Start", "MUS", false},
    {"MUS_Sting_TumoHuge_Loop", "MUS", true},
    {"MUS_Sting_TumoHuge_End", "MUS", false},
    {"MUS_Sting_PlayerDeath", "MUS", false},
    {"SFX_Player_Jump", "SFX_Player", false},
    {"SFX_Player_Land", "SFX_Player", false},
    {"SFX_Player_Death_Gen", "SFX_Player", false},
    {"SFX_Player_Impact_Gen", "SFX_Player", false},
    {"SFX_Player_Attack_Impact", "SFX_Player", false},
    {"SFX_Player_Attack_Shoot", "SFX_Player", false},
    {"SFX_Player_Shield_On", "SFX_Player", false},
    {"SFX_Player_Attack_Swing", "SFX_Player", false},
    {"SFX_Pickup_Coin", "SFX_Pickups", false},
    {"SFX_Pickup_Crate", "SFX_Pickups", false},
    {"SFX_Pickup_TimeWarp_Enter", "SFX_Pickups", false},
    {"SFX_Pickup_TimeWarp_Exit", "SFX_Pickups", false},
    {"SFX_Block_Crumble_Land", "SFX_Obstacles", false},
    {"SFX_Block_Vanish_Disappear", "SFX_Obstacles", false},
    {"SFX_Block_Vanish_Reappear", "SFX_Obstacles", false},
    {"SFX_Block_Bomb_Fuse", "SFX_Obstacles", false},
    {"SFX_Block_Bomb_Explo", "SFX_Obstacles", false},
    {"SFX_Block_Crumble_Fall", "SFX_Obstacles", false},
    {"VO_UFO_Exert", "VO", false},
    {"VO_Skunk_Exert", "VO", false},
    {"VO_Snake_Exert", "VO", false},
    {"VO_AxeThrower_Exert", "VO", false},
    {"VO_AxeThrower_Die", "VO", false},
    {"SFX_Enemy_Exploder_VO", "SFX_Enemies", false},
    {"SFX_Enemy_Disappear", "SFX_Enemies", false},
};

// Listed apart from the cues because AMB and Looped_Sounds have no cue in the table above and
// would otherwise go unchecked.
const char* kGameCategories[] = {"AMB",         "Anims",      "SFX_Enemies", "SFX_Obstacles",
                                 "SFX_Pickups", "SFX_Player", "UI",          "Looped_Sounds",
                                 "VO",          "MUS"};

// Shares one loaded catalogue between the tests of the suite, which must therefore leave it
// unchanged.
class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs once before the suite's first test. If loading fails, the assertion leaves the pointer
    // null, which is why the tests that read it check it first.
    static void SetUpTestSuite() {
        auto result = AudioCatalogue::Load(testsupport::AssetDir());
        ASSERT_TRUE(result.catalogue) << result.error;
        // The catalogue is moved out of the result onto the heap, so it outlives this function and
        // is owned by the static pointer until the suite is torn down.
        s_catalogue = new AudioCatalogue(std::move(*result.catalogue));
    }
    static void TearDownTestSuite() {
        delete s_catalogue;
        // Cleared so that a repeated run of the suite in the same process starts from null again
        // and not from a dangling pointer.
        s_catalogue = nullptr;
    }
    static AudioCatalogue* s_catalogue;
};
AudioCatalogue* ShippedCatalogue::s_catalogue = nullptr;

}  // namespace

TEST_F(ShippedCatalogue, HoldsEveryCueTheGameNames) {
    ASSERT_NE(s_catalogue, nullptr);
    for (const char* category : kGameCategories) {
        // Only presence is checked here, so the catalogue may hold further categories.
        EXPECT_TRUE(std::any_of(s_catalogue->categories.begin(), s_catalogue->categories.end(),
                                [&](const AudioCategoryDef& c) { return c.name == category; }))
            << "missing category " << category;
    }
    for (const CueCase& cue : kGameCues) {
        SCOPED_TRACE(cue.item);
        const AudioItemDef* item = FindItem(*s_catalogue, cue.item);
        // A missing item ends the test here because the lines below read through the pointer. A
        // wrong category or loop flag is only noted, and the remaining cues are still checked.
        ASSERT_NE(item, nullptr) << "missing item";
        EXPECT_EQ(item->category, cue.category);
        EXPECT_EQ(item->loop, cue.loops);
    }
    // The coin run climbs: a sequence of rising variants, reset by the game.
    const AudioItemDef* coin = FindItem(*s_catalogue, "SFX_Pickup_Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->selection, VariantSelection::Sequence);
    ASSERT_GE(coin->variants.size(), 4u);
    // Starts at 1 so that each variant has one before it to compare with. The comparison is
    // strict: two neighbours of equal pitch would fail.
    for (std::size_t i = 1; i < coin->variants.size(); ++i) {
        EXPECT_GT(coin->variants[i].pitch, coin->variants[i - 1].pitch);
    }
    // This item is in the cue table, so the loop above has already ended the test if it were
    // missing.
    EXPECT_EQ(FindItem(*s_catalogue, "Anims_ChestMoment_ItemFlyout_1st")->selection,
              VariantSelection::Sequence);

    // The number and the order of the snapshots are both fixed here, so adding one to the
    // catalogue means changing this test.
    ASSERT_EQ(s_catalogue->snapshots.size(), 2u);
    EXPECT_EQ(s_catalogue->snapshots[0].name, "Default");
    EXPECT_EQ(s_catalogue->snapshots[1].name, "MusicLowPass");
    // The low-pass snapshot must touch music alone; an entry for any other category would filter
    // sounds that should stay clear.
    ASSERT_EQ(s_catalogue->snapshots[1].categories.size(), 1u);
    EXPECT_EQ(s_catalogue->snapshots[1].categories[0].category, "MUS");
    EXPECT_GT(s_catalogue->snapshots[1].categories[0].lowPassHz, 0.0f);
}

TEST_F(ShippedCatalogue, EveryVariantGeneratesAudibleUnclippedSound) {
    ASSERT_NE(s_catalogue, nullptr);
    // The result is indexed by item, then by variant, in catalogue order.
    const auto clips = SoundGenerator::RenderAll(*s_catalogue);
    // Fatal on a mismatch, because the loop uses one index for both the clips and the items.
    ASSERT_EQ(clips.size(), s_catalogue->items.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioItemDef& item = s_catalogue->items[i];
        for (std::size_t v = 0; v < clips[i].size(); ++v) {
            SCOPED_TRACE(item.name + " variant " + std::to_string(v));
            const AudioClip& clip = *clips[i][v];
            EXPECT_EQ(clip.sampleRate, s_catalogue->sampleRate);
            EXPECT_GT(clip.Seconds(), 0.02);
            // Loops may last up to a minute. One-shots must end within four seconds.
            EXPECT_LT(clip.Seconds(), item.loop ? 60.0 : 4.0);
            int peak = 0;
            double energy = 0;
            for (std::int16_t s : clip.samples) {
                // The sample is widened before its sign is dropped, since the lowest value,
                // -32768, has no positive counterpart in 16 bits.
                peak = std::max(peak, std::abs(static_cast<int>(s)));
                energy += static_cast<double>(s) * s;
            }
            // Root mean square as a share of full scale: a clip whose samples all sit at 16384 or
            // -16384 gives 0.5.
            const double rms = std::sqrt(energy / static_cast<double>(clip.samples.size())) / 32768.0;
            EXPECT_GT(peak, 32768 / 20) << "too quiet to hear";  // above -26 dBFS
            // The limit lies a little under the 16-bit maximum of 32767, so a sound that was
            // clamped at the top is caught.
            EXPECT_LT(peak, 32700) << "hits full scale";
            // Peak alone would pass a clip with one loud click and silence around it. The average
            // level rules that out.
            EXPECT_GT(rms, 0.005);
        }
    }
}

TEST_F(ShippedCatalogue, LoadsIntoTheSystemAndPlaysEveryCue) {
    engine::Random random{1};
    AudioSystem audio{random};
    ASSERT_TRUE(audio.LoadCatalogue(testsupport::AssetDir())) << audio.LastLoadError();
    // The cast is unchecked and relies on an AudioSystem built from nothing but a Random using the
    // null backend.
    auto& backend = static_cast<NullAudioBackend&>(audio.Backend());
    // Capturing starts after the load, so the warning count at the end covers only playing and
    // stopping.
    engine::LogCapture log;
    for (const CueCase& cue : kGameCues) {
        audio.Play(cue.item);
        EXPECT_EQ(backend.StartCount(cue.item), 1) << cue.item;
        // A fade of 0 stops the cue at once, so the check below can follow directly and no sound,
        // loops included, carries over to the next cue.
        audio.StopCategory(cue.category, 0);
        EXPECT_FALSE(audio.IsPlaying(cue.item)) << cue.item;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// One faulty catalogue text and the fragment its error must contain; what labels the case in the
// test output.
struct BadCatalogueCase {
    const char* what;
    const char* json;
    const char* expected;  // part of the error: the JSON path and the fault
};

TEST(AudioCatalogue, RejectsBrokenFilesNamingTheFileAndPath) {
    // Positions in the expected paths count from zero, so the second item is /items/1. The preset
    // that names itself is caught by the nesting limit. In the music case a step lasts one beat, 3
    // seconds at 20 beats a minute, so two steps repeated 64 times come to 384 seconds.
    const BadCatalogueCase cases[] = {
        {"not JSON", R"({"categories": [)", "not valid JSON"},
        {"unknown top-level field", R"({"categories": [], "items": [], "itmes": []})",
         "/itmes: unknown field"},
        {"no categories", R"({"items": []})", "/categories: missing"},
        {"unknown item field",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {}, "looped": true}]})",
         "/items/0/looped: unknown field"},
        {"misspelt sfx field",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {"hzz": 3}}]})",
         "/items/0/sfx/hzz: unknown field"},
        {"wrong type",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {"hz": "high"}}]})",
         "/items/0/sfx/hz: expected a number"},
        {"out of range",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "volume": 2, "sfx": {}}]})",
         "/items/0/volume: value 2 is outside 0 .. 1"},
        {"unknown category",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "SFX", "sfx": {}}]})",
         "/items/0/category: no category named \"SFX\""},
        {"duplicate item",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {}},
                                                       {"name": "A", "category": "UI", "sfx": {}}]})",
         "/items/1/name: item \"A\" is defined twice"},
        {"unknown waveform",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {"wave": "organ"}}]})",
         "/items/0/sfx/wave: unknown waveform \"organ\""},
        {"unknown preset",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {"preset": "zap"}}]})",
         "/items/0/sfx/preset: no sfx preset named \"zap\""},
        {"preset naming itself",
         R"({"categories": [{"name": "UI"}], "sfxPresets": {"p": {"preset": "p"}},
             "items": [{"name": "A", "category": "UI", "sfx": {"preset": "p"}}]})",
         "presets nest too deeply"},
        {"no sound", R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI"}]})",
         "/items/0: an item needs sfx, music or variants"},
        {"silent envelope",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI",
             "sfx": {"attack": 0, "sustain": 0, "decay": 0}}]})",
         "/items/0: the sound lasts no time"},
        {"bad note",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI",
             "music": {"tracks": [{"instrument": {}, "notes": "C4 H9"}]}}]})",
         "/items/0/music/tracks/0/notes: step \"H9\" is not a note"},
        {"music too long",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI",
             "music": {"bpm": 20, "stepsPerBeat": 1, "repeats": 64, "tracks": [{"instrument": {}, "notes": "C4 C4"}]}}]})",
         "/items/0/music: the music lasts"},
        {"keyed and unkeyed variants mixed",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {},
             "variants": [{"key": "Home"}, {}]}]})",
         "/items/0/variants/1/key: every variant of a keyed item needs a key"},
        {"a key after an unkeyed first variant",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {},
             "variants": [{}, {"key": "Beach"}]}]})",
         "/items/0/variants/1/key: the first variant has no key"},
        {"two variants with one key",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {},
             "variants": [{"key": "Home"}, {"key": "Beach"}, {"key": "Home"}]}]})",
         "/items/0/variants/2/key: the key \"Home\" is also variant 0's"},
        {"empty key",
         R"({"categories": [{"name": "UI"}], "items": [{"name": "A", "category": "UI", "sfx": {},
             "variants": [{"key": ""}]}]})",
         "/items/0/variants/0/key: empty key"},
        {"snapshot of unknown category",
         R"({"categories": [{"name": "UI"}], "snapshots": [{"name": "S", "categories": [{"category": "MUS"}]}],
             "items": []})",
         "/snapshots/0/categories/0/category: no category named \"MUS\""},
    };
    for (const BadCatalogueCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = AudioCatalogue::Parse(c.json, "Audio/items.json");
        // Not fatal, so one case that wrongly parses does not hide the results of the cases after
        // it.
        EXPECT_FALSE(result.catalogue);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the file name given to Parse.
        EXPECT_EQ(result.error.rfind("Audio/items.json: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(AudioCatalogue, ABrokenFileKeepsTheLoadedCatalogueAndLogsAnError) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("hoprun_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Audio");
    {
        // The stream is a temporary that closes at the end of the statement, so the text is fully
        // on disk before the catalogue is loaded.
        std::ofstream(root / "Audio" / "items.json")
            << R"({"categories": [{"name": "UI"}], "items": [{"name": "Beep", "category": "UI", "sfx": {}}]})";
    }
    engine::Random random{1};
    AudioSystem audio{random};
    ASSERT_TRUE(audio.LoadCatalogue(root)) << audio.LastLoadError();
    {
        // Opening the file again empties it first, so the broken text replaces the good one
        // entirely.
        std::ofstream(root / "Audio" / "items.json")
            << R"({"categories": [{"name": "UI", "volume": "loud"}]})";
    }
    engine::LogCapture log;
    EXPECT_FALSE(audio.LoadCatalogue(root));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "items.json: /categories/0/volume: expected a number"));
    // Beep is defined only in the first file, so it can play only if the failed load left that
    // catalogue in place.
    audio.Play("Beep");
    EXPECT_TRUE(audio.IsPlaying("Beep"));

    // With the folder gone the next load fails for another reason: the file cannot be read at all,
    // as opposed to being read and rejected.
    std::filesystem::remove_all(root);
    EXPECT_FALSE(audio.LoadCatalogue(root));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
}

TEST_F(ShippedCatalogue, GenerationDoesNotDependOnTheThreadCount) {
    ASSERT_NE(s_catalogue, nullptr);
    // One thread gives the reference result, and five threads then share the same work.
    const auto one = SoundGenerator::RenderAll(*s_catalogue, 1);
    const auto many = SoundGenerator::RenderAll(*s_catalogue, 5);
    for (std::size_t i = 0; i < one.size(); ++i) {
        for (std::size_t v = 0; v < one[i].size(); ++v) {
            // Samples are compared exactly, with no tolerance, so a variant whose sound depended
            // on which thread rendered it, or in what order, would fail here.
            EXPECT_EQ(one[i][v]->samples, many[i][v]->samples)
                << s_catalogue->items[i].name << " variant " << v;
        }
    }
}
