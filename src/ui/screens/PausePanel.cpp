/*
 * Stops game time while the panel is enabled and redraws the power slots from the round's loadout
 * at each enable. OnEnable sets the time scale to 0 and OnDisable sets it to 1, whatever it was
 * before. Quitting is passed on to the HUD's panel, found through the panel manager.
 */
#include "ui/screens/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/Round.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/screens/HudPanel.h"
#include "ui/screens/PowerIcons.h"

namespace ui {

namespace {
// Null when the icon has no parent or the parent has no Image; callers then leave the background
// alone.
engine::ui::Image* SlotBackground(engine::ui::Image& icon) {
    engine::Transform* parent = icon.transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponent<engine::ui::Image>() : nullptr;
}
}  // namespace

void PausePanel::OnEnable() {
    world().time().SetTimeScale(0);
    // Every slot is emptied first, so icons from an earlier showing don't linger: with three slots
    // and two powers, slots 0 and 1 are filled again below and slot 2 stays off.
    for (const auto& handle : superPowerIcons) {
        engine::ui::Image* icon = handle.Get();
        if (icon == nullptr) continue;
        icon->gameObject().SetActive(false);
        if (engine::ui::Image* back = SlotBackground(*icon)) back->SetSprite(offImage);
    }
    const game::Round* round = game::Round::Of(world());
    if (round == nullptr) return;
    const game::Loadout& loadout = round->loadout;
    size_t slot = 0;
    for (game::PowerupType power : loadout.equippedPowerups) {
        if (slot >= superPowerIcons.size()) break;  // more powers than slots: the first ones show
        engine::ui::Image* icon = superPowerIcons[slot++].Get();
        if (icon == nullptr) continue;
        icon->SetSprite(PowerIcon(loadout, power));
        if (engine::ui::Image* back = SlotBackground(*icon)) back->SetSprite(onImage);
        icon->gameObject().SetActive(true);
    }
}

void PausePanel::OnDisable() { world().time().SetTimeScale(1); }

void PausePanel::QuitGame() {
    PanelManager* panels = PanelManager::Of(world());
    Panel* hud = panels != nullptr ? panels->panel(PanelID::HUD) : nullptr;
    if (HudPanel* panel = hud != nullptr ? hud->gameObject().GetComponent<HudPanel>() : nullptr) panel->QuitGame();
}

}  // namespace ui
