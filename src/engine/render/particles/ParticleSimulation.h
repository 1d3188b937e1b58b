#pragma once
// The moving part of a particle emitter, free of any scene object: a
// fixed-capacity pool of particles and the emission clock of one effect.
// The pool is sized once when the effect is set; spawning and dying only
// move particles inside it, so nothing is allocated while an effect plays.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/particles/ParticleEffect.h"

namespace engine {

struct Particle {
    Vec2 position;  // world space, or emitter space for local effects
    Vec2 velocity;  // units / s, same space
    float age = 0, lifetime = 1;
    float startSize = 0.1f;
    float rotation = 0, angularVelocity = 0;  // degrees, degrees / s

    float life() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSimulation {
public:
    // Where the emitter is this frame (its object's world pose).
    struct Pose {
        Vec2 position;
        float rotation = 0;  // degrees
    };

    ParticleSimulation() = default;
    explicit ParticleSimulation(std::shared_ptr<const ParticleEffect> effect) {
        SetEffect(std::move(effect));
    }

    // Sets the effect and sizes the pool; stops and clears.
    void SetEffect(std::shared_ptr<const ParticleEffect> effect);
    const ParticleEffect* effect() const { return m_effect.get(); }

    // Starts a cycle from its beginning (bursts at time 0 fire at the next
    // Update). Particles already alive keep going.
    void Play();
    // Stops emitting; live particles fade out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { m_count = 0; }
    // Clear and Play: what a pooled effect does when it is reused.
    void Restart() {
        Clear();
        Play();
    }

    // Emitting, or particles still alive after emission stopped.
    bool isPlaying() const { return m_emitting || m_count > 0; }
    bool isEmitting() const { return m_emitting; }
    // Seconds into the current cycle.
    float time() const { return m_time; }

    // Spawns up to `count` particles now (fewer when the pool is full).
    int Emit(int count, const Pose& pose, Random& random);
    // Advances emission and every particle by `dt` seconds.
    void Update(float dt, const Pose& pose, Random& random);

    int particleCount() const { return m_count; }
    int capacity() const { return static_cast<int>(m_particles.size()); }
    const Particle& particle(int index) const { return m_particles[static_cast<size_t>(index)]; }
    // Spawns refused because the pool was full, since the effect was set.
    long droppedCount() const { return m_dropped; }

    // Drawn size and colour of a particle.
    float SizeOf(const Particle& p) const { return p.startSize * m_effect->SizeAt(p.life()); }
    Color ColorOf(const Particle& p) const { return m_effect->startColor * m_effect->ColorAt(p.life()); }

private:
    void RunEmission(float dt, const Pose& pose, Random& random);
    void Spawn(const Pose& pose, Random& random);

    std::shared_ptr<const ParticleEffect> m_effect;
    std::vector<Particle> m_particles;  // capacity = maxParticles; [0, m_count) alive
    int m_count = 0;
    bool m_emitting = false;
    float m_time = 0;
    size_t m_nextBurst = 0;
    float m_rateCarry = 0;  // fractional particles owed by rateOverTime
    long m_dropped = 0;
};

}  // namespace engine
