#pragma once
// A skeletal figure as the level's enemies drive it: flash and the named
// animations. The character's skin component implements it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Figure : public engine::Component {
public:
    // The damage flash in `colour`, on or off.
    virtual void SetFlash(const engine::Color& colour, bool on) = 0;
    virtual void PlayIdleAnim() = 0;
    // `customAnim` instead of the figure's attack animation when given.
    virtual void PlayAttackAnim(std::string_view customAnim = {}, bool shouldCancelPreviousAnim = false) = 0;
    virtual void PlayJumpAnim() = 0;
    virtual void PlayDeathAnim() = 0;
};

}  // namespace game
