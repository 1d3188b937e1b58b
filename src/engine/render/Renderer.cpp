/*
 * Keeps a renderer joined to its world's render service from waking until destruction, and works
 * out the surface values it draws with. Transform changes and announced input changes both end in
 * BoundsChanged, which marks the cached rectangle stale and queues the renderer for the visibility
 * index; worldBounds recomputes on the next read. Drawing values are layered in ResolveSurface:
 * material first, then one property block, then the highlight. Waking must come before the cache
 * is relied on, since bounds are kept only while the Transform is watched.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/render/SortingLayers.h"

namespace engine {

// The ownership flag is left false, so the first material() call on the copy makes a fresh
// instance instead of changing the one shared with the original.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      m_materials(other.m_materials),
      m_block(other.m_block),
      m_slotBlocks(other.m_slotBlocks) {}

namespace boundsdetail {
void Announce(Renderer& owner) {
    owner.BoundsChanged();
}
}  // namespace boundsdetail

// Covers destruction without OnDestroy; after OnDestroy this does nothing, because Unregister
// clears both pointers.
Renderer::~Renderer() {
    Unregister();
}

void Renderer::Awake() {
    if (RenderService* service = world().GetService<RenderService>()) {
        m_announces = AnnouncesBoundsChanges();
        m_watched = &transform();
        m_watched->AddListener(*this);
        // A worldBounds() call made before watching began may have cleared the flag, and later
        // Transform moves went unnoticed, so the cache can't be kept.
        m_boundsDirty = true;
        service->Register(*this);
    }
    // Runs even when the world has no render service, so subclasses can't assume one here.
    OnRendererAwake();
}

void Renderer::OnDestroy() {
    // The subclass hook runs first, while the renderer is still registered and watching its
    // Transform.
    OnRendererDestroy();
    Unregister();
}

void Renderer::Unregister() {
    if (m_watched) m_watched->RemoveListener(*this);
    m_watched = nullptr;
    if (m_service) m_service->Unregister(*this);
    m_service = nullptr;
}

void Renderer::BoundsChanged() {
    m_boundsDirty = true;
    if (m_service) m_service->m_visibility->Queue(*this);
}

void Renderer::OnPresenceChanged() {
    if (m_service) m_service->m_visibility->Queue(*this);
}

void Renderer::OnTransformChanged(const Transform& /*transform*/) {
    BoundsChanged();
}

void Renderer::OnTransformDestroyed(const Transform& /*transform*/) {
    // The Transform is going away, so Unregister must not call RemoveListener on it later. With
    // nothing watched, worldBounds() computes afresh at every call.
    m_watched = nullptr;
}

const Rect& Renderer::worldBounds() const {
    // Unwatched (not registered yet, or no service), a Transform change
    // would go unnoticed: work the bounds out at every call then.
    if (m_boundsDirty || !m_announces || !m_watched) {
        m_cachedBounds = bounds();
        m_boundsDirty = false;
    }
    // The reference is to the cache itself, so a later recompute changes what the caller sees;
    // copy it to compare old with new.
    return m_cachedBounds;
}

int Renderer::sortingLayerIndex() const {
    // The name is a public field with no setter, so a change is detected by comparing it with the
    // name last resolved. An unknown name is cached as Default too, which keeps the warning from
    // repeating on every call.
    if (m_resolvedLayerIndex != -2 && m_resolvedLayerName == sortingLayerName) return m_resolvedLayerIndex;
    int index = SortingLayers::IndexOf(sortingLayerName);
    if (index < 0) {
        Log::Warningf("Unknown sorting layer '{}' on '{}'; drawing it in Default", sortingLayerName,
                      gameObject().name());
        index = SortingLayers::kDefault;
    }
    m_resolvedLayerName = sortingLayerName;
    m_resolvedLayerIndex = index;
    return index;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_ownsInstance0 = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty())
        m_materials.push_back(std::move(material));
    else
        m_materials[0] = std::move(material);
    m_ownsInstance0 = false;
}

Material& Renderer::material() {
    // Either setter clears the flag, so a newly assigned shared material is instanced again before
    // anyone can change it through here.
    if (!m_ownsInstance0 || m_materials.empty() || !m_materials[0]) {
        std::shared_ptr<Material> instance;
        if (!m_materials.empty() && m_materials[0])
            instance = m_materials[0]->Instance(m_materials[0]->name() + " (Instance)");
        else
            instance = std::make_shared<Material>("Default (Instance)");
        if (m_materials.empty())
            m_materials.push_back(std::move(instance));
        else
            m_materials[0] = std::move(instance);
        m_ownsInstance0 = true;
    }
    return *m_materials[0];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    if (block.isEmpty())
        m_block.reset();
    else
        m_block = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    for (auto it = m_slotBlocks.begin(); it != m_slotBlocks.end(); ++it) {
        if (it->first == materialIndex) {
            if (block.isEmpty())
                m_slotBlocks.erase(it);
            else
                it->second = block;
            // Must return at once: erasing has invalidated the iterator.
            return;
        }
    }
    if (!block.isEmpty()) m_slotBlocks.emplace_back(materialIndex, block);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (m_block)
        out = *m_block;
    else
        out.Clear();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    for (const auto& [index, block] : m_slotBlocks) {
        if (index == materialIndex) {
            out = block;
            return;
        }
    }
    out.Clear();
}

bool Renderer::HasPropertyBlock() const {
    return m_block.has_value() || !m_slotBlocks.empty();
}

namespace {
// Copies only the values that are present, so anything a later layer doesn't set keeps what the
// earlier layer gave.
void Apply(const MaterialProperties& p, SurfaceValues& s) {
    if (const Color* c = p.FindColor(MaterialProperty::kColor)) s.color = *c;
    if (const Color* c = p.FindColor(MaterialProperty::kFillColor)) s.fillColor = *c;
    if (const float* f = p.FindFloat(MaterialProperty::kFillPhase)) s.fillPhase = *f;
    if (const TextureTransform* t = p.FindTexture(MaterialProperty::kMainTex)) s.mainTex = *t;
}
}  // namespace

SurfaceValues Renderer::ResolveSurface(int materialIndex) const {
    SurfaceValues s;
    // A slot out of range or holding null keeps the built-in defaults, yet blocks and the
    // highlight still apply to it.
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < m_materials.size() &&
        m_materials[static_cast<size_t>(materialIndex)])
        Apply(m_materials[static_cast<size_t>(materialIndex)]->values(), s);
    const MaterialPropertyBlock* block = m_block ? &*m_block : nullptr;
    for (const auto& [index, slotBlock] : m_slotBlocks) {
        // The slot's block replaces the general one whole; the two are not merged. If the general
        // block sets color and the slot's sets only fillPhase, color comes from the material.
        if (index == materialIndex) block = &slotBlock;
    }
    if (block) Apply(block->values(), s);
    s.fillPhase = std::clamp(s.fillPhase, 0.0f, 1.0f);
    if (m_highlightAmount > 0) {
        // Filling by p1 towards c1 and then by p2 towards c2 is one fill by
        // 1 - (1 - p1)(1 - p2) towards the weighted mean of c1 and c2.
        const float p1 = s.fillPhase, p2 = m_highlightAmount;
        const float phase = 1 - (1 - p1) * (1 - p2);
        // With p1 = 0.5 and p2 = 0.5, phase is 0.75, w1 is 1/3 and w2 is 2/3. The weights add up
        // to 1, and phase is at least p2, which is above 0 here, so the division is defined.
        const float w1 = p1 * (1 - p2) / phase, w2 = p2 / phase;
        const Color& c1 = s.fillColor;
        const Color& c2 = m_highlightColor;
        s.fillColor = {c1.r * w1 + c2.r * w2, c1.g * w1 + c2.g * w2, c1.b * w1 + c2.b * w2,
                       c1.a * w1 + c2.a * w2};
        s.fillPhase = phase;
    }
    return s;
}

void Renderer::SetHighlight(const Color& color, float amount) {
    m_highlightColor = color;
    m_highlightAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
