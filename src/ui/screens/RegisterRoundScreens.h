#pragma once
// Makes the round's screens (HUD, continue, end of round, pause) known to
// templates, with their fields and the methods their buttons call. Call once
// at start-up, after the framework's components; again does nothing.
namespace ui {
void RegisterRoundScreens();
}  // namespace ui
