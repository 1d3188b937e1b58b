#pragma once
// The round's hop controls until the HUD's buttons exist: Space or Up, or a
// touch (the mouse is one touch) that begins on the right half of the
// screen, hops. Taps while a hop is in flight are dropped by the character
// itself (taps are not buffered).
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
    // Whether this frame's input asks for a hop on a screen `screenWidth`
    // pixels wide.
    static bool HopRequested(const engine::Input& input, float screenWidth);

    void Update() override;
};

}  // namespace game
