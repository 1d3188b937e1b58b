#pragma once
// The game's small utility toolkit: a CSV splitter for text assets, a
// touch-input facade, scene-hierarchy helpers and shared constants. Every
// member is static; nothing here holds per-object state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
class GameObject;
class Input;
class Transform;
}  // namespace engine

namespace game::VexaUtils {

namespace Consts {
inline constexpr engine::Vec3 Vec3Zero{0, 0, 0};
inline constexpr engine::Vec3 Vec3One{1, 1, 1};
inline constexpr engine::Vec3 Vec3Up{0, 1, 0};
inline constexpr engine::Vec2 Vec2Zero{0, 0};
// The identity rotation (the engine's rotations are angles about z).
inline constexpr float identity = 0.0f;
// One reusable wait: `co_await VexaUtils::Consts::oneSecond;`
inline const engine::WaitForSeconds oneSecond{1.0f};
}  // namespace Consts

namespace CSV {
using Rows = std::vector<std::vector<std::string>>;
// The rows of a table below its header line, each split at commas (or tabs
// when isTabs). Lines are split at line feeds only; empty lines are skipped;
// trailing carriage returns are removed after that test, so a line holding
// only a carriage return yields one empty field. No quoting, no trimming.
// Nothing (and an error naming `assetName`) when there is no data row.
std::optional<Rows> PopulateFromCSV(std::string_view assetName, std::string_view text, bool isTabs);
}  // namespace CSV

// Touch facade over the engine's input (touch only: the mouse counts only
// because the engine reports it as a finger). The engine's input is passed in
// since a game may run several worlds; `lastTouchPos` is the one shared value.
namespace Input {
// Exactly one touch, in its first frame.
bool JustTouchedDown(const engine::Input& input);
// Exactly one touch on the screen.
bool IsTouching(const engine::Input& input);
// No touch on the screen (every such frame, not only the frame of release).
bool JustTouchedUp(const engine::Input& input);
// With exactly one touch: its screen position (z = 0), remembered, and true.
// Otherwise the last remembered position and false.
bool GetTouchPosition(const engine::Input& input, engine::Vec3& _outPosition);
int GetTouchCount(const engine::Input& input);
}  // namespace Input

namespace Transforms {
// Makes `child` a child of `parent` with a zero local pose and unit scale.
void ParentAndResetTransform(engine::Transform& child, engine::Transform& parent);
// Destroys every direct child of `parent` (at the end of the frame).
void RemoveAllChildren(engine::Transform& parent);
// "Root/Mid/Leaf": the names from the root down; "" for nothing.
std::string GetFullName(const engine::Transform* transform);
std::string GetFullName(const engine::GameObject* object);
std::string GetFullName(const engine::Component* component);
// Sets the layer of `parent` and of every object below it, inactive ones too.
void SetLayerRecursively(engine::GameObject& parent, int layer);
}  // namespace Transforms

}  // namespace game::VexaUtils
