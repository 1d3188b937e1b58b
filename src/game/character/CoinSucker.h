#pragma once
// The coin magnet: a trigger collider (on a weapon or character template,
// on a layer that sees pickups) that sends every coin it touches flying to
// the character. The flight itself is the pickup's (Pickup::LerpToPlayer,
// which also stops a coin riding a moving platform).
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Collider2D;
}

namespace game {

class CoinSucker : public engine::ComponentT<CoinSucker> {
    HOPRUN_COMPONENT("CoinSucker")

public:
    // Blend fraction of the flight per second.
    float suckSpeed = 3;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
