#pragma once
// The UI sample: a title, a button whose bound actions change a label and
// the slider, a slider driving a radial gauge, and a scroll list of 30 rows.
// It is authored as data (assets/UI/Samples/SampleScreen.json) and shows the
// canvas working end to end.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

inline constexpr const char* kSampleScreenPath = "UI/Samples/SampleScreen";

// Loads and builds the sample screen in `world`, which needs the Assets and
// UiSystem services (and Input for touches, RenderService to see it).
// Returns its root, or nullptr when it cannot be built (logged).
GameObject* BuildSampleScreen(World& world);

}  // namespace engine::ui
