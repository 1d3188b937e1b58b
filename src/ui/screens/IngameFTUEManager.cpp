#include "ui/screens/IngameFTUEManager.h"

namespace game {

engine::Handle<IngameFTUEManager> IngameFTUEManager::instance;
bool IngameFTUEManager::hasFTUELive = false;

// The tutorial flows land with the tutorial issue.
void IngameFTUEManager::ShowFTUEFlow() {}

}  // namespace game
