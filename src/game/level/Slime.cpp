#include "game/level/Slime.h"

namespace game {

engine::Handle<Slime> Slime::instance;

// The slime's rise and reset land with the slime issue.
void Slime::TriggerHop() {}
void Slime::Reset() {}

}  // namespace game
