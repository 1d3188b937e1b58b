/*
 * Starts a coin's flight when it enters this trigger; the tag is tested first, so other objects
 * cost no search through their parents.
 */
#include "game/character/CoinSucker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/level/Pickup.h"

namespace game {

void CoinSucker::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Pickup")) return;
    Pickup* pickup = object.GetComponentInParent<Pickup>(true);
    if (pickup != nullptr && pickup->type == PickupType::Coin) pickup->LerpToPlayer(suckSpeed);
}

}  // namespace game
