#pragma once
// One sound cue of a moving platform: played once per loop when the loop
// phase passes `time`.
#include <string>

namespace game {

struct PlatformMoveSoundEvent {
    float time = 0;          // loop phase in [0, 1) at which the cue plays
    bool triggered = false;  // already played in this loop
    std::string soundEvent;  // audio item name

    bool operator==(const PlatformMoveSoundEvent&) const = default;
};

}  // namespace game
