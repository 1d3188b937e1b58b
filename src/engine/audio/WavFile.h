#pragma once
// Writes a clip as a 16-bit mono WAV file, for listening to and measuring
// generated sounds with ordinary audio tools.
#include <filesystem>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

class WavFile {
public:
    // False (and logged) when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const AudioClip& clip);
};

}  // namespace engine::audio
