#pragma once
// Pauses a running round when the player turns away from it: the device's
// back key, or the game losing focus (another window, the app sent to the
// background). Only while the round is really being played: its heads-up
// display is the screen shown, the character is alive, the round is running
// (not paused, no ad card over it) and no screen change is under way. It
// opens the pause screen the way the pause button does; the pause screen
// stops game time itself. The back key's press is taken, so the pause
// screen that opens does not read the same press as its own back; and a
// back press in a frame that began on the pause screen is that screen's
// (its way back to the round), never a new pause.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace ui {

class RoundPauser : public engine::ComponentT<RoundPauser> {
    HOPRUN_COMPONENT("RoundPauser")
public:
    // Whether a back press or a focus loss now would pause the round.
    bool RoundIsPausable() const;

    void Update() override;

private:
    bool m_pauseShown = false;  // the pause screen was up at the end of the last frame
};

}  // namespace ui
