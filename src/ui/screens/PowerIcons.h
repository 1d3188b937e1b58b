#pragma once
// The icon a screen shows for a super power: the one the round's loadout
// holds for it (set where the power was won), else the power's own icon in
// Art/UI/Powers, named after the power.
#include <string>

#include "engine/assets/EnumMembers.h"
#include "engine/render/Sprite.h"
#include "game/progression/Loadout.h"

namespace ui {

inline engine::Sprite PowerIcon(const game::Loadout& loadout, game::PowerupType power) {
    if (auto it = loadout.equippedPowerupIcons.find(power); it != loadout.equippedPowerupIcons.end() && !it->second.empty())
        return it->second;
    engine::Sprite icon;
    icon.path = "Art/UI/Powers/" + std::string(engine::EnumName(power));
    return icon;
}

}  // namespace ui
