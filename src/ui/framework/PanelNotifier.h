#pragma once
// Lets buttons drive the panel manager: Switch hides the panel this
// notifier sits in and shows panelToSwitchTo; TransitionAll shows every
// panel of panelsToEnable in order, then hides every one of panelsToDisable.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "ui/framework/PanelID.h"

namespace ui {

class Panel;

class PanelNotifier : public engine::ComponentT<PanelNotifier> {
    HOPRUN_COMPONENT("PanelNotifier")
    PanelID panelToSwitchTo = PanelID::MainMenu;
    std::vector<PanelID> panelsToEnable;
    std::vector<PanelID> panelsToDisable;
    engine::Handle<Panel> parentPanel;  // found on first need

    void Switch();
    void TransitionAll();
};

}  // namespace ui
