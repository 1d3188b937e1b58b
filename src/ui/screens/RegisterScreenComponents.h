#pragma once
// Registers the screens' own component types with the template loader.
namespace ui {
void RegisterScreenComponents();
}
