#pragma once
// Makes the level's components (kits, kit manager, platforms) and their
// field types known to templates. Safe to call more than once.
namespace game {

void RegisterLevelComponents();

}  // namespace game
