#pragma once
// A file of generated clips, so later starts read the catalogue's sounds
// instead of synthesising them again. One file per catalogue fingerprint and
// generator version, in a folder the caller owns (the user data folder):
// editing items.json, or changing the synthesis code (kGeneratorVersion),
// selects a new file. A missing, truncated or foreign file is ignored, never
// trusted; writes go to a temporary file renamed into place, so a crash or a
// second process never leaves a half-written cache behind.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

class ClipCache {
public:
    // Bump whenever generated samples change for the same parameters.
    static constexpr std::uint32_t kGeneratorVersion = 1;

    using Clips = std::vector<std::vector<std::unique_ptr<AudioClip>>>;

    static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                         const AudioCatalogue& catalogue);
    // The cached clips, if the file exists and matches the catalogue's shape.
    static std::optional<Clips> Read(const std::filesystem::path& folder, const AudioCatalogue& catalogue);
    // False (logged at warning) when the folder or file cannot be written.
    static bool Write(const std::filesystem::path& folder, const AudioCatalogue& catalogue,
                      const Clips& clips);
};

}  // namespace engine::audio
