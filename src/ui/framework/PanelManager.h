#pragma once
// The screen switcher of the game scene. Only the operations the session
// calls are declared here; the panel table, the history and the transitions
// land with panel navigation. It puts itself into the world's Session as the
// session's ScreenSwitcher when it wakes (the game's PanelManager.Instance);
// until one exists the session does what a round needs without screens (see
// GameLogic::ShowEOR).
#include "engine/core/Component.h"
#include "game/session/ScreenSwitcher.h"
#include "ui/framework/PanelID.h"

namespace ui {

class PanelManager : public engine::ComponentT<PanelManager, game::ScreenSwitcher> {
public:
    // Shows a screen by playing its "On" state.
    void Transition(PanelID panelId) override;
    // Hides `fromScreen`, then shows `toScreen`.
    void SwitchToScreen(PanelID fromScreen, PanelID toScreen) override;
    // Hides every screen but this one.
    void EnableOnlyScreen(PanelID panelToLeaveOn) override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ui
