#pragma once
// The forced first-round tutorial (chop, hop, block, good luck, chest,
// portal). Only what the character calls is declared here; the tutorial
// itself lands with the tutorial issue. Until an IngameFTUEManager exists,
// `instance` is none and callers skip it.
#include "engine/core/Component.h"

namespace game {

class IngameFTUEManager : public engine::ComponentT<IngameFTUEManager> {
public:
    static engine::Handle<IngameFTUEManager> instance;
    // True while a tutorial flow is on screen.
    static bool hasFTUELive;

    // Starts the tutorial flow for the stage the player has reached.
    void ShowFTUEFlow();
};

}  // namespace game
