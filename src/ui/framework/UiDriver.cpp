/*
 * Turns a screen and an object path into scripted taps, and can predict whether such a tap would
 * land. The path form of Tap finds the object, the object form takes its centre, and TapAt hands
 * that point to the scripted input source. Nothing here calls a button directly, so a true result
 * only means that input was queued.
 */
#include "ui/framework/UiDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"

namespace ui {
namespace {

// The first object from `hit` up that takes clicks or presses: the one a
// tap there reaches.
engine::GameObject* Receiver(engine::GameObject* hit) {
    // Climbs from the hit object because a tap usually strikes a child, such as a label, while the
    // handler sits on a parent.
    for (engine::GameObject* go = hit; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : go->components()) {
            if (dynamic_cast<engine::ui::PointerClickHandler*>(c.get()) ||
                dynamic_cast<engine::ui::PointerDownHandler*>(c.get()))
                return go;
        }
    }
    return nullptr;
}

}  // namespace

engine::GameObject* UiDriver::Find(PanelID screen, std::string_view path) const {
    const PanelManager* panels = PanelManager::Of(m_world);
    const Panel* panel = panels ? panels->panel(screen) : nullptr;
    if (!panel) return nullptr;
    engine::GameObject* at = &panel->gameObject();
    // Consumes one path segment per round: "Frame/CloseButton" first looks for "Frame" and leaves
    // "CloseButton", which then empties the path. An empty path returns the panel's own object.
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        engine::GameObject* next = nullptr;
        for (engine::Transform* child : at->transform().children())
            if (child->gameObject().name() == name) {
                // Among siblings with the same name the first one wins.
                next = &child->gameObject();
                break;
            }
        // A segment without a match leaves null here, which ends the loop and becomes the result.
        at = next;
    }
    return at;
}

std::optional<engine::Vec2> UiDriver::Centre(engine::GameObject& object) const {
    const engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(object);
    if (!rt) return std::nullopt;
    // Layout must run before the bounds are read, otherwise a recent change could give the centre
    // of an outdated rectangle.
    if (auto* ui = m_world.GetService<engine::ui::UiSystem>()) ui->UpdateLayout();
    return rt->ScreenBounds().Center();
}

bool UiDriver::WouldReceiveTap(engine::GameObject& object) const {
    auto* ui = m_world.GetService<engine::ui::UiSystem>();
    const std::optional<engine::Vec2> at = Centre(object);
    if (!ui || !at || !object.activeInHierarchy()) return false;
    engine::GameObject* receiver = Receiver(ui->RaycastTop(*at));
    // The receiver must be this very object: a handler on a child in front, or on something
    // covering it, makes the answer false.
    if (receiver != &object) return false;
    const auto* control = object.GetComponent<engine::ui::Selectable>();
    // Objects without a Selectable have no interactable state to check, so being the receiver is
    // enough.
    return !control || control->IsInteractable();
}

engine::ScriptedInputSource* UiDriver::Script() const {
    const auto* input = m_world.GetService<engine::Input>();
    // The cast fails for any other kind of input source, and a missing Input service ends in the
    // same logged null.
    auto* script = input ? dynamic_cast<engine::ScriptedInputSource*>(input->source()) : nullptr;
    if (!script) engine::Log::Error("UiDriver: the world's input is not scripted; no tap is made");
    return script;
}

bool UiDriver::TapAt(engine::Vec2 screenPoint) {
    engine::ScriptedInputSource* script = Script();
    if (!script) return false;
    script->Tap(screenPoint);
    return true;
}

bool UiDriver::Tap(engine::GameObject& object) {
    const std::optional<engine::Vec2> at = Centre(object);
    if (!at) {
        engine::Log::Errorf("UiDriver: '{}' has no rectangle to tap", object.name());
        return false;
    }
    return TapAt(*at);
}

bool UiDriver::Tap(PanelID screen, std::string_view path) {
    engine::GameObject* object = Find(screen, path);
    if (!object) {
        engine::Log::Errorf("UiDriver: no '{}' under the {} screen", path, engine::EnumName(screen));
        return false;
    }
    return Tap(*object);
}

bool UiDriver::PressBack() {
    engine::ScriptedInputSource* script = Script();
    if (!script) return false;
    script->PressKey(engine::KeyCode::Escape);
    return true;
}

}  // namespace ui
