/*
 * Registers the tutorial with the round on Awake and withdraws it on destruction, so the round
 * keeps no pointer to a dead listener.
 */
#include "ui/screens/IngameFTUEManager.h"

#include "engine/core/World.h"
#include "game/level/Round.h"

namespace game {

void IngameFTUEManager::Awake() {
    if (Round* round = Round::Of(world())) {
        round->tutorial = this;
        round->events.Subscribe(*this, *this);
    }
}

void IngameFTUEManager::OnDestroy() {
    if (Round* round = Round::Of(world())) {
        // Another instance may have registered since; its pointer must stay.
        if (round->tutorial == this) round->tutorial = nullptr;
        round->events.Unsubscribe(*this);
    }
}

// The tutorial flows land with the tutorial screens.
void IngameFTUEManager::ShowFTUEFlow() {}

}  // namespace game
