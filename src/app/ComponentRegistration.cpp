/*
 * Calls the registration functions of the engine's modules, then those of the game, localisation
 * and UI, in one fixed sequence. It keeps no state of its own, so a new module takes effect only
 * once its call is added here.
 */
#include "app/ComponentRegistration.h"

#include "app/EngineComponents.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/skeleton/SkeletonComponents.h"
#include "engine/render/particles/ParticleComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/character/RegisterCharacterComponents.h"
#include "game/level/RegisterLevelComponents.h"
#include "game/session/RegisterSessionComponents.h"
#include "localisation/RegisterLocalisationComponents.h"
#include "ui/framework/RegisterFrameworkComponents.h"
#include "ui/screens/RegisterRoundScreens.h"
#include "ui/screens/RegisterScreenComponents.h"

namespace app {

void RegisterAllComponents() {
    // Whichever of these two runs first installs the Sprite and LayerMask field parsers, so both
    // are in place before the game's components below are registered.
    RegisterDrawingComponents();
    RegisterPhysicsComponents();
    engine::RegisterAnimComponents();
    engine::RegisterSkeletonComponents();
    engine::RegisterParticleComponents();
    engine::ui::RegisterUiComponents();

    game::RegisterSessionComponents();
    game::RegisterLevelComponents();
    game::RegisterCharacterComponents();
    localisation::RegisterLocalisationComponents();
    ui::RegisterFrameworkComponents();
    ui::RegisterRoundScreens();
    ui::RegisterScreenComponents();
}

}  // namespace app
