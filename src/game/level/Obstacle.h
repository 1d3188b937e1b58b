#pragma once
// A hazard placed in a level kit (ground and floating spikes, crumbling
// blocks, thrown objects). It tells the character what a touch costs
// (instant death, or `damage`, blockable by the shield or not) and decides
// what happens to itself when touched: it breaks, it is knocked away by a
// raised shield, or it keeps hurting every `timeInterval` seconds while the
// contact lasts (through the DamageEmitter it adds to its own object).
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "services/FXTypes.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class DamageEmitter;

class Obstacle : public engine::ComponentT<Obstacle> {
    HOPRUN_COMPONENT("Obstacle")

public:
    // Art shown and hidden with the obstacle (optional).
    engine::Handle<engine::GameObject> artContainer;
    // The obstacle's picture; found on the object or below it when not set.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    bool instaDeath = false;
    // Hearts taken per touch and per repeat.
    int damage = 1;
    bool destroyOnTouch = false;
    // Knocked away (its object deactivated) when it meets a raised shield.
    bool destroyOnShield = false;
    bool continuesToDamageAfterFirstTouch = true;
    // Seconds between repeated hits while the contact lasts.
    float timeInterval = 1;
    // A raised shield stops this obstacle's damage.
    bool canBeBlocked = false;
    services::FXTypes vanishFX = services::FXTypes::None;
    // Audio item played when it hits a live character.
    std::string hitPlayerSound = "SFX_Player_Impact_Gen";
    // The trigger shape; found on the object or below it when not set.
    engine::Handle<engine::Collider2D> collider;
    // Added at creation when the obstacle keeps hurting.
    engine::Handle<DamageEmitter> dmgEmitter;
    // Removed by a weapon with the ground-spike perk.
    bool isGroundSpike = false;
    // Removed by a projectile with the floating-spike perk.
    bool isFloatingSpike = false;

    // Collider, art and picture on or off; `newState` also activates the
    // object. `emitFX` is accepted for callers and changes nothing.
    void SetObstacleActive(bool newState, bool emitFX);
    // The character touched it (after applying the touch's cost).
    void TouchedFromPlayer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FindMissingParts();
};

}  // namespace game
