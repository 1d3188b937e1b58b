/*
 * Owns the window, the SDL renderer, the texture cache and the registries of renderers and
 * cameras, and turns them into a frame. After late update it works out which renderers came into
 * or left view and tells their objects. On render, DrawScene clears the output, draws each active
 * camera in depth order and then the overlays, before Present shows the result. When the engine's
 * own rasteriser is in use, the same steps write to its canvas, which DrawOverlay finishes.
 * Without an SDL renderer the registries and visibility still work and drawing calls return early.
 */
#include "engine/render/RenderService.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/VisibilityIndex.h"
#include "engine/render/soft/SoftFrame.h"

namespace engine {
namespace {

// Textures unused this many frames are dropped (old sizes after a resize).
constexpr long kTextureKeepFrames = 600;
// The cache is trimmed on only one frame in this many, so an unused texture can outlast the keep
// limit by about that long.
constexpr long kTrimEveryFrames = 120;

// Returns -1 when no driver has that name, which SDL_CreateRenderer takes as a request to choose a
// driver by the flags alone.
int SoftwareDriverIndex() {
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) return i;
    }
    return -1;
}

}  // namespace

// m_sprites is built from the stored settings, not the moved-from parameter, so m_settings has to
// be declared before it in the class. Failing to open the window is not fatal: the service carries
// on as if headless.
RenderService::RenderService(RenderSettings settings)
    : m_settings(std::move(settings)),
      m_sprites(m_settings.assetRoot),
      m_visibility(std::make_unique<VisibilityIndex>()) {
    // Art sizes are known before the first round asks for them.
    m_sprites.PrefetchHeaders();
    // At least one pixel each way, so code that uses the output size never meets zero.
    m_outputWidth = std::max(1, m_settings.width);
    m_outputHeight = std::max(1, m_settings.height);
    if (!m_settings.headless && !OpenWindow()) {
        Log::Warning("Running without drawing: the game window could not be opened");
        m_outputWidth = std::max(1, m_settings.width);
        m_outputHeight = std::max(1, m_settings.height);
    }
}

// Clears the back pointers first, so components that outlive the service do not reach into it.
// Textures and the rasteriser's frame go before the SDL renderer they were made with, and the
// renderer goes before its window.
RenderService::~RenderService() {
    m_visibility.reset();
    for (Renderer* r : m_renderers) {
        if (r) r->m_service = nullptr;
    }
    for (Camera* c : m_cameras) c->m_service = nullptr;
    m_textures.reset();
    m_soft.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderService::OpenWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Errorf("Could not start the video system: {}", SDL_GetError());
        return false;
    }
    // Recorded straight away, so the destructor shuts the video system down even if a later step
    // here fails.
    m_videoStarted = true;
    // Batching lets SDL merge state changes; vsync stays off because the host
    // paces frames; linear filtering for the (rare) scaled copies.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer draws into the window's surface. Left alone, SDL
    // shows that surface through a GL texture, which on machines without a
    // GPU (llvmpipe) costs more than all the drawing; the display's own image
    // transfer is several times cheaper. Accelerated renderers ignore this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE | (m_settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (m_settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    m_window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, m_settings.width), std::max(1, m_settings.height), flags);
    if (!m_window) {
        Log::Errorf("Could not open the game window: {}", SDL_GetError());
        return false;
    }
    // A failed accelerated attempt leaves m_renderer null, which is what makes the next line fall
    // back to software.
    if (!m_settings.forceSoftware) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, SoftwareDriverIndex(), SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        Log::Errorf("Could not create a renderer for the game window: {}", SDL_GetError());
        // Without a renderer the window is useless, and a null m_window makes the event,
        // fullscreen and coordinate code treat the service as windowless.
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    RefreshOutputSize();
    m_textures = std::make_unique<TextureCache>(m_renderer, m_sprites);
    // The rasteriser replaces SDL's drawing only where SDL itself ended up on the CPU. The cache
    // must then keep soft images, because QuadDrawer skips a picture that has none when it draws
    // on a canvas.
    if (m_settings.ownRasteriser && rendererName() == "software") {
        const int threads = soft::BandWorkers::SuggestedThreads();
        m_soft = std::make_unique<soft::SoftFrame>(m_renderer, SDL_GetWindowPixelFormat(m_window), threads);
        m_textures->KeepSoftImages();
        Log::Infof("The world is drawn by the engine's rasteriser on {} threads", threads + 1);
    }
    Log::Infof("Drawing with the {} renderer at {}x{} pixels", rendererName(), m_outputWidth, m_outputHeight);
    return true;
}

std::string RenderService::rendererName() const {
    SDL_RendererInfo info;
    if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0) return info.name;
    return "none";
}

void RenderService::RefreshOutputSize() {
    if (!m_renderer) return;
    // The renderer's size can exceed the window's on high-DPI displays. A failed query or a zero
    // size leaves the last good values in place.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) == 0 && w > 0 && h > 0) {
        m_outputWidth = w;
        m_outputHeight = h;
    }
}

// Scales window coordinates to output pixels and flips y to count from the bottom. With an 800x600
// window and 1600x1200 output, (100, 50) becomes (200, 1100). Without a window the scale stays 1.
Vec2 RenderService::WindowToScreenPoint(float x, float y) const {
    float sx = 1, sy = 1;
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(m_outputWidth) / static_cast<float>(ww);
            sy = static_cast<float>(m_outputHeight) / static_cast<float>(wh);
        }
    }
    return {x * sx, static_cast<float>(m_outputHeight) - y * sy};
}

void RenderService::ToggleFullscreen() {
    if (!m_window) return;
    const bool want = !m_fullscreen;
    if (SDL_SetWindowFullscreen(m_window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warningf("Could not switch fullscreen {}: {}", want ? "on" : "off", SDL_GetError());
        return;
    }
    // Changed only after SDL agreed, so the flag matches the window and a failed switch can be
    // tried again.
    m_fullscreen = want;
    RefreshOutputSize();
}

void RenderService::HandleEvent(const SDL_Event& event) {
    // Events for other windows are ignored, as their sizes say nothing about this output.
    if (event.type != SDL_WINDOWEVENT || !m_window || event.window.windowID != SDL_GetWindowID(m_window))
        return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshOutputSize();
            break;
        default:
            break;
    }
}

// --- registry ------------------------------------------------------------------

void RenderService::Register(Renderer& renderer) {
    if (renderer.m_service == this) return;
    renderer.m_service = this;
    // The slot number lets Unregister find the entry without a search, and it doubles as the
    // registration order used by UpdateVisibility.
    renderer.m_registryIndex = m_renderers.size();
    renderer.m_isVisible = false;
    m_renderers.push_back(&renderer);
    m_visibility->Add(renderer);
}

void RenderService::Unregister(Renderer& renderer) {
    if (renderer.m_service != this) return;
    m_visibility->Remove(renderer);
    // The slot is emptied, not erased, so the other renderers' indices stay valid and a loop over
    // the list is not shifted under its feet. CompactRegistry closes the gap later.
    if (renderer.m_registryIndex < m_renderers.size() && m_renderers[renderer.m_registryIndex] == &renderer) {
        m_renderers[renderer.m_registryIndex] = nullptr;
        m_registryHoles = true;
    }
    renderer.m_service = nullptr;
}

// Closes gaps while keeping registration order: [A, null, C] becomes [A, C] and C's index changes
// from 2 to 1. It runs before a visibility pass or a scene is drawn, not while the list is being
// walked.
void RenderService::CompactRegistry() {
    if (!m_registryHoles) return;
    size_t out = 0;
    for (Renderer* r : m_renderers) {
        if (!r) continue;
        r->m_registryIndex = out;
        m_renderers[out++] = r;
    }
    m_renderers.resize(out);
    m_registryHoles = false;
}

// Skips emptied slots, which may remain until the next compaction.
size_t RenderService::rendererCount() const {
    return static_cast<size_t>(
        std::count_if(m_renderers.begin(), m_renderers.end(), [](Renderer* r) { return r; }));
}

void RenderService::Register(Camera& camera) {
    if (camera.m_service == this) return;
    camera.m_service = this;
    m_cameras.push_back(&camera);
}

void RenderService::Unregister(Camera& camera) {
    if (camera.m_service != this) return;
    // Cameras are erased at once, unlike renderers; the passes walk the separate list made by
    // activeCameras.
    m_cameras.erase(std::remove(m_cameras.begin(), m_cameras.end(), &camera), m_cameras.end());
    camera.m_service = nullptr;
}

std::vector<Camera*> RenderService::activeCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : m_cameras) {
        if (c->isActiveAndEnabled() && !c->IsDestroyPending()) out.push_back(c);
    }
    // Lower depth is drawn first and so ends up underneath. The stable sort keeps registration
    // order between cameras of equal depth.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Prefers the lowest-depth active camera carrying the tag, then the lowest-depth active camera of
// any kind, and returns nullptr if none is active.
Camera* RenderService::mainCamera() const {
    const std::vector<Camera*> active = activeCameras();
    for (Camera* c : active) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
    }
    return active.empty() ? nullptr : active.front();
}

// The item is copied and stays queued until OnEndOfFrame. World items are drawn by each camera,
// screen items once in the overlay.
void RenderService::Submit(const DrawItem& item) {
    m_submitted.push_back(item);
}

// --- visibility ------------------------------------------------------------------

void RenderService::UpdateVisibility() {
    // Brings the registry indices up to date before they are used as sort keys below.
    CompactRegistry();
    std::vector<VisibilityIndex::View> views;
    for (Camera* c : activeCameras()) views.push_back({c->viewRect(), c->cullingMask});

    // Decide every change first, then tell the objects: callbacks may move,
    // create or destroy things, which must not disturb this frame's answers.
    std::vector<Renderer*> flipped;
    m_visibility->Update(views, flipped);
    // Told in registration order: callbacks draw from the game's one random
    // generator, so their order is part of a replayed round.
    std::sort(flipped.begin(), flipped.end(),
              [](const Renderer* a, const Renderer* b) { return a->m_registryIndex < b->m_registryIndex; });
    // Handles are kept instead of pointers because one callback may destroy a renderer whose turn
    // is still to come. The new state is stored beside each, so later changes do not alter what is
    // reported.
    std::vector<std::pair<Handle<Renderer>, bool>> changes;
    changes.reserve(flipped.size());
    for (Renderer* r : flipped) changes.emplace_back(Handle<Renderer>(r), r->m_isVisible);
    for (auto& [handle, visible] : changes) {
        Renderer* r = handle.Get();
        if (!r || r->IsDestroyPending()) continue;
        // Every component of the object is told, not just the renderer. They are gathered before
        // the first call, so a callback that adds a component does not disturb the walk, and the
        // check is repeated because a callback may mark a sibling for destruction.
        std::vector<Component*> targets;
        for (const auto& c : r->gameObject().components()) {
            if (!c->IsDestroyPending()) targets.push_back(c.get());
        }
        for (Component* c : targets) {
            if (c->IsDestroyPending()) continue;
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
}

std::size_t RenderService::visibilityLookedAt() const {
    return m_visibility->lastLookedAt();
}

void RenderService::OnAfterLateUpdate(World& /*world*/) {
    UpdateVisibility();
}

// --- drawing -----------------------------------------------------------------------

void RenderService::DrawCamera(const Camera& camera, soft::SoftCanvas* canvas) {
    // The camera's rectangle counts y from the bottom and SDL from the top. On an output 1080
    // high, a rectangle at y = 0 with height 540 gives clip.y = 540, the lower half.
    const Rect px = camera.pixelRect();
    const SDL_Rect clip{
        static_cast<int>(std::lround(px.x)),
        static_cast<int>(std::lround(static_cast<float>(m_outputHeight) - (px.y + px.height))),
        static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
    if (clip.w <= 0 || clip.h <= 0) return;
    const soft::PixelRect clipPixels{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    if (canvas) {
        canvas->SetClip(clipPixels);
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color& bg = camera.backgroundColor;
            canvas->Fill(clipPixels, {bg.R8(), bg.G8(), bg.B8(), 255}, soft::Blend::Copy);
        }
    } else {
        SDL_RenderSetClipRect(m_renderer, &clip);
    }
    if (!canvas && camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        // Blending is off so that the background replaces what is there, then goes back on for the
        // drawing that follows.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, bg.R8(), bg.G8(), bg.B8(), 255);
        SDL_RenderFillRect(m_renderer, &clip);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }

    const Rect view = camera.drawRect();
    const float ppu = camera.pixelsPerUnit();
    // The list is replaced for each camera, since culling and the items collected depend on its
    // view.
    m_list = DrawList(&camera, view, ppu, &m_sprites);
    for (Renderer* r : m_renderers) {
        if (!r || !r->isActiveAndEnabled() || r->IsDestroyPending()) continue;
        if (!camera.Sees(r->gameObject().layer())) continue;
        // Bounds must cover everything CollectDraws would emit, or a renderer disappears while
        // part of it is still in view. Submitted items skip this test.
        if (!r->worldBounds().Overlaps(view)) {
            ++m_stats.culled;
            continue;
        }
        r->CollectDraws(m_list);
    }
    for (const DrawItem& item : m_submitted) {
        if (item.space == DrawSpace::World) m_list.AddSorted(item);
    }
    // Renderers' and submitted items are sorted together, so a submitted item can fall between two
    // renderers.
    m_list.Sort();

    QuadDrawer drawer(m_renderer, *m_textures, m_sprites, canvas);
    const SDL_FRect pixels{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                           static_cast<float>(clip.h)};
    drawer.BeginWorld(view, pixels, ppu);
    // Pictures this view needs for the first time (a scene's first frame, a
    // level being built, a new window size) are made together, on several
    // threads, rather than one after another as they are drawn.
    std::vector<TextureCache::Request> missing;
    for (const DrawItem& item : m_list.items()) {
        TextureCache::Request r;
        // Several items using one picture each add a request, so the list may contain duplicates.
        if (drawer.Missing(item, r)) missing.push_back(r);
    }
    // A single missing picture is left for Draw to make, as there is nothing to share out between
    // threads.
    if (missing.size() > 1) m_textures->Prepare(missing);
    for (const DrawItem& item : m_list.items()) drawer.Draw(item);
    m_stats.items += drawer.piecesDrawn();
    ++m_stats.cameras;
    if (canvas)
        canvas->SetClip(std::nullopt);
    else
        SDL_RenderSetClipRect(m_renderer, nullptr);
}

void RenderService::DrawOverlay(soft::SoftCanvas* canvas) {
    DrawList overlay;
    // Screen items are drawn before the painters, so painters always end up on top of them.
    for (const DrawItem& item : m_submitted) {
        if (item.space == DrawSpace::Screen) overlay.AddSorted(item);
    }
    if (overlay.size() > 0) {
        overlay.Sort();
        QuadDrawer drawer(m_renderer, *m_textures, m_sprites, canvas);
        drawer.BeginScreen(m_outputHeight);
        for (const DrawItem& item : overlay.items()) drawer.Draw(item);
        m_stats.items += drawer.piecesDrawn();
    }
    // A painter may add or remove painters: walk a copy.
    const std::vector<Overlay> painters = m_overlays;
    for (const Overlay& o : painters) {
        // SDL's own drawing goes on top of the rasteriser's finished frame.
        if (canvas && !o.drawsOnCanvas) {
            m_soft->Finish();
            // From here on each later painter gets a null canvas, including those added through
            // AddCanvasOverlay, so a canvas painter must be able to draw with the SDL renderer
            // alone.
            canvas = nullptr;
        }
        if (canvas) {
            canvas->SetClip(std::nullopt);
        } else {
            SDL_RenderSetClipRect(m_renderer, nullptr);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        }
        o.painter(*m_renderer, canvas);
    }
    // Reached with a canvas only if no painter forced it to finish earlier, so the frame is
    // finished once.
    if (canvas) m_soft->Finish();
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// Wraps the painter to fit the common signature and marks it as drawing through SDL, which makes
// DrawOverlay finish the canvas before calling it. The id of 0 is a placeholder that InsertOverlay
// fills in.
int RenderService::AddOverlay(OverlayPainter painter, int order) {
    return InsertOverlay(
        {0, order, [p = std::move(painter)](SDL_Renderer& r, soft::SoftCanvas*) { p(r); }, false});
}

int RenderService::AddCanvasOverlay(CanvasPainter painter, int order) {
    return InsertOverlay({0, order, std::move(painter), true});
}

int RenderService::InsertOverlay(Overlay overlay) {
    overlay.id = m_nextOverlayId++;
    // Inserts after entries of equal order, so they paint in the order they were added: a new 10
    // in 0, 10, 20 goes between 10 and 20.
    auto at = std::upper_bound(m_overlays.begin(), m_overlays.end(), overlay.order,
                               [](int o, const Overlay& e) { return o < e.order; });
    const int id = overlay.id;
    m_overlays.insert(at, std::move(overlay));
    return id;
}

void RenderService::RemoveOverlay(int id) {
    // An id that is not in the list removes nothing.
    std::erase_if(m_overlays, [id](const Overlay& o) { return o.id == id; });
}

void RenderService::DrawScene() {
    if (!m_renderer) return;
    CompactRegistry();
    m_stats = {};
    // Set before any picture is fetched; OnRender later hands Trim the same frame number to judge
    // age by.
    m_textures->SetFrame(m_frame);
    const size_t rasterisedBefore = m_textures->rasterisedCount();
    const std::vector<Camera*> cameras = activeCameras();
    // Uncovered output is black; skipped when the first camera clears it all.
    const bool firstClearsAll = !cameras.empty() &&
                                cameras.front()->clearFlags == CameraClearFlags::SolidColor &&
                                cameras.front()->rect.x <= 0 && cameras.front()->rect.y <= 0 &&
                                cameras.front()->rect.x + cameras.front()->rect.width >= 1 &&
                                cameras.front()->rect.y + cameras.front()->rect.height >= 1;
    // If the rasteriser cannot begin a frame of this size, the canvas is null and the whole scene
    // goes through SDL instead.
    soft::SoftCanvas* canvas =
        m_soft && m_soft->Begin(m_outputWidth, m_outputHeight) ? &m_soft->canvas() : nullptr;
    if (!firstClearsAll && canvas) {
        canvas->Fill({0, 0, m_outputWidth, m_outputHeight}, {0, 0, 0, 255}, soft::Blend::Copy);
    } else if (!firstClearsAll) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    for (Camera* camera : cameras) DrawCamera(*camera, canvas);
    DrawOverlay(canvas);
    // The cache keeps a running total, so the pictures made for this scene are the difference.
    m_stats.rasterised = static_cast<int>(m_textures->rasterisedCount() - rasterisedBefore);
}

void RenderService::Present() {
    if (m_renderer) SDL_RenderPresent(m_renderer);
}

void RenderService::OnRender(World& /*world*/) {
    // Counted even without a renderer, so the frame number advances when headless too.
    ++m_frame;
    if (!m_renderer) return;
    DrawScene();
    Present();
    if (m_frame % kTrimEveryFrames == 0) m_textures->Trim(m_frame, kTextureKeepFrames);
}

void RenderService::OnEndOfFrame(World& /*world*/) {
    // Cleared here and not in DrawScene, so a screen capture earlier in the same frame still
    // includes the submitted items.
    m_submitted.clear();
}

int RenderService::Preload(const std::vector<Sprite>& sprites) {
    if (!m_renderer) return 0;
    const Camera* camera = mainCamera();
    // With no camera, the output height is assumed to show ten units: 1080 pixels give 108 per
    // unit.
    const float screenPpu = camera ? camera->pixelsPerUnit() : static_cast<float>(m_outputHeight) / 10.0f;
    std::vector<TextureCache::Request> requests;
    for (const Sprite& sprite : sprites) {
        ResolvedSprite resolved;
        if (!m_sprites.Resolve(sprite, resolved)) continue;
        const ArtImage* art = m_sprites.Get(resolved.texture);
        // Uses the same ratio as QuadDrawer, view density over picture density, so 54 over 108
        // asks for half size. If the camera's density changes afterwards, the prepared size may no
        // longer match what is drawn.
        const auto [w, h] = m_textures->RasterSize(*art, screenPpu / resolved.pixelsPerUnit);
        requests.push_back({resolved.texture, w, h});
    }
    return m_textures->Prepare(requests);
}

bool RenderService::CaptureToPng(const std::filesystem::path& path, int scale) {
    if (!m_renderer) {
        Log::Warningf("Screen capture needs a window; nothing written to {}", path.string());
        return false;
    }
    // Draws the scene afresh and reads it before any Present, because SDL does not guarantee the
    // back buffer's contents after presenting. This also replaces the frame's statistics.
    DrawScene();
    return ScreenCapture::SavePng(m_renderer, path, scale);
}

}  // namespace engine
