#pragma once
// The forced first-round tutorial (chop, hop, block, good luck, chest,
// portal). Only what the round asks of it is here so far: it listens for the
// moment a new player should be shown the tutorial, and while a flow is on
// screen it says so in the round (Round::tutorialFlowLive, the game's
// IngameFTUEManager.hasFTUELive). The flows themselves land with the
// tutorial screens.
#include "engine/core/Component.h"
#include "game/level/RoundEvents.h"

namespace game {

class IngameFTUEManager : public engine::ComponentT<IngameFTUEManager>, public RoundListener {
public:
    // Starts the tutorial flow for the stage the player has reached.
    void ShowFTUEFlow();

    void Awake() override;
    void OnDestroy() override;
    void OnTutorialFlowDue() override { ShowFTUEFlow(); }
};

}  // namespace game
