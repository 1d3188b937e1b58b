/*
 * Lets a test act as the player: it queues input, steps frames and looks at what the UI did.
 * Objects are built in layers, where Rect adds a child with a RectTransform, Box gives it an Image
 * and ButtonBox a Button, all below a root made by Canvas. Bounds and Centre lead back from an
 * object to the screen position to press. Queued input takes effect as the world ticks, so a press
 * needs Frames after it, while Tap runs its own.
 */
#pragma once
// A small headless world for UI tests: scripted input, the UI system at a
// chosen screen size, and helpers that build canvases and rectangles in code.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "support/TestSupport.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UiWorld {
    explicit UiWorld(Vec2 screen = {1280, 720}) {
        // Runs for each UiWorld, so it must bear being called many times in one process.
        RegisterUiComponents();
        auto source = std::make_unique<ScriptedInputSource>();
        // The pointer is taken before the move, because afterwards the Input service owns the
        // source.
        input = source.get();
        world.AddService<Input>(std::move(source));
        ui = &world.AddService<UiSystem>(world, UiSettings{testsupport::AssetDir()});
        ui->SetScreenSize(screen);
    }

    // A root canvas scaled from the 1280x720 reference, with a raycaster.
    GameObject& Canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& go = world.CreateGameObject(name);
        go.AddComponent<RectTransform>();
        // The full name is needed: inside this struct, Canvas means the method and hides the
        // component type. Bounds spells out engine::Rect for the same reason.
        go.AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
        go.AddComponent<CanvasScaler>();
        go.AddComponent<GraphicRaycaster>();
        return go;
    }
    // A rectangle under `parent`.
    GameObject& Rect(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 position, Vec2 size) {
        GameObject& go = world.CreateGameObject(name, &parent.transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return go;
    }
    // A centred rectangle with an image (a hit target).
    GameObject& Box(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject& go = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        go.AddComponent<Image>();
        return go;
    }
    Button& ButtonBox(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        // The Image that Box adds gives the button an area to hit.
        return Box(parent, name, position, size).AddComponent<Button>();
    }

    // The object must have a RectTransform, as the pointer from Of is used unchecked.
    static engine::Rect Bounds(GameObject& go) { return RectTransform::Of(go)->ScreenBounds(); }
    static Vec2 Centre(GameObject& go) { return Bounds(go).Center(); }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    void Tap(Vec2 at) {
        input->Tap(at);
        // A tap is played out over several frames, so the caller sees its result on return.
        Frames(3);
    }

    World world;
    // Both pointers refer to objects owned by world and are valid only as long as it is.
    ScriptedInputSource* input = nullptr;
    UiSystem* ui = nullptr;
};

}  // namespace uitest
