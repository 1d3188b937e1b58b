#pragma once
// The screen switcher as the session controller sees it; the panel manager
// of the UI implements it and puts itself into the Session when it wakes.
// With none (headless rounds, tests) the session does without screens.
#include "engine/core/Component.h"
#include "game/session/PanelID.h"

namespace game {

class ScreenSwitcher : public engine::Component {
public:
    // Shows a screen by playing its "On" state.
    virtual void Transition(PanelID panelId) = 0;
    // Hides `fromScreen`, then shows `toScreen`.
    virtual void SwitchToScreen(PanelID fromScreen, PanelID toScreen) = 0;
    // Hides every screen but this one.
    virtual void EnableOnlyScreen(PanelID panelToLeaveOn) = 0;
};

}  // namespace game
