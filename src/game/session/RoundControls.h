#pragma once
// The round's keyboard, and its touches where the HUD's buttons are not on
// screen (headless runs without the interface). The screen is split into
// thirds for a touch (the mouse is one touch) that begins in a frame:
// the left third attacks, the middle third blocks, the right third hops. On
// a keyboard X attacks, Z blocks, Space or Up hops. Requests the character
// cannot serve now (a hop in flight, an attack in its cooldown) are dropped
// by the character itself; nothing is buffered.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Input;
}

namespace game {

class RoundControls : public engine::ComponentT<RoundControls> {
    HOPRUN_COMPONENT("RoundControls")

public:
    // Whether this frame's input asks for each action on a screen
    // `screenWidth` pixels wide; touches count only with `thirds`.
    static bool HopRequested(const engine::Input& input, float screenWidth, bool thirds = true);
    static bool AttackRequested(const engine::Input& input, float screenWidth, bool thirds = true);
    static bool BlockRequested(const engine::Input& input, float screenWidth, bool thirds = true);

    void Update() override;
    // No taps reach the character while the round's run switch is off.
    bool FollowsRunSwitch() const override { return true; }
};

}  // namespace game
