#pragma once
// On a menu screen that shows the menu character: where the character
// stands while the screen is shown, and whether the void backdrop replaces
// the background. Applied each time the screen is shown.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class OffsetUICharacter : public engine::ComponentT<OffsetUICharacter> {
    HOPRUN_COMPONENT("OffsetUICharacter")

public:
    engine::Vec3 characterPosition;  // world units
    bool showVoid = false;

    void OnEnable() override;
};

}  // namespace game
