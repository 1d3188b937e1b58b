#pragma once
// Drawing for a World: the window and SDL renderer when there is one, the
// cameras, the registered renderers, the shared materials and the art.
//
// Headless (RenderSettings::headless): no window, no SDL video, nothing drawn;
// cameras, bounds and visibility work exactly as in a window of the reference
// size (1280x720), so scene code cannot tell the difference.
//
// Windowed: a resizable, high-DPI aware window; an accelerated renderer when
// the machine has one, the software renderer otherwise (or when asked); vsync
// is off because the host paces frames. The host passes SDL events to
// HandleEvent so size changes are seen.
//
// Frame hooks: OnAfterLateUpdate works out visibility (Renderer.h); OnRender
// draws every enabled camera by depth (each: clear, then its renderers sorted
// by sorting layer, order in layer, then z far to near), then the submitted
// screen items and the overlay painters (the UI), and presents. Renderers outside every camera's view are not
// drawn.
//
// Add the service to the World before creating objects with cameras or
// renderers: they join it when they wake.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/render/DrawItem.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteLoader.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Camera;
class Renderer;
class TextureCache;
class GameObject;
class VisibilityIndex;
namespace soft {
class SoftCanvas;
class SoftFrame;
}  // namespace soft

struct RenderSettings {
    bool headless = true;
    std::filesystem::path assetRoot;
    std::string title = "Hop Runner";
    int width = 1280, height = 720;  // window size (points), or the headless reference size
    bool forceSoftware = false;      // use the software renderer even when acceleration exists
    bool hidden = false;             // create the window without showing it (tests, captures)
    bool highDpi = true;
    // With the software renderer, draw the world with the engine's own
    // rasteriser (soft/SoftFrame.h) rather than SDL's blitters.
    bool ownRasteriser = true;
};

struct RenderStats {
    int cameras = 0;     // cameras drawn
    int items = 0;       // quads handed to SDL (after tiling splits)
    int culled = 0;      // renderers skipped as outside a camera's view
    int rasterised = 0;  // textures made this frame
};

class RenderService final : public Service {
public:
    explicit RenderService(RenderSettings settings);
    ~RenderService() override;
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    // True when nothing is drawn: asked for, or the window could not be made
    // (logged; the game then runs as if headless).
    bool headless() const { return m_renderer == nullptr; }
    SDL_Window* window() const { return m_window; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    // The SDL render driver in use ("software", "opengl", ...) or "none".
    std::string rendererName() const;

    // Output size in pixels: the window's drawable size (larger than the
    // window on high-DPI screens), or the headless reference size.
    int outputWidth() const { return m_outputWidth; }
    int outputHeight() const { return m_outputHeight; }
    // Window coordinates (points, origin top-left, as SDL reports the mouse)
    // to screen points (pixels, origin bottom-left).
    Vec2 WindowToScreenPoint(float x, float y) const;

    // Window state. Fullscreen uses the desktop resolution.
    void ToggleFullscreen();
    bool fullscreen() const { return m_fullscreen; }
    // Size changes and display moves; other events are ignored.
    void HandleEvent(const SDL_Event& event);
    // Re-reads the output size (after a resize not seen through HandleEvent).
    void RefreshOutputSize();

    MaterialLibrary& materials() { return m_materials; }
    SpriteLoader& sprites() { return m_sprites; }
    // nullptr when headless.
    TextureCache* textures() { return m_textures.get(); }

    // --- cameras and renderers -----------------------------------------------
    // The enabled camera tagged "MainCamera", else the enabled camera with the
    // lowest depth, else nullptr.
    Camera* mainCamera() const;
    // Enabled cameras (active object, component enabled), by depth.
    std::vector<Camera*> activeCameras() const;
    size_t rendererCount() const;

    // Items drawn this frame only, in addition to the renderers: world items
    // through every camera that sees them, screen items over the cameras
    // (under the overlay painters). Dropped at the end of the frame, so submit
    // them each frame before the render (a Renderer is the better home for
    // anything that lasts).
    void Submit(const DrawItem& item);

    // Painters drawn over every camera and the submitted screen items, before
    // presenting (and in captures): the UI canvas. Lower `order` paints
    // first; equal orders paint in the order added. The painter gets the SDL
    // renderer with no clip rectangle set, and is only called when a window
    // draws. Returns an id for RemoveOverlay.
    using OverlayPainter = std::function<void(SDL_Renderer&)>;
    int AddOverlay(OverlayPainter painter, int order = 0);
    // A painter that can also draw on the engine's rasteriser: it gets its
    // canvas while the frame is drawn by it (the software renderer), and must
    // then draw there rather than through SDL; otherwise the canvas is null.
    // A plain painter ordered before it finishes the canvas's frame, so
    // drawing order holds either way.
    using CanvasPainter = std::function<void(SDL_Renderer&, soft::SoftCanvas*)>;
    int AddCanvasOverlay(CanvasPainter painter, int order = 0);
    void RemoveOverlay(int id);

    // Rasterises art ahead of time at the size the main camera (or the
    // reference view) needs, so the first frame does not stall. No-op when
    // headless. Returns how many pictures were made ready.
    int Preload(const std::vector<Sprite>& sprites);

    // --- drawing ------------------------------------------------------------
    // Draws the scene as it stands into the back buffer (no present).
    void DrawScene();
    void Present();
    // Draws the scene and writes it to a PNG, each pixel repeated `scale`
    // times in both directions (1..8). False (logged) when headless or when
    // reading or writing fails.
    bool CaptureToPng(const std::filesystem::path& path, int scale = 1);
    const RenderStats& lastStats() const { return m_stats; }

    // --- Service hooks ------------------------------------------------------
    void OnAfterLateUpdate(World& world) override;
    void OnRender(World& world) override;
    void OnEndOfFrame(World& world) override;

    // Visibility pass on its own (tests and hosts that drive frames by hand).
    void UpdateVisibility();
    // Renderers the last visibility pass looked at (benchmarks): those whose
    // bounds or state changed and those a camera change uncovered or left.
    std::size_t visibilityLookedAt() const;

private:
    friend class Renderer;
    friend class Camera;
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void CompactRegistry();
    bool OpenWindow();
    // `canvas`: the rasteriser's, when this frame is drawn by it.
    void DrawCamera(const Camera& camera, soft::SoftCanvas* canvas);
    void DrawOverlay(soft::SoftCanvas* canvas);

    RenderSettings m_settings;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_videoStarted = false;
    bool m_fullscreen = false;
    int m_outputWidth = 1280, m_outputHeight = 720;

    MaterialLibrary m_materials;
    SpriteLoader m_sprites;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<soft::SoftFrame> m_soft;  // software renderer only

    // Registration order is drawing order for ties; removed entries are
    // nulled and compacted once per frame so indices stay valid meanwhile.
    std::vector<Renderer*> m_renderers;
    bool m_registryHoles = false;
    std::unique_ptr<VisibilityIndex> m_visibility;
    std::vector<Camera*> m_cameras;
    std::vector<DrawItem> m_submitted;
    struct Overlay {
        int id;
        int order;
        CanvasPainter painter;
        bool drawsOnCanvas = false;
    };
    int InsertOverlay(Overlay overlay);
    std::vector<Overlay> m_overlays;
    int m_nextOverlayId = 1;
    DrawList m_list;
    RenderStats m_stats;
    long m_frame = 0;
};

}  // namespace engine
