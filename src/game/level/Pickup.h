#pragma once
// A collectable placed in a level kit (coin, chest, potion, heart, giant
// mode, portal). Each decides by chance whether it is present (at creation,
// and again each time it comes into view or is restored), credits its
// contents to the round when collected, and is collected at most once until
// it is restored.
#include <optional>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/level/PickupReward.h"
#include "game/progression/Loadout.h"
#include "services/FXTypes.h"

namespace engine {
class Renderer;
class Collider2D;
class Animator;
}  // namespace engine

namespace game {

class Pickup : public engine::ComponentT<Pickup> {
    HOPRUN_COMPONENT("Pickup")

public:
    // Chance in [0, 1] that the pickup is present; chests get boosts from mods.
    float spawnChance = 1;
    // A chest's contents; entry 0 also decides which boosts apply.
    std::vector<PickupReward> chestItems;
    engine::Handle<engine::Renderer> renderer;
    engine::Handle<engine::Collider2D> collider;
    // A looping effect shown with the pickup while it is on screen (optional).
    engine::Handle<engine::GameObject> additionalFX;
    engine::Handle<engine::Animator> anim;
    // Coins: seconds the additional effect stays after collection.
    float hideDelay = 0;
    bool collectOnWeaponHitOnly = false;
    PickupType type = PickupType::Coin;
    // Coins the character credits for a coin (when pickupFX is CoinPickup).
    int pickupValue = 1;
    services::FXTypes pickupFX = services::FXTypes::None;
    bool collected = false;
    // Depth offset of the collection effect.
    float zOffset = -0.5f;

    // Restores the pickup, with a new spawn roll when `reroll` is set.
    void Reset(bool reroll);
    // Collects the pickup once; a second call does nothing.
    void Collect();
    // The coin magnet: fly to the character at `speed` (blend fraction per second).
    void LerpToPlayer(float speed);

    // The spawn chance after the loadout's mods (chests only; others unchanged).
    static float BoostedSpawnChance(PickupType type, const std::vector<PickupReward>& items, float base,
                                    const Loadout& loadout);

    void Awake() override;
    void OnEnable() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FindMissingParts();
    void HideAbsent();
    void CreditChest();
    float Roll();
    // The round's loadout (an empty one outside a round).
    const Loadout& RoundLoadout() const;
    bool m_rolled = false;  // the creation roll ran
    // A super power that kept or filled this chest: its banner shows when
    // the chest is opened, where the player sees it take effect.
    std::optional<PowerupType> m_keptBy;
    float m_hideLeft = -1;  // seconds until a collected coin's effect hides; < 0 none pending
    float m_lerpT = -1;     // magnet blend in [0, 1]; < 0 not flying
    float m_lerpSpeed = 0;
    engine::Vec3 m_lerpFrom;
};

}  // namespace game
