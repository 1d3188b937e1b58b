/*
 * Stores a catalogue's generated clips in one binary file and loads them back. FileFor derives the
 * file name, so Write and a later Read meet at the same path without any index. Write emits a
 * header, then each clip as a sample count followed by raw 16-bit samples, in item and variant
 * order. Read walks the catalogue in that same order, because the file holds no item names, and
 * gives either the full set or nothing.
 */
#include "engine/audio/ClipCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

constexpr char kMagic[8] = {'H', 'R', 'A', 'U', 'D', 'I', 'O', '1'};
// Clips longer than this are not believed (a corrupt length field).
constexpr std::uint64_t kMaxSamples = 48000ull * 130;

// Written and read as raw memory, so field order and sizes are the file format, in the machine's
// own byte order. The fields add up to 32 bytes, with `reserved` filling the last eight-byte unit.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t sampleRate;
    std::uint64_t contentHash;
    std::uint32_t clipCount;
    std::uint32_t reserved;
};

std::uint32_t ClipCount(const AudioCatalogue& catalogue) {
    std::uint32_t count = 0;
    for (const auto& item : catalogue.items) count += static_cast<std::uint32_t>(item.variants.size());
    return count;
}

}  // namespace

// Hash and version are both in the name, so a change to either misses the old file instead of
// overwriting it. The longest name is 40 characters, well within the buffer.
std::filesystem::path ClipCache::FileFor(const std::filesystem::path& folder,
                                         const AudioCatalogue& catalogue) {
    char name[64];
    std::snprintf(name, sizeof name, "audio-%016llx-v%u.clips",
                  static_cast<unsigned long long>(catalogue.contentHash), kGeneratorVersion);
    return folder / name;
}

std::optional<ClipCache::Clips> ClipCache::Read(const std::filesystem::path& folder,
                                                const AudioCatalogue& catalogue) {
    std::ifstream in(FileFor(folder, catalogue), std::ios::binary);
    if (!in) return std::nullopt;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kGeneratorVersion ||
        header.sampleRate != static_cast<std::uint32_t>(catalogue.sampleRate) ||
        header.contentHash != catalogue.contentHash || header.clipCount != ClipCount(catalogue)) {
        return std::nullopt;
    }
    Clips clips(catalogue.items.size());
    for (std::size_t i = 0; i < catalogue.items.size(); ++i) {
        for (std::size_t v = 0; v < catalogue.items[i].variants.size(); ++v) {
            std::uint64_t count = 0;
            // The count is checked before the resize: a damaged length is refused at 6,240,000
            // samples instead of driving a huge allocation.
            if (!in.read(reinterpret_cast<char*>(&count), sizeof count) || count > kMaxSamples)
                return std::nullopt;
            auto clip = std::make_unique<AudioClip>();
            clip->sampleRate = catalogue.sampleRate;
            clip->samples.resize(static_cast<std::size_t>(count));
            if (!in.read(reinterpret_cast<char*>(clip->samples.data()),
                         static_cast<std::streamsize>(count * sizeof(std::int16_t)))) {
                return std::nullopt;
            }
            clips[i].push_back(std::move(clip));
        }
    }
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // trailing bytes: not ours
    return clips;
}

// `clips` must have the catalogue's shape and hold no null pointers: the header count comes from
// the catalogue, while the loops below follow `clips`.
bool ClipCache::Write(const std::filesystem::path& folder, const AudioCatalogue& catalogue,
                      const Clips& clips) {
    std::error_code ec;
    // An error here is not checked on its own; if the folder is unusable, opening the temporary
    // file fails and the stream test below reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = FileFor(folder, catalogue);
    // The process id keeps two running copies from writing into one temporary file, and staying in
    // the target folder keeps the rename within one file system.
    const std::filesystem::path temp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.version = kGeneratorVersion;
        header.sampleRate = static_cast<std::uint32_t>(catalogue.sampleRate);
        header.contentHash = catalogue.contentHash;
        header.clipCount = ClipCount(catalogue);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (const auto& item : clips) {
            for (const auto& clip : item) {
                const std::uint64_t count = clip->samples.size();
                out.write(reinterpret_cast<const char*>(&count), sizeof count);
                out.write(reinterpret_cast<const char*>(clip->samples.data()),
                          static_cast<std::streamsize>(count * sizeof(std::int16_t)));
            }
        }
        // Buffered data may fail only when it reaches the disk, so flush before testing the
        // stream.
        out.flush();
        if (!out) {
            Log::Warningf("Audio: cannot write the sound cache {}", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // Log before removing, since the removal reuses `ec` and would replace the message.
        Log::Warningf("Audio: cannot write the sound cache {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine::audio
