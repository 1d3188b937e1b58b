#include "ui/screens/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/Round.h"

namespace ui {

namespace {
engine::ui::Image* SlotBackground(engine::ui::Image& icon) {
    engine::Transform* parent = icon.transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponent<engine::ui::Image>() : nullptr;
}
}  // namespace

void PausePanel::OnEnable() {
    world().time().SetTimeScale(0);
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
        if (auto it = loadout.equippedPowerupIcons.find(power); it != loadout.equippedPowerupIcons.end())
            icon->SetSprite(it->second);
        if (engine::ui::Image* back = SlotBackground(*icon)) back->SetSprite(onImage);
        icon->gameObject().SetActive(true);
    }
}

void PausePanel::OnDisable() { world().time().SetTimeScale(1); }

}  // namespace ui
