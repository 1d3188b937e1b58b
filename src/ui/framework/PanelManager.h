#pragma once
// The screen switcher of the game scene. Only the operations the session
// calls are declared here; the panel table, the history and the transitions
// land with the panel navigation issue. Until a PanelManager exists,
// `Instance` is none and callers fall back to what a round needs without
// screens (see GameLogic::ShowEOR).
#include "engine/core/Component.h"
#include "ui/framework/PanelID.h"

namespace ui {

class PanelManager : public engine::ComponentT<PanelManager> {
public:
    static engine::Handle<PanelManager> Instance;

    // Shows a screen by playing its "On" state.
    void Transition(PanelID panelId);
    // Hides `fromScreen`, then shows `toScreen`.
    void SwitchToScreen(PanelID fromScreen, PanelID toScreen);
    // Hides every screen but this one.
    void EnableOnlyScreen(PanelID panelToLeaveOn);
};

}  // namespace ui
