#pragma once
// Makes the UI components (and the action list field type) known to
// templates, with their fields and bindable methods. Call once at start-up,
// before any template loads; calling it again does nothing.
namespace engine::ui {
void RegisterUiComponents();
}  // namespace engine::ui
