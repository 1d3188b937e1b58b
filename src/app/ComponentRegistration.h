#pragma once
// Registers every component type templates can name: the engine's and the
// game's. Safe to call more than once (tests do).
namespace app {
void RegisterAllComponents();
}
