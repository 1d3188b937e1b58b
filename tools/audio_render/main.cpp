// Renders the generated sounds of the audio catalogue to WAV files, to
// listen to them and measure them while tuning assets/Audio/items.json.
//
//   audio_render <asset root> <output folder> [item name ...]
//
// With no item names every item is rendered; each variant becomes
// <output folder>/<item>_<variant>.wav.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/SoundGenerator.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
    using namespace engine::audio;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset root> <output folder> [item ...]\n", argv[0]);
        return 2;
    }
    auto result = AudioCatalogue::Load(argv[1]);
    if (!result.catalogue) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    std::set<std::string> wanted;
    for (int i = 3; i < argc; ++i) wanted.insert(argv[i]);
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    int written = 0;
    for (const auto& item : result.catalogue->items) {
        if (!wanted.empty() && !wanted.count(item.name)) continue;
        for (std::size_t v = 0; v < item.variants.size(); ++v) {
            const AudioClip clip =
                SoundGenerator::Render(item, item.variants[v], result.catalogue->sampleRate);
            const auto file = out / (item.name + "_" + std::to_string(v) + ".wav");
            if (!WavFile::Write(file, clip)) return 1;
            ++written;
        }
    }
    std::printf("%d files written to %s\n", written, out.string().c_str());
    return 0;
}
