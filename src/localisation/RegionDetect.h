#pragma once
// The device's country, for the few choices that depend on where the player
// is. The operating system's answer (the country of the default locale) is
// kept as text under "Region" in the key-value store and read back as one of
// the regions below; the answer is remembered for the life of the world
// (LocService::currentRegion), unless it is a country not in the list, in
// which case the next call asks the device again.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/EnumMembers.h"

namespace engine {
class World;
}

namespace localisation {

class RegionDetect {
public:
    enum class Regions : std::int32_t {
        Unknown = 0,
        US = 1,
        CA = 2,
        AU = 3,
        GB = 4,
        BE = 5,
        NZ = 6,
        ES = 7,
        MX = 8,
        HK = 9,
        CN = 10,
        TW = 11,
        TH = 12,
        JP = 13,
        BR = 14,
        FR = 15,
        DE = 16,
        NL = 17,
        IT = 18,
        RU = 19,
        CH = 20,
        AR = 21,
        BO = 22,
        CL = 23,
        CO = 24,
        PA = 25,
        PR = 26,
        UY = 27,
        VE = 28,
        PE = 29,
        Count = 30,  // one past the last region; never a region itself
    };

    static constexpr std::string_view kRegionKey = "Region";

    // The world's region, asking the device while it is still Unknown.
    static Regions GetRegion(engine::World& world);
    // Asks the device for its country code and stores it under "Region"
    // (when the world has a store). Returns the code as the device gave it.
    static std::string GetAndroidRegion(engine::World& world);

    // The region whose name equals `code` in upper case; Unknown for any other.
    static Regions RegionFromCode(std::string_view code);
};

std::span<const engine::EnumMember<RegionDetect::Regions>> EnumMembers(RegionDetect::Regions);

}  // namespace localisation
