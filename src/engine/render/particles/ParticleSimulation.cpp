#include "engine/render/particles/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Draw(const FloatRange& r, Random& random) {
    return r.min == r.max ? r.min : random.Range(r.min, r.max);
}

}  // namespace

void ParticleSimulation::SetEffect(std::shared_ptr<const ParticleEffect> effect) {
    m_effect = std::move(effect);
    m_particles.assign(m_effect ? static_cast<size_t>(std::max(m_effect->maxParticles, 0)) : 0, Particle{});
    m_count = 0;
    m_emitting = false;
    m_time = 0;
    m_nextBurst = 0;
    m_rateCarry = 0;
    m_dropped = 0;
}

void ParticleSimulation::Play() {
    if (!m_effect) return;
    m_emitting = true;
    m_time = 0;
    m_nextBurst = 0;
    m_rateCarry = 0;
}

void ParticleSimulation::Stop(bool clear) {
    m_emitting = false;
    if (clear) Clear();
}

void ParticleSimulation::Spawn(const Pose& pose, Random& random) {
    if (m_count >= capacity()) {
        ++m_dropped;
        return;
    }
    const ParticleEffect& e = *m_effect;
    Particle& p = m_particles[static_cast<size_t>(m_count++)];
    const bool local = e.simulationSpace == ParticleEffect::Space::Local;
    const float turn = local ? 0.0f : pose.rotation;
    const float angle =
        (e.direction + turn + (e.spread > 0 ? random.Range(-0.5f, 0.5f) * e.spread : 0.0f)) * kDeg2Rad;
    Vec2 offset;
    if (e.radius > 0) {
        // Uniform over the disc: the square root keeps the centre from crowding.
        const float r = e.radius * std::sqrt(random.Value());
        const float a = random.Range(0.0f, 2 * kPi);
        offset = {r * std::cos(a), r * std::sin(a)};
    }
    p.position = local ? offset : pose.position + offset;
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * Draw(e.startSpeed, random);
    p.age = 0;
    p.lifetime = std::max(Draw(e.lifetime, random), 1e-3f);
    p.startSize = Draw(e.startSize, random);
    p.rotation = Draw(e.startRotation, random);
    p.angularVelocity = Draw(e.angularVelocity, random);
}

int ParticleSimulation::Emit(int count, const Pose& pose, Random& random) {
    if (!m_effect || count <= 0) return 0;
    const int before = m_count;
    for (int i = 0; i < count; ++i) Spawn(pose, random);
    return m_count - before;
}

void ParticleSimulation::RunEmission(float dt, const Pose& pose, Random& random) {
    const ParticleEffect& e = *m_effect;
    float remaining = dt;
    // A frame spanning many looping cycles only needs the last ones: older
    // particles would be dead already, and the walk below stays short.
    if (e.loop && remaining > 2 * e.duration) remaining = e.duration + std::fmod(remaining, e.duration);
    // Walks the cycle in pieces so bursts fire once per cycle at their time,
    // even when one long frame spans a cycle end.
    while (m_emitting) {
        const float cycleLeft = e.duration - m_time;
        const float step = std::min(remaining, cycleLeft);
        const float end = m_time + step;
        while (m_nextBurst < e.bursts.size() && e.bursts[m_nextBurst].time <= end) {
            const ParticleBurst& b = e.bursts[m_nextBurst++];
            Emit(b.minCount == b.maxCount ? b.minCount : random.Range(b.minCount, b.maxCount + 1), pose,
                 random);
        }
        if (e.rateOverTime > 0) {
            m_rateCarry += e.rateOverTime * step;
            const int n = static_cast<int>(m_rateCarry);
            m_rateCarry -= static_cast<float>(n);
            Emit(n, pose, random);
        }
        m_time = end;
        remaining -= step;
        if (m_time < e.duration) break;
        if (!e.loop) {
            m_emitting = false;
            break;
        }
        m_time = 0;
        m_nextBurst = 0;
        if (remaining <= 0) break;
    }
}

void ParticleSimulation::Update(float dt, const Pose& pose, Random& random) {
    if (!m_effect || !(dt > 0) || !std::isfinite(dt)) return;
    const ParticleEffect& e = *m_effect;
    // Age and move the living first, so particles born this frame start at
    // their birth place.
    const float dragKeep = std::max(0.0f, 1.0f - e.drag * dt);
    for (int i = 0; i < m_count;) {
        Particle& p = m_particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter for additive-looking puffs; swap-remove
            // keeps the pool dense.
            p = m_particles[static_cast<size_t>(--m_count)];
            continue;
        }
        p.velocity += e.gravity * dt;
        p.velocity *= dragKeep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (m_emitting) RunEmission(dt, pose, random);
}

}  // namespace engine
