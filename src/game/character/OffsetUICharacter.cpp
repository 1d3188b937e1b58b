/*
 * Places the menu character whenever this component is enabled, and does nothing if the stage or
 * its character area is absent.
 */
#include "game/character/OffsetUICharacter.h"

#include "engine/core/World.h"
#include "game/character/CharacterArea.h"
#include "game/character/MenuStage.h"

namespace game {

void OffsetUICharacter::OnEnable() {
    const MenuStage* stage = world().GetService<MenuStage>();
    if (CharacterArea* area = stage != nullptr ? stage->characterArea.Get() : nullptr)
        area->SetCharacterOffset(characterPosition, showVoid);
}

}  // namespace game
