#pragma once
// The audio catalogue as authored in assets/Audio/items.json: categories,
// mixer snapshots and items, each item with one or more variants described
// by synthesis parameters. Parsing is strict: an unknown field, a wrong type
// or an out-of-range value fails the whole file with the file name and the
// JSON path of the fault.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MixerSnapshot.h"
#include "engine/audio/MusicPattern.h"
#include "engine/audio/SfxParams.h"
#include "engine/audio/VariantSelection.h"

namespace engine::audio {

struct AudioCategoryDef {
    std::string name;
    float volume = 1.0f;
};

struct AudioVariantDef {
    enum class Source { Sfx, Music };
    Source source = Source::Sfx;
    SfxParams sfx;
    MusicPattern music;
    float pitch = 1.0f;   // multiplies the item's pitch
    float volume = 1.0f;  // multiplies the item's volume, baked into the samples
    // Names the variant for AudioSystem::SetVariantKey (e.g. one tune per
    // place the game is in). Either every variant of an item has a key, all
    // different, or none has.
    std::string key;
};

struct AudioItemDef {
    std::string name;
    std::string category;
    VariantSelection selection = VariantSelection::Random;
    SequenceEnd sequenceEnd = SequenceEnd::Wrap;
    float volume = 1.0f;  // play volume, 0..1
    float pitch = 1.0f;   // baked into the generated samples
    bool loop = false;
    int voiceLimit = 4;  // instances at once; a further play replaces the oldest
    std::vector<AudioVariantDef> variants;
};

class AudioCatalogue {
public:
    static constexpr const char* kRelativePath = "Audio/items.json";

    int sampleRate = 44100;
    // Fingerprint of the catalogue text it was parsed from: the key of the
    // generated-audio cache (equal text, equal sounds).
    std::uint64_t contentHash = 0;
    std::vector<AudioCategoryDef> categories;
    std::vector<MixerSnapshot> snapshots;
    std::vector<AudioItemDef> items;

    struct Result;
    // Reads <assetRoot>/Audio/items.json.
    static Result Load(const std::filesystem::path& assetRoot);
    // Parses catalogue text; `source` names it in error messages.
    static Result Parse(std::string_view text, std::string_view source);
};

struct AudioCatalogue::Result {
    std::optional<AudioCatalogue> catalogue;
    std::string error;  // "<file>: <json path>: <what>" when catalogue is empty
};

}  // namespace engine::audio
