/*
 * Checks that generated sounds are stored on disk, read back unchanged, and generated again when
 * the stored file does not fit. The tests load a catalogue through AudioSystem, which writes the
 * file, then read it with ClipCache directly or load again and ask whether the cache was used. The
 * file's name depends on the catalogue's text, so FileFor leads a test to the file it wants to
 * damage.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioTestCatalogue.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/core/Log.h"

using namespace engine::audio;

namespace {

// The process id keeps parallel runs apart. Clearing on entry matters as well: a folder left by an
// earlier run with the same id would turn the expected first miss into a hit.
struct CacheFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hoprun_audio_cache_" + std::to_string(::getpid()));
    CacheFolder() { std::filesystem::remove_all(path); }
    ~CacheFolder() { std::filesystem::remove_all(path); }
};

AudioCatalogue TestCatalogue(const std::string& text = audiotest::kCatalogue) {
    return *AudioCatalogue::Parse(text, "test").catalogue;
}

}  // namespace

TEST(ClipCache, SecondLoadReadsTheSameSoundsBack) {
    CacheFolder folder;
    const AudioCatalogue catalogue = TestCatalogue();
    engine::Random random{1};
    {
        // The first system lives in its own scope, so the second can get the sounds from nowhere
        // but the disk.
        AudioSystem audio{random};
        audio.SetCacheFolder(folder.path);
        audio.LoadCatalogue(catalogue);
        EXPECT_FALSE(audio.LastLoadUsedCache());
        EXPECT_TRUE(std::filesystem::exists(ClipCache::FileFor(folder.path, catalogue)));
    }
    AudioSystem audio{random};
    audio.SetCacheFolder(folder.path);
    audio.LoadCatalogue(catalogue);
    EXPECT_TRUE(audio.LastLoadUsedCache());
    audio.Play("Thud");
    EXPECT_TRUE(audio.IsPlaying("Thud"));

    const auto cached = ClipCache::Read(folder.path, catalogue);
    ASSERT_TRUE(cached);
    // Compares sample by sample with a new rendering, indexed by item and then variant, so a clip
    // stored under the wrong item would show up too.
    const auto fresh = SoundGenerator::RenderAll(catalogue);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        for (std::size_t v = 0; v < fresh[i].size(); ++v) {
            EXPECT_EQ((*cached)[i][v]->samples, fresh[i][v]->samples) << catalogue.items[i].name;
            EXPECT_EQ((*cached)[i][v]->sampleRate, catalogue.sampleRate);
        }
    }
}

TEST(ClipCache, EditedCatalogueOrDamagedFileIsGeneratedAfresh) {
    CacheFolder folder;
    const AudioCatalogue catalogue = TestCatalogue();
    engine::Random random{1};
    AudioSystem audio{random};
    audio.SetCacheFolder(folder.path);
    audio.LoadCatalogue(catalogue);

    // Any edit to the text is a new key.
    std::string edited = audiotest::kCatalogue;
    // Replaces the nine characters with nine others. The text keeps its length, so the name must
    // come from the content and not the size.
    edited.replace(edited.find("\"hz\": 440"), 9, "\"hz\": 450");
    const AudioCatalogue other = TestCatalogue(edited);
    EXPECT_NE(ClipCache::FileFor(folder.path, other), ClipCache::FileFor(folder.path, catalogue));
    EXPECT_FALSE(ClipCache::Read(folder.path, other));

    // A cut-short file, or one with bytes appended, is not trusted.
    const auto file = ClipCache::FileFor(folder.path, catalogue);
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size / 2);
    EXPECT_FALSE(ClipCache::Read(folder.path, catalogue));
    // The damaged file counts as a miss: the sounds are generated and the file is written again,
    // back to its full size.
    audio.LoadCatalogue(catalogue);
    EXPECT_FALSE(audio.LastLoadUsedCache());
    EXPECT_EQ(std::filesystem::file_size(file), size);  // rewritten whole
    { std::ofstream(file, std::ios::binary | std::ios::app) << "junk"; }
    // The stream above was a temporary and is closed by now, so the appended bytes are on disk
    // when Read opens the file.
    EXPECT_FALSE(ClipCache::Read(folder.path, catalogue));

    // A file of garbage under the right name.
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, '\xff'); }
    // With each byte at 0xff, a length field would read as huge or negative, so Read has to reject
    // the file before relying on one.
    EXPECT_FALSE(ClipCache::Read(folder.path, catalogue));
}

TEST(ClipCache, AnUnwritableFolderOnlyCostsTheCache) {
    engine::Random random{1};
    AudioSystem audio{random};
    // /proc is a kernel file system on Linux where folders cannot be created, not even by root, so
    // the write fails whoever runs the test.
    audio.SetCacheFolder("/proc/hoprun_cannot_write_here");
    engine::LogCapture log;
    audio.LoadCatalogue(TestCatalogue());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot write the sound cache"));
    audio.Play("Thud");
    EXPECT_TRUE(audio.IsPlaying("Thud"));
}
