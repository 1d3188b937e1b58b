#pragma once
// A hazard placed in a level kit (spikes, saws, fire): it hurts the
// character on contact, or kills it outright when `instaDeath` is set.
// Only what the character's contact reads is declared here; obstacles'
// own behaviour lands with the obstacles issue.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Obstacle : public engine::ComponentT<Obstacle> {
public:
    int damage = 1;
    bool instaDeath = false;
    // A blocking shield stops this obstacle's damage.
    bool canBeBlocked = false;
    // Audio item played when it hits a live character.
    std::string hitPlayerSound;

    // The character touched it.
    void TouchedFromPlayer();
};

}  // namespace game
