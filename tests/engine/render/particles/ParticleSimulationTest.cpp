// The particle pool and emission clock: bursts and rate, lifetimes, the
// fixed pool, direction and spread, size and colour over life, world and
// local space, stop and restart.
#include "engine/render/particles/ParticleSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::Color;
using engine::ParticleEffect;
using engine::ParticleSimulation;
using engine::Random;
using engine::Vec2;

// A base effect whose ranges have equal ends, so lifetime, speed and size do not depend on the
// random numbers. Each call makes a new object, so a test can change its copy freely.
std::shared_ptr<ParticleEffect> Effect() {
    auto e = std::make_shared<ParticleEffect>();
    e->maxParticles = 50;
    e->duration = 1;
    e->lifetime = {0.5f, 0.5f};
    e->startSpeed = {1, 1};
    e->startSize = {0.2f, 0.2f};
    return e;
}

// Runs whole steps with a fixed pose until the span is covered. A span that is no multiple of dt
// is overshot: 0.25 s at 0.02 s takes 13 steps, or 0.26 s. The small tolerance keeps a rounding
// shortfall in the summed float from adding a step on short spans.
void Step(ParticleSimulation& sim, Random& random, float seconds, float dt = 0.02f,
          ParticleSimulation::Pose pose = {}) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) sim.Update(dt, pose, random);
}

TEST(ParticleEmission, BurstsFireOncePerCycleAndRateEmitsEvenly) {
    struct Case {
        const char* name;
        bool loop;
        float rate;
        int burstMin, burstMax;
        float run;
        int minSpawned, maxSpawned;
    };
    // The rate rows follow from rate times emitting time: 20 per second over the single 1 s cycle
    // is 20, however long the run, and 10 per second over 2 s of looping is also 20. One fewer is
    // accepted for rounding at the edge. Every total stays below the pool's 50, so no particle is
    // dropped from the count.
    const Case cases[] = {
        {"one burst, once", false, 0, 5, 5, 3.0f, 5, 5},
        {"burst range", false, 0, 3, 6, 3.0f, 3, 6},
        {"looping burst, three cycles", true, 0, 4, 4, 2.5f, 12, 12},  // cycles start at 0, 1, 2
        {"rate, once", false, 20, 0, 0, 3.0f, 19, 20},
        {"rate, looping", true, 10, 0, 0, 2.0f, 19, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Effect();
        e->loop = c.loop;
        e->rateOverTime = c.rate;
        e->lifetime = {10, 10};  // nobody dies: the count is what was spawned
        // A burstMax of zero marks the rows that test the rate alone.
        if (c.burstMax > 0) e->bursts = {{0.0f, c.burstMin, c.burstMax}};
        ParticleSimulation sim(e);
        Random random(7);
        sim.Play();
        Step(sim, random, c.run);
        EXPECT_GE(sim.particleCount(), c.minSpawned);
        EXPECT_LE(sim.particleCount(), c.maxSpawned);
        // Each run is longer than the 1 s cycle, so only a looping effect can still be emitting.
        EXPECT_EQ(sim.isEmitting(), c.loop);
    }
}

TEST(ParticleEmission, OneLongFrameFiresEveryBurstOfTheCycle) {
    auto e = Effect();
    e->lifetime = {10, 10};
    e->bursts = {{0.0f, 2, 2}, {0.4f, 3, 3}, {0.9f, 4, 4}};
    ParticleSimulation sim(e);
    Random random(1);
    sim.Play();
    // This one update passes the bursts at 0 and 0.4 s, giving 2 + 3 = 5.
    sim.Update(0.5f, {}, random);
    EXPECT_EQ(sim.particleCount(), 5);
    // The clock goes from 0.5 to 1.1 s, past both the burst at 0.9 s and the end of the cycle. The
    // burst must still fire before emission ends: 5 + 4 = 9.
    sim.Update(0.6f, {}, random);
    EXPECT_EQ(sim.particleCount(), 9);
    EXPECT_FALSE(sim.isEmitting());
}

TEST(ParticlePool, FixedCapacityRefusesExtraParticlesAndNeverMovesItsStorage) {
    auto e = Effect();
    e->maxParticles = 8;
    e->bursts = {{0.0f, 20, 20}};
    ParticleSimulation sim(e);
    Random random(3);
    // Read while no particle is alive, which works because the slots exist from construction on.
    // The address is compared again after the pool has been filled, emptied and refilled.
    const engine::Particle* storage = &sim.particle(0);
    sim.Play();
    sim.Update(0.02f, {}, random);
    EXPECT_EQ(sim.particleCount(), 8);
    // 20 were asked for and 8 fit, so 12 are counted as dropped.
    EXPECT_EQ(sim.droppedCount(), 12);
    EXPECT_EQ(sim.capacity(), 8);
    // Dying and respawning reuse the same slots.
    Step(sim, random, 1.0f);
    EXPECT_EQ(sim.particleCount(), 0);
    sim.Restart();
    sim.Update(0.02f, {}, random);
    EXPECT_EQ(sim.particleCount(), 8);
    EXPECT_EQ(&sim.particle(0), storage);
}

TEST(ParticleLifetime, ParticlesDieAtTheirLifetimeAndTheEffectThenStopsPlaying) {
    auto e = Effect();
    // A cycle much shorter than the lifetimes separates the end of emission from the end of
    // playing.
    e->duration = 0.1f;
    e->bursts = {{0.0f, 6, 6}};
    e->lifetime = {0.3f, 0.5f};
    ParticleSimulation sim(e);
    Random random(11);
    sim.Play();
    sim.Update(0.02f, {}, random);
    for (int i = 0; i < sim.particleCount(); ++i) {
        EXPECT_GE(sim.particle(i).lifetime, 0.3f);
        EXPECT_LE(sim.particle(i).lifetime, 0.5f);
    }
    // Together with the first update this makes 0.28 s, just short of the shortest possible life.
    Step(sim, random, 0.26f);
    EXPECT_EQ(sim.particleCount(), 6);  // the shortest life is 0.3 s
    EXPECT_FALSE(sim.isEmitting());     // the 0.1 s cycle is over
    EXPECT_TRUE(sim.isPlaying());
    // Now 0.58 s have passed, beyond the longest life of 0.5 s.
    Step(sim, random, 0.3f);
    EXPECT_EQ(sim.particleCount(), 0);
    Step(sim, random, 0.5f);
    EXPECT_FALSE(sim.isPlaying());
}

TEST(ParticleMotion, DirectionSpreadAndEmitterRotationBoundTheLaunchAngle) {
    struct Case {
        float direction, spread, emitterRotation;
        float expectLo, expectHi;  // launch angle range, degrees
    };
    // The expected range is direction plus emitter rotation, with half the spread on either side:
    // 0 + 90 with a spread of 40 gives 70 to 110, and 90 with 360 gives -90 to 270.
    const Case cases[] = {
        {90, 0, 0, 90, 90},
        {90, 60, 0, 60, 120},
        {0, 40, 90, 70, 110},  // a rotated emitter (impact on a wall) turns the cone
        {90, 360, 0, -90, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction << " / " << c.spread << " / " << c.emitterRotation);
        auto e = Effect();
        e->direction = c.direction;
        e->spread = c.spread;
        e->startSpeed = {2, 2};
        ParticleSimulation sim(e);
        Random random(5);
        // Emit works without Play and returns how many particles were really created; 40 fits in
        // the pool of 50.
        const int n = sim.Emit(40, {{0, 0}, c.emitterRotation}, random);
        ASSERT_EQ(n, 40);
        for (int i = 0; i < n; ++i) {
            const Vec2 v = sim.particle(i).velocity;
            EXPECT_NEAR(v.Length(), 2.0f, 1e-4f);
            float angle = std::atan2(v.y, v.x) * engine::kRad2Deg;
            // atan2 returns -180 to 180, while the full circle here is written as -90 to 270, so
            // -170 has to become 190. A real miss still fails: 50 in the 60 to 120 row becomes
            // 410.
            if (angle < c.expectLo - 1e-3f) angle += 360;
            EXPECT_GE(angle, c.expectLo - 1e-3f);
            EXPECT_LE(angle, c.expectHi + 1e-3f);
        }
    }
}

TEST(ParticleMotion, GravityBendsThePathAndDragSlowsIt) {
    auto e = Effect();
    e->direction = 0;
    e->startSpeed = {2, 2};
    e->lifetime = {5, 5};
    e->gravity = {0, -4};
    ParticleSimulation fall(e);
    Random random(2);
    fall.Emit(1, {{1, 1}, 0}, random);
    // With 0.01 s steps, simple Euler integration is off by about 4 * 0.01 * 0.5 / 2 = 0.01 in
    // height, within the 0.03 allowed below.
    Step(fall, random, 0.5f, 0.01f);
    const auto& p = fall.particle(0);
    EXPECT_NEAR(p.position.x, 2.0f, 1e-3f);         // 2 units/s for 0.5 s
    EXPECT_NEAR(p.position.y, 1.0f - 0.5f, 0.03f);  // ½ g t² = 0.5
    EXPECT_NEAR(p.velocity.y, -2.0f, 1e-3f);

    // Gravity is removed so that drag alone changes the speed of the second simulation.
    e->gravity = {};
    e->drag = 1;
    ParticleSimulation dragged(e);
    dragged.Emit(1, {}, random);
    Step(dragged, random, 1.0f, 0.01f);
    EXPECT_LT(dragged.particle(0).velocity.x, 2.0f * 0.4f);  // about e^-1 of its speed left
    EXPECT_GT(dragged.particle(0).velocity.x, 2.0f * 0.3f);
}

TEST(ParticleLook, SizeAndColourFollowTheirKeysOverLife) {
    auto e = Effect();
    // With a life of 1 s, the age in seconds equals the fraction of life used by the keys.
    e->lifetime = {1, 1};
    e->startSize = {0.4f, 0.4f};
    e->startColor = Color(1, 0.5f, 1, 1);
    // The keys are factors on the start size: 0.4 * 0.5 = 0.2 at birth, and at a quarter of life
    // the factor is 1, giving 0.4.
    e->sizeOverLife = {{0, 0.5f}, {0.5f, 1.5f}, {1, 0}};
    e->colorOverLife = {{0, Color(1, 1, 1, 1)}, {1, Color(0, 1, 1, 0)}};
    ParticleSimulation sim(e);
    Random random(4);
    sim.Emit(1, {}, random);
    EXPECT_NEAR(sim.SizeOf(sim.particle(0)), 0.2f, 1e-5f);
    Step(sim, random, 0.25f, 0.05f);
    EXPECT_NEAR(sim.SizeOf(sim.particle(0)), 0.4f, 1e-4f);  // halfway between 0.5 and 1.5
    const Color c = sim.ColorOf(sim.particle(0));
    EXPECT_NEAR(c.r, 0.75f, 1e-4f);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);  // start colour multiplies
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);
}

TEST(ParticleSpace, WorldParticlesStayBehindAMovingEmitterAndLocalOnesComeAlong) {
    for (auto space : {ParticleEffect::Space::World, ParticleEffect::Space::Local}) {
        auto e = Effect();
        e->simulationSpace = space;
        // Without speed, any change in position could only come from the emitter's move.
        e->startSpeed = {0, 0};
        e->lifetime = {5, 5};
        ParticleSimulation sim(e);
        Random random(9);
        sim.Emit(1, {{3, 4}, 0}, random);
        sim.Update(0.1f, {{10, 4}, 0}, random);  // the emitter moved on
        const Vec2 p = sim.particle(0).position;
        if (space == ParticleEffect::Space::World) {
            EXPECT_EQ(p, Vec2(3, 4));
        } else {
            // A local position is relative to the emitter, so it reads zero even though the
            // particle was emitted with the emitter at (3, 4).
            EXPECT_EQ(p, Vec2(0, 0));  // at the emitter, wherever it goes
        }
    }
}

TEST(ParticleControl, StopEndsEmissionAndClearOrRestartEmptiesThePool) {
    auto e = Effect();
    e->loop = true;
    e->rateOverTime = 50;
    // Lives of 2 s outlast the whole check, so an unchanged count means that nothing was born, not
    // that births and deaths balanced.
    e->lifetime = {2, 2};
    ParticleSimulation sim(e);
    Random random(6);
    EXPECT_FALSE(sim.isPlaying());
    sim.Update(1.0f, {}, random);  // not playing: nothing happens
    EXPECT_EQ(sim.particleCount(), 0);
    sim.Play();
    Step(sim, random, 0.2f);
    const int alive = sim.particleCount();
    EXPECT_GT(alive, 0);
    sim.Stop();
    Step(sim, random, 0.2f);
    EXPECT_EQ(sim.particleCount(), alive);  // the living go on, no new ones
    EXPECT_TRUE(sim.isPlaying());
    // Passing true also removes the living particles, and with none left the effect stops playing
    // at once.
    sim.Stop(true);
    EXPECT_EQ(sim.particleCount(), 0);
    EXPECT_FALSE(sim.isPlaying());
    sim.Play();
    Step(sim, random, 0.2f);
    // Restart needs no Play after it: it empties the pool, sets the clock to zero and emits again.
    sim.Restart();
    EXPECT_EQ(sim.particleCount(), 0);
    EXPECT_TRUE(sim.isEmitting());
    EXPECT_FLOAT_EQ(sim.time(), 0.0f);
}

TEST(ParticleEmission, SameSeedSameParticles) {
    auto e = Effect();
    e->bursts = {{0.0f, 5, 10}};
    e->spread = 180;
    e->startSpeed = {1, 3};
    ParticleSimulation a(e), b(e);
    // Two generators with one seed, because a shared one would deal its numbers alternately to
    // both simulations. The steps are identical too, so positions can be compared exactly.
    Random ra(42), rb(42);
    a.Play();
    b.Play();
    Step(a, ra, 0.3f);
    Step(b, rb, 0.3f);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particle(i).position, b.particle(i).position);
}

}  // namespace
