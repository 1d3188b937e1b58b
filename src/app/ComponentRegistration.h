#pragma once
namespace app {
// Makes every component type of the engine and the game known to templates
// and scenes: the engine's modules first (their field types, such as curves,
// are used by the game's components), then the game's. Call it once at
// start-up before any asset loads; calling it again does nothing.
void RegisterAllComponents();
}  // namespace app
