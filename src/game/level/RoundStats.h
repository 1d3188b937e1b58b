#pragma once
// The round's takings and how it ended: the counters the HUD shows and the
// end of the round credits to the save game. Held by the round
// (Round::stats); reset when a round starts, never by a continue or a
// respawn. The game's design keeps them on the character (distance,
// coinsCollected, gemsCollected, keysCollected, specialKeysCollected).
#include "game/level/DamageCause.h"
#include "game/progression/RoundTakings.h"

namespace game {

struct RoundStats {
    int distance = 0;  // hops made, the score
    int coinsCollected = 0;
    int gemsCollected = 0;
    int keysCollected = 0;
    int specialKeysCollected = 0;
    int enemiesKilled = 0;
    // What ended the character's last life (None while it lives on its first).
    DamageCause deathCause = DamageCause::None;

    // What the round pays into the save game when it ends.
    RoundTakings Takings() const { return {coinsCollected, gemsCollected, keysCollected, specialKeysCollected}; }
};

}  // namespace game
