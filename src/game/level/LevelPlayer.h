#pragma once
// The player's character as the level sees it: what platforms, hazards,
// pickups, enemies and the slime may ask of it and tell it. The character
// implements it; the level never sees more of the character than this.
//
// Whoever hurts or kills the character names the cause, which the round
// report keeps ("hazard", "enemy", ...).
#include "engine/core/Component.h"
#include "game/level/DamageCause.h"

namespace game {

class PlatformElement;
class PlatformVanisher;

class LevelPlayer : public engine::Component {
public:
    // `damage` hearts, unless the character cannot be hurt now (dead, god
    // mode, giant, just spawned); a shield that is up absorbs it when
    // `canBeBlocked`.
    virtual void Hurt(int damage, bool canBeBlocked, DamageCause cause) = 0;
    // Hearts back, up to the maximum.
    virtual void AddHealth(int hearts) = 0;
    // Giant mode on for `seconds` of game time (or off).
    virtual void SetHuge(bool on, float seconds) = 0;
    // The platform under the character went away: it falls from where it is.
    virtual void FallFromPlatform() = 0;

    virtual bool IsBlocking() const = 0;
    virtual bool IsDead() const = 0;
    virtual bool IsHuge() const = 0;
    // The platform stood on or hopped to, or none.
    virtual const PlatformElement* CurrentPlatform() const = 0;
    // The vanishing platform stood on or hopped to, or none.
    virtual const PlatformVanisher* VanishingPlatform() const = 0;
};

}  // namespace game
