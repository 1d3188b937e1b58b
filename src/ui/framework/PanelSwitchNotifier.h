#pragma once
// A retired notifier kept so old layouts still load: every operation only
// warns that PanelNotifier replaces it.
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "ui/framework/PanelID.h"

namespace ui {

class PanelSwitchNotifier : public engine::ComponentT<PanelSwitchNotifier> {
    HOPRUN_COMPONENT("PanelSwitchNotifier")
    static constexpr std::string_view kDeprecated = "DEPRECATED - Use PanelNotifier instead.";
    PanelID PanelToSwitchTo = PanelID::MainMenu;

    void Switch() { Warn(); }
    void BackButtonPressed() { Warn(); }
    void BackButtonPressed(const std::string& /*panelToDismiss*/) { Warn(); }

    void Awake() override { Warn(); }

private:
    void Warn() const;
};

}  // namespace ui
