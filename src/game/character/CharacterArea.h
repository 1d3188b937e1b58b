#pragma once
// The menu character's stage: the figure shown on the main menu between
// rounds. Only what the session calls is declared here; the figure itself
// lands with the menu character issue. Until a CharacterArea exists,
// `instance` is none and callers skip it.
#include "engine/core/Component.h"

namespace game {

class CharacterArea : public engine::ComponentT<CharacterArea> {
public:
    static engine::Handle<CharacterArea> instance;

    // Shows (menus) or hides (rounds) the menu character.
    void ShowCharacterArea(bool newState);
};

}  // namespace game
