#pragma once
// The UI canvas service of a World: lays out every canvas, routes touches
// to UI controls, and draws the canvases over the game.
//
// Frame hooks:
//   OnFrameStart  layout, then this frame's touches from the Input service
//                 become pointer events (clicks, drags). Add the UiSystem
//                 after Input, so it sees this frame's touches.
//   drawing       as an overlay painter of the RenderService (added when the
//                 first frame finds one that draws): layout again, then the
//                 canvases in sorting order, over every camera.
// Headless (no window) everything but the drawing works the same:
// layout, hit tests and events use the reference screen size unless
// SetScreenSize says otherwise.
//
// Canvases register with the UiSystem when they are switched on: add the
// service before building any UI.
//
// Sizes: screen pixels, origin bottom-left, the same space as touches.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/TextRasteriser.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiPainter.h"

struct SDL_Renderer;

namespace engine {
class World;
class GameObject;
class SpriteLoader;
class RenderService;
namespace soft {
class SoftCanvas;
}  // namespace soft
}  // namespace engine

namespace engine::ui {

class Canvas;

struct UiSettings {
    std::filesystem::path assetRoot;  // fonts (and art, when there is no RenderService)
    float dragThreshold = 10;         // screen pixels
};

class UiSystem final : public Service {
public:
    UiSystem(World& world, UiSettings settings);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // --- screen -------------------------------------------------------------
    // The drawing output's size, the size set with SetScreenSize, or the
    // 1280x720 reference.
    Vec2 screenSize() const;
    // Fixes the screen size (headless tests of other window sizes).
    void SetScreenSize(std::optional<Vec2> size) { m_screenOverride = size; }

    // --- shared parts -------------------------------------------------------------
    FontLibrary& fonts() { return m_fonts; }
    TextRasteriser& textRasteriser() { return m_rasteriser; }
    // Art lookups: the RenderService's, else one of our own.
    SpriteLoader* sprites();
    PointerDispatcher& pointers() { return m_pointers; }

    // --- canvases -------------------------------------------------------------------
    // Called by Canvas when it is switched on / off. Returns the enable order.
    long Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Root canvases in drawing order.
    const std::vector<Canvas*>& canvases();

    // --- layout and hit tests ---------------------------------------------------------
    // Lays out every canvas now (the frame hooks do this on their own).
    void UpdateLayout();
    // The graphics of the last layout, in drawing order.
    const std::vector<UiNode>& nodes() const { return m_nodes; }
    // The object of the top-most graphic under a screen point that takes
    // pointer input (raycast target, canvas raycaster on, no canvas group
    // above blocking), or nullptr. Uses the last layout.
    GameObject* RaycastTop(Vec2 screenPoint) const;
    // Every such object under the point, top-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;

    // --- drawing ----------------------------------------------------------------------
    // Lays out and fills `out` with this frame's drawing (tests and tools
    // work with it headless).
    void BuildDrawList(UiDrawList& out);
    // Lays out and draws onto `renderer` (or, when given, the rasteriser's
    // `canvas`); what the overlay painter does.
    void Paint(SDL_Renderer& renderer, soft::SoftCanvas* canvas = nullptr);
    size_t lastDrawCommands() const { return m_drawList.size(); }
    const UiPainter& painter() const { return m_painter; }

    // --- Service hooks --------------------------------------------------------------
    void OnFrameStart(World& world) override;
    void OnRender(World& world) override;

private:
    struct Alive {};
    void SortCanvases();
    void ConnectRenderer();

    World& m_world;
    UiSettings m_settings;
    std::optional<Vec2> m_screenOverride;
    FontLibrary m_fonts;
    TextRasteriser m_rasteriser;
    std::unique_ptr<SpriteLoader> m_ownSprites;
    RenderService* m_render = nullptr;
    bool m_renderChecked = false;
    bool m_overlayAdded = false;
    // The overlay painter holds a weak reference, so it does nothing if the
    // render service outlives us.
    std::shared_ptr<Alive> m_alive = std::make_shared<Alive>();

    std::vector<Canvas*> m_canvases;
    bool m_canvasesDirty = false;
    long m_enableCounter = 0;
    CanvasWalker m_walker;
    std::vector<UiNode> m_nodes;
    PointerDispatcher m_pointers;
    std::vector<PointerDispatcher::Sample> m_samples;
    UiDrawList m_drawList;
    UiPainter m_painter;
    long m_paints = 0;
};

}  // namespace engine::ui
