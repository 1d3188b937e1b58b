#pragma once
// Makes the interface framework's components known to templates, with their
// fields and the methods buttons and clips may call. Call once at start-up,
// after the engine's UI components; calling it again does nothing.
namespace ui {
void RegisterFrameworkComponents();
}  // namespace ui
