#include "game/character/CharacterArea.h"

namespace game {

engine::Handle<CharacterArea> CharacterArea::instance;

// The figure and its stage are built by the menu character issue.
void CharacterArea::ShowCharacterArea(bool /*newState*/) {}

}  // namespace game
