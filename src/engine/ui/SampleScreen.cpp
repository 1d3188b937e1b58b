/*
 * Registers the UI component types, checks the world's services, then loads the sample template
 * and instantiates it, logging an error and returning null at the first missing piece.
 */
#include "engine/ui/SampleScreen.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

GameObject* BuildSampleScreen(World& world) {
    RegisterUiComponents();
    Assets* assets = world.GetService<Assets>();
    if (!assets) {
        Log::Error("The UI sample needs the Assets service");
        return nullptr;
    }
    // UiSystem is only tested for presence, before anything is loaded or instantiated.
    if (!world.GetService<UiSystem>()) {
        Log::Error("The UI sample needs the UiSystem service");
        return nullptr;
    }
    auto screen = assets->LoadTemplate(kSampleScreenPath);
    if (!screen) {
        Log::Errorf("The UI sample '{}' could not be loaded", kSampleScreenPath);
        return nullptr;
    }
    return assets->Instantiate(screen);
}

}  // namespace engine::ui
