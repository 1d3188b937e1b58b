#include "game/character/OffsetUICharacter.h"

#include "game/character/CharacterArea.h"

namespace game {

void OffsetUICharacter::OnEnable() {
    if (CharacterArea* area = CharacterArea::instance.Get())
        area->SetCharacterOffset(characterPosition, showVoid);
}

}  // namespace game
