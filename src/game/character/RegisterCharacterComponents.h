#pragma once
// Makes the character's components available to templates
// (assets/Characters/Character.json). The app calls it once at start-up,
// after the engine's registrations; calling it again does nothing.
namespace game {

void RegisterCharacterComponents();

}  // namespace game
