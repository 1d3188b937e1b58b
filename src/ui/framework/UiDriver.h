#pragma once
// Drives screens the way a player does, for tests and the autoplay bot:
// find a button by its object path under a screen's panel
// ("Frame/CloseButton"), and tap its centre through the real input path (the
// scripted input source of the world's Input service). The tap lands in the
// next frame like any finger: a button that is hidden, not interactable, or
// covered by a popup or the screen cover does not receive it.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "ui/framework/PanelID.h"

namespace engine {
class GameObject;
class ScriptedInputSource;
class World;
}  // namespace engine

namespace ui {

class UiDriver {
public:
    explicit UiDriver(engine::World& world) : m_world(world) {}

    // The object at `path` below the screen's panel (inactive ones too), or
    // null when the screen or the path does not exist.
    engine::GameObject* Find(PanelID screen, std::string_view path) const;
    // The centre of an object's rectangle in screen pixels, after laying the
    // interface out; nothing when it has no rectangle.
    std::optional<engine::Vec2> Centre(engine::GameObject& object) const;
    // Whether a tap at the object's centre would reach it now: the top-most
    // hit there belongs to it (or to an object below it) and the control is
    // interactable.
    bool WouldReceiveTap(engine::GameObject& object) const;

    // Queues a tap at the centre of the object at `path`. False (logged)
    // when there is no such object, no rectangle or no scripted input; true
    // says the tap was made, not that anything received it.
    bool Tap(PanelID screen, std::string_view path);
    bool Tap(engine::GameObject& object);
    bool TapAt(engine::Vec2 screenPoint);
    // The back key, as the device's.
    bool PressBack();

private:
    engine::ScriptedInputSource* Script() const;
    engine::World& m_world;
};

}  // namespace ui
