#pragma once
// A particle effect on a scene object: a ParticleSimulation driven by the
// game clock and drawn as one tinted sprite quad per particle.
//
// Effects with playOnAwake start from the beginning every time the object
// becomes active, and deactivation clears them: the effects pool restarts a
// reused copy by deactivating and reactivating it. The emitter's world
// position and rotation are read every frame; "world" effects leave their
// particles behind when it moves, "local" effects carry them along.
// Headless runs simulate the same way and draw nothing.
// An effect marked followsRunSwitch makes its emitter follow the world's run
// switch: while it is off the particles hold where they are (and still draw);
// the emitter's clock is the only thing held, never the game's.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/particles/ParticleEffect.h"
#include "engine/render/particles/ParticleSimulation.h"

namespace engine {

class ParticleEmitter : public ComponentT<ParticleEmitter, Renderer> {
public:
    std::string_view TypeName() const override { return "ParticleEmitter"; }

    // Field (template name): resource path of the effect, e.g.
    // "Particles/landing_dust", loaded through the World's ParticleLibrary.
    std::string effect;

    // Uses this effect instead of `effect` (tests, code-built effects).
    void SetEffect(std::shared_ptr<const ParticleEffect> effect);
    const ParticleEffect* particleEffect() const { return m_sim.effect(); }

    // Starts the effect's cycle from its beginning.
    void Play();
    // Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    void Clear();
    // Emitting, or particles still alive.
    bool isPlaying() const { return m_sim.isPlaying(); }
    bool isEmitting() const { return m_sim.isEmitting(); }
    // Spawns particles now, outside the effect's bursts and rate.
    int Emit(int count);
    int particleCount() const { return m_sim.particleCount(); }
    const ParticleSimulation& simulation() const { return m_sim; }

    bool FollowsRunSwitch() const override {
        const ParticleEffect* e = m_sim.effect();
        return e != nullptr && e->followsRunSwitch;
    }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Rect bounds() const override;
    void CollectDraws(DrawList& out) const override;

protected:
    void OnRendererAwake() override;
    // The particles move while the effect plays: every step that changes
    // them is announced.
    bool AnnouncesBoundsChanges() const override { return true; }

private:
    ParticleSimulation::Pose CurrentPose() const;
    void ApplyEffectDefaults();

    ParticleSimulation m_sim;
    bool m_loaded = false;  // `effect` was looked up (once)
    mutable bool m_artResolved = false;
    mutable bool m_artFound = false;
    mutable ResolvedSprite m_art;
};

}  // namespace engine
