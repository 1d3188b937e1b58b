/*
 * Writes the RIFF header, the format block and then the samples in one forward pass, so both sizes
 * are computed from the sample count before anything is written. Stream errors are left to
 * accumulate and are checked once at the end.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Splits the value into bytes, lowest first, so the file is little-endian whatever the host's byte
// order.
void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(b, 2);
}

}  // namespace

bool WavFile::Write(const std::filesystem::path& file, const AudioClip& clip) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Errorf("Audio: cannot write {}", file.string());
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    // Counts what follows this field: 1000 samples give 2000 data bytes and 2036 here.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
    // Pushes out buffered bytes so that a late write failure shows in the check below.
    out.flush();
    if (!out) {
        Log::Errorf("Audio: writing {} failed", file.string());
        return false;
    }
    return true;
}

}  // namespace engine::audio
