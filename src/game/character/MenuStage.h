#pragma once
// The menu's character display of the game scene, owned by the World (a
// service): the game's design reaches it as CharacterArea.instance. The
// CharacterArea puts itself here when it wakes.
#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace game {

class CharacterArea;

class MenuStage final : public engine::Service {
public:
    engine::Handle<CharacterArea> characterArea;
};

}  // namespace game
