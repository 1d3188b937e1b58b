/*
 * Ties each badge's subscription to its lifetime, from Awake to OnDestroy, while ForceUpdate has
 * the save game notify its listeners; without a save game nothing happens.
 */
#include "ui/screens/MenuNotifier.h"

#include "engine/core/World.h"

namespace game {

void MenuNotifier::Awake() {
    if (SaveGame* save = world().GetService<SaveGame>()) save->SubscribeUnlocks(*this, *this);
}

void MenuNotifier::OnDestroy() {
    if (SaveGame* save = world().GetService<SaveGame>()) save->UnsubscribeUnlocks(*this);
}

void MenuNotifier::ForceUpdate(engine::World& world) {
    if (SaveGame* save = world.GetService<SaveGame>()) save->NotifyUnlocksChanged();
}

}  // namespace game
