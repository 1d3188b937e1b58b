/*
 * Keeps the registered canvases, lays them out into one flat list of nodes, and uses that list for
 * both pointer hits and drawing. At the start of a frame OnFrameStart rebuilds the layout and then
 * passes touches or the hovering mouse to the pointer code. Drawing starts from the overlay
 * callback given to the render service: Paint lays out again, lets the visible graphics fill the
 * draw list and hands it to the painter. Raycasts answer from the latest layout, so they need one
 * to have run.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

constexpr Vec2 kReferenceScreen{1280, 720};
// Text textures unused this many paints are dropped; checked this often.
constexpr long kTextKeepPaints = 600;
constexpr long kTrimEveryPaints = 120;
// Drawn after the game's own screen items.
constexpr int kOverlayOrder = 100;

// Handlers of an earlier pointer this frame may have switched things off.
bool Hittable(const UiNode& n) {
    return n.raycastable && n.blocksRaycasts && n.graphic->raycastTarget && !n.graphic->IsDestroyPending() &&
           n.graphic->isActiveAndEnabled();
}

}  // namespace

// The settings parameter is moved from, so the fonts read the member instead. Members are
// initialised in declaration order, which means m_settings must be declared before m_fonts, and
// m_fonts before m_rasteriser if that uses it while being built.
UiSystem::UiSystem(World& world, UiSettings settings)
    : m_world(world), m_settings(std::move(settings)), m_fonts(m_settings.assetRoot), m_rasteriser(m_fonts) {
    m_pointers.dragThreshold = m_settings.dragThreshold;
    ConnectRenderer();  // a render service added before us draws us from the first frame
}

UiSystem::~UiSystem() {
    // Text textures belong to the renderer, which may already be gone; SDL
    // frees them with it.
    m_painter.Forget();
}

// Can be called again and again: it does nothing once the overlay is added, and without a render
// service, or with a headless one, it leaves the flag unset so a later call can try again.
void UiSystem::ConnectRenderer() {
    if (m_overlayAdded) return;
    if (!m_render) m_render = m_world.GetService<RenderService>();
    if (!m_render || m_render->headless()) return;
    // The render service may keep the callback longer than this object lives. The weak pointer no
    // longer locks once m_alive is gone, so the captured this is not touched then.
    std::weak_ptr<Alive> alive = m_alive;
    m_render->AddCanvasOverlay(
        [this, alive](SDL_Renderer& renderer, soft::SoftCanvas* canvas) {
            if (alive.lock()) Paint(renderer, canvas);
        },
        kOverlayOrder);
    m_overlayAdded = true;
}

Vec2 UiSystem::screenSize() const {
    if (m_screenOverride) return *m_screenOverride;
    if (m_render)
        return {static_cast<float>(m_render->outputWidth()), static_cast<float>(m_render->outputHeight())};
    if (const RenderService* r = m_world.GetService<RenderService>())
        return {static_cast<float>(r->outputWidth()), static_cast<float>(r->outputHeight())};
    return kReferenceScreen;
}

// Prefers the render service's loader. The private one is made only while no render service
// exists, and is passed over as soon as one is found.
SpriteLoader* UiSystem::sprites() {
    if (!m_render) m_render = m_world.GetService<RenderService>();
    if (m_render) return &m_render->sprites();
    if (!m_ownSprites) m_ownSprites = std::make_unique<SpriteLoader>(m_settings.assetRoot);
    return m_ownSprites.get();
}

// A canvas already listed is not added twice, but it still gets a new, higher number, which
// decides ties in SortCanvases if the canvas reports it as its enable order.
long UiSystem::Register(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) {
        m_canvases.push_back(&canvas);
        m_canvasesDirty = true;
    }
    return ++m_enableCounter;
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
}

void UiSystem::SortCanvases() {
    if (!m_canvasesDirty) return;
    std::stable_sort(m_canvases.begin(), m_canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder() < b->enableOrder();
    });
    m_canvasesDirty = false;
}

const std::vector<Canvas*>& UiSystem::canvases() {
    // sortingOrder may be changed at any time; the sort is cheap for a handful.
    m_canvasesDirty = true;
    SortCanvases();
    return m_canvases;
}

// Only root canvases start a walk.
void UiSystem::UpdateLayout() {
    std::vector<Canvas*> roots;
    roots.reserve(m_canvases.size());
    for (Canvas* c : canvases())
        if (c->isRootCanvas()) roots.push_back(c);
    m_walker.Walk(roots, screenSize(), m_nodes);
}

// Goes backwards because the last node drawn is on top. The clip is tested in screen pixels before
// the point is converted to the node's local space, where the rectangle and the graphic's own
// shape test apply.
GameObject* UiSystem::RaycastTop(Vec2 p) const {
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        const UiNode& n = *it;
        if (!Hittable(n) || (n.clipped && !n.clip.Contains(p))) continue;
        const Vec2 local = n.rect->ScreenToLocal(p);
        if (!n.localRect.Contains(local) || !n.graphic->IsRaycastLocationValid(local)) continue;
        return &n.graphic->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vec2 p) const {
    std::vector<GameObject*> out;
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        const UiNode& n = *it;
        if (!Hittable(n) || (n.clipped && !n.clip.Contains(p))) continue;
        const Vec2 local = n.rect->ScreenToLocal(p);
        if (n.localRect.Contains(local) && n.graphic->IsRaycastLocationValid(local))
            out.push_back(&n.graphic->gameObject());
    }
    return out;
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    // Laid out again because objects may have moved or changed since the frame began. This refills
    // m_nodes, so references into it must not be held across the call.
    UpdateLayout();
    out.Clear();
    GraphicContext ctx;
    ctx.system = this;
    ctx.sprites = sprites();
    for (const UiNode& n : m_nodes) {
        // Fully transparent graphics are skipped for drawing only; Hittable does not look at
        // alpha, so they can still take pointer hits.
        if (!n.graphic->isActiveAndEnabled() || n.alpha <= 0) continue;
        ctx.rectTransform = n.rect;
        ctx.rect = n.localRect;
        ctx.alpha = n.alpha;
        ctx.clipped = n.clipped;
        ctx.clip = n.clip;
        ctx.canvasScale = n.canvasScale;
        n.graphic->Populate(out, ctx);
    }
}

void UiSystem::Paint(SDL_Renderer& renderer, soft::SoftCanvas* canvas) {
    BuildDrawList(m_drawList);
    const int height = m_render ? m_render->outputHeight() : static_cast<int>(screenSize().y);
    m_painter.Paint(renderer, m_render ? m_render->textures() : nullptr, sprites(), m_drawList, height, canvas);
    static_assert(kTrimEveryPaints > 0);
    // Trimming runs on every 120th paint, so unused text can outlive the limit a little. At paint
    // 720, text last used in paint 119 is dropped, while text from paint 120 stays until the next
    // check.
    if (++m_paints % kTrimEveryPaints == 0) m_painter.Trim(kTextKeepPaints);
}

void UiSystem::OnFrameStart(World& world) {
    ConnectRenderer();
    // Comes before the pointer handling so hits are tested against this frame's rectangles, and
    // runs even when there is no input service.
    UpdateLayout();
    Input* input = world.GetService<Input>();
    if (!input) return;
    m_samples.clear();
    for (const Touch& t : input->touches()) m_samples.push_back({t.fingerId, t.phase, t.position});
    const Pointer& pointer = input->pointer();
    const Vec2 hover = input->mousePosition();
    // The mouse counts as hovering only with no touches and no held pointer; otherwise null is
    // passed in place of a hover position.
    const bool hovering = m_samples.empty() && !pointer.held;
    m_pointers.Process(*this, m_samples, hovering ? &hover : nullptr);
}

void UiSystem::OnRender(World& /*world*/) {
    // Drawing happens in the render service's overlay pass (Paint); a
    // renderer added after the first frame is picked up here.
    ConnectRenderer();
}

}  // namespace engine::ui
