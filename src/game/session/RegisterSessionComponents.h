#pragma once
namespace game {
// Registers the session's components (GameLogic, LevelCam,
// BackgroundScroller, RoundControls, the autoplay bot) for templates and
// scenes. Safe to call more than once.
void RegisterSessionComponents();
}  // namespace game
