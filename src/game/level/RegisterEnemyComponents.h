#pragma once
namespace game {
// Registers the enemy components for templates: every enemy kind (with the
// fields all enemies share), the attack range, the on-screen trigger and the
// thrown projectile. Called by the level registration; calling it again is
// harmless.
void RegisterEnemyComponents();
}  // namespace game
