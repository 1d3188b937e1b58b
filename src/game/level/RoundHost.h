#pragma once
// What the round's gameplay (the character, pickups) asks of the session
// around it; the session controller (GameLogic) implements it. Each call
// stands for the one the game's design makes on GameLogic, KitManager or
// LevelCam directly.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RoundHost : public engine::Component {
public:
    // After the character's death delay: the continue or end-of-round screen.
    virtual void ShowEOR() = 0;
    // The level's kits back to their first state (an extra life's revival).
    virtual void ResetAllKits() = 0;
    // A portal pickup: the portal world is built next.
    virtual void BeginSpawningPortalWorld() = 0;
    // Whether the character is in the portal world now.
    virtual bool InPortalWorld() const = 0;
    // Back from the portal world to the level (a respawn there).
    virtual void LeavePortalWorld() = 0;
    // The level's spawn pivot nearest to `origin`; none without a level.
    virtual std::optional<engine::Vec3> NearestSpawnPosition(engine::Vec3 origin) const = 0;
    // The camera jumps to the character (after it was placed).
    virtual void ForceCameraOffset() = 0;
    // The giant-mode background on or off.
    virtual void ShowTumoHugeBackground(bool shown) = 0;
};

}  // namespace game
