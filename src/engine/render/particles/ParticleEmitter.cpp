/*
 * Runs a particle simulation as a renderer: it loads the effect, steps the particles and turns
 * them into bounds and textured quads. Playing, stopping, emitting and stepping are all passed to
 * m_sim and followed by BoundsChanged, since the bounds are computed from the live particles and
 * the visibility pass relies on being told. SetEffect is the common way in for a new effect,
 * whether loaded on awake or given by code.
 */
#include "engine/render/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/Sprite.h"
#include "engine/render/particles/ParticleLibrary.h"

namespace engine {

// An effect already set wins over the path. m_loaded is set before the attempt, so a failed load
// is logged once and not tried again. The loading branch gets its defaults through SetEffect.
void ParticleEmitter::OnRendererAwake() {
    if (!m_sim.effect() && !effect.empty() && !m_loaded) {
        m_loaded = true;
        if (auto* library = world().GetService<ParticleLibrary>()) {
            auto loaded = library->Get(effect);
            if (!loaded)
                Log::Errorf("{}: particle effect '{}' could not be loaded", gameObject().name(), effect);
            if (loaded) SetEffect(std::move(loaded));
        } else {
            Log::Errorf("{}: no ParticleLibrary in this world to load '{}'", gameObject().name(), effect);
        }
    } else {
        ApplyEffectDefaults();
    }
}

void ParticleEmitter::SetEffect(std::shared_ptr<const ParticleEffect> newEffect) {
    m_sim.SetEffect(std::move(newEffect));
    // Makes the next CollectDraws look up the new effect's sprite instead of reusing the old art.
    m_artResolved = false;
    BoundsChanged();
    ApplyEffectDefaults();
    // Set on an active object: behave as if it had just been activated.
    if (m_sim.effect() && m_sim.effect()->playOnAwake && isActiveAndEnabled()) Play();
}

void ParticleEmitter::ApplyEffectDefaults() {
    const ParticleEffect* e = m_sim.effect();
    if (!e) return;
    // The effect's layer unless the object's template chose one.
    if (!e->sortingLayer.empty() && sortingLayerName == "Default") sortingLayerName = e->sortingLayer;
    // Zero counts as no choice on either side: an effect order of 5 replaces 0 but leaves an
    // emitter's 3 alone.
    if (e->orderInLayer != 0 && sortingOrder == 0) sortingOrder = e->orderInLayer;
    if (RenderService* service = renderService(); service && !e->material.empty()) {
        SetSharedMaterial(service->materials().Get(e->material));
    }
}

void ParticleEmitter::Play() {
    m_sim.Play();
    BoundsChanged();
}

void ParticleEmitter::Stop(bool clear) {
    m_sim.Stop(clear);
    BoundsChanged();
}

void ParticleEmitter::Clear() {
    m_sim.Clear();
    BoundsChanged();
}

int ParticleEmitter::Emit(int count) {
    const int emitted = m_sim.Emit(count, CurrentPose(), world().random());
    BoundsChanged();
    return emitted;
}

// Effects without playOnAwake stay as they are until Play is called.
void ParticleEmitter::OnEnable() {
    if (m_sim.effect() && m_sim.effect()->playOnAwake) m_sim.Restart();
    BoundsChanged();
}

void ParticleEmitter::OnDisable() {
    m_sim.Stop(true);
    BoundsChanged();
}

ParticleSimulation::Pose ParticleEmitter::CurrentPose() const {
    const Vec3 p = transform().position();
    return {{p.x, p.y}, transform().rotation()};
}

void ParticleEmitter::Update() {
    // An emitter that is not playing is neither stepped nor announced, so it causes no visibility
    // work.
    if (!m_sim.isPlaying()) return;
    m_sim.Update(world().time().deltaTime(), CurrentPose(), world().random());
    BoundsChanged();
}

Rect ParticleEmitter::bounds() const {
    const Vec3 p = transform().position();
    const int n = m_sim.particleCount();
    // Without particles the bounds shrink to a point at the emitter. Returning here also keeps the
    // effect from being dereferenced below when there may be none.
    if (n == 0) return {p.x, p.y, 0, 0};
    const bool local = m_sim.effect()->simulationSpace == ParticleEffect::Space::Local;
    // Starts inside out, so the first particle replaces all four limits; n is at least 1 here.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (int i = 0; i < n; ++i) {
        const Particle& particle = m_sim.particle(i);
        Vec2 at = particle.position;
        if (local) {
            const Vec3 w = transform().TransformPoint({at.x, at.y, 0});
            at = {w.x, w.y};
        }
        // Half the diagonal covers the quad at any rotation.
        const float r = m_sim.SizeOf(particle) * 0.7072f;
        // The factor is rounded up from half the square root of 2: a size of 0.2 gives r =
        // 0.14144, just over the true 0.14142.
        minX = std::min(minX, at.x - r);
        minY = std::min(minY, at.y - r);
        maxX = std::max(maxX, at.x + r);
        maxY = std::max(maxY, at.y + r);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void ParticleEmitter::CollectDraws(DrawList& out) const {
    const ParticleEffect* e = m_sim.effect();
    const int n = m_sim.particleCount();
    if (!e || n == 0) return;
    // Looked up on the first draw that has particles, as the sprite source comes with the draw
    // list. The outcome, found or not, is kept until SetEffect resets the flag.
    if (!m_artResolved) {
        m_artResolved = true;
        m_artFound = false;
        if (!e->sprite.empty() && out.sprites()) {
            Sprite sprite;
            sprite.path = e->sprite;
            m_artFound = out.sprites()->Resolve(sprite, m_art);
        }
    }
    const SurfaceValues surface = ResolveSurface(0);
    const bool local = e->simulationSpace == ParticleEffect::Space::Local;
    // Local particles turn with the emitter; world ones keep only their own rotation.
    const float parentTurn = local ? transform().rotation() : 0.0f;
    for (int i = 0; i < n; ++i) {
        const Particle& particle = m_sim.particle(i);
        const float size = m_sim.SizeOf(particle);
        if (size <= 0) continue;
        Vec2 at = particle.position;
        if (local) {
            const Vec3 w = transform().TransformPoint({at.x, at.y, 0});
            at = {w.x, w.y};
        }
        // A square of side `size` centred on the particle, turned by its spin.
        const float turn = (particle.rotation + parentTurn) * kDeg2Rad;
        const float h = size * 0.5f;
        // ax is half a side along the turned x axis and ay the same length a quarter turn on. With
        // size 2 and no turn they are (1, 0) and (0, 1), so the corners run from (-1, -1) through
        // (1, -1) and (1, 1) to (-1, 1) around the centre.
        const Vec2 ax{std::cos(turn) * h, std::sin(turn) * h};
        const Vec2 ay{-ax.y, ax.x};
        DrawItem item;
        item.corners = {at - ax - ay, at + ax - ay, at + ax + ay, at - ax + ay};
        if (m_artFound) {
            item.texture = m_art.texture;
            item.u0 = m_art.u0;
            item.v0 = m_art.v0;
            item.u1 = m_art.u1;
            item.v1 = m_art.v1;
            // Rasterised at the largest size a particle of this effect reaches.
            const float largest = std::max(e->startSize.max, 1e-3f);
            // Art 2 wide at 100 pixels per unit, with a largest start size of 0.5, gives 100 * 2 /
            // 0.5 = 400. The 1e-3 floor above prevents a division by zero, since a start size of 0
            // is allowed.
            item.pixelsPerUnit = m_art.pixelsPerUnit * (m_art.size.x > 0 ? m_art.size.x / largest : 1.0f);
        }
        item.color = m_sim.ColorOf(particle) * surface.color;
        item.fillColor = surface.fillColor;
        item.fillPhase = surface.fillPhase;
        out.Add(*this, item);
    }
}

}  // namespace engine
