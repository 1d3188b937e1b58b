#pragma once
// The pause screen: game time stands still while it is shown (the round,
// physics, the slime and scaled timers), and its slots show the super powers
// equipped for the round, in the order they were won.
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace ui {

class PausePanel : public engine::ComponentT<PausePanel> {
    HOPRUN_COMPONENT("PausePanel")
public:
    // One icon per super-power slot; each icon's parent carries the slot's
    // background image.
    std::vector<engine::Handle<engine::ui::Image>> superPowerIcons;
    engine::Sprite onImage;   // background of a filled slot
    engine::Sprite offImage;  // background of an empty slot

    // The quit button: forfeits the round through the HUD's QuitGame.
    void QuitGame();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ui
