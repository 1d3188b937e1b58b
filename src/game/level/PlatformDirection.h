#pragma once
// Which way a moving platform's path runs from its starting place.
#include <span>

#include "engine/assets/EnumMembers.h"

namespace game {

enum class PlatformDirection {
    UpDown = 0,     // the path goes up
    LeftRight = 1,  // the path goes right
};

inline std::span<const engine::EnumMember<PlatformDirection>> EnumMembers(PlatformDirection) {
    static constexpr engine::EnumMember<PlatformDirection> kMembers[] = {
        {PlatformDirection::UpDown, "UpDown"},
        {PlatformDirection::LeftRight, "LeftRight"},
    };
    return kMembers;
}

}  // namespace game
