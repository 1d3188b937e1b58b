#pragma once
// A collectable placed in a level kit (coin, chest, potion, heart, giant
// mode, portal).
//
// Only what the round needs now is declared: the kit's recycle on a continue
// and the character's touch. Spawn rolls, collection and the coin magnet
// land with the pickups issue.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "services/FXTypes.h"

namespace game {

class Pickup : public engine::ComponentT<Pickup> {
    HOPRUN_COMPONENT("Pickup")

public:
    float spawnChance = 1;
    bool collectOnWeaponHitOnly = false;
    int pickupValue = 1;
    services::FXTypes pickupFX = services::FXTypes::None;
    bool collected = false;

    // Restores the pickup, with a new spawn roll when `reroll` is set.
    void Reset(bool reroll);
    // Collects the pickup once.
    void Collect();
};

}  // namespace game
