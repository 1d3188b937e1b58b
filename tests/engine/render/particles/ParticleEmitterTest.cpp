// The particle emitter on a scene object: it restarts whenever its object is
// reactivated (how the effects pool reuses a copy), simulates on the game
// clock, and hands tinted sprite quads to the drawing.
#include "engine/render/particles/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderService.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/particles/ParticleComponents.h"
#include "engine/render/particles/ParticleLibrary.h"
#include "support/TestSupport.h"

namespace {

using engine::ParticleEmitter;

// Each test gets a fresh world holding a headless render service and the particle library, both
// added before any emitter exists. Time moves only through world.Tick, so the tests decide exactly
// how many frames an effect has seen.
class EffectWorld : public ::testing::Test {
protected:
    EffectWorld() {
        engine::RenderSettings settings;
        settings.headless = true;
        settings.assetRoot = testsupport::AssetDir();
        render = &world.AddService<engine::RenderService>(settings);
        world.AddService<engine::ParticleLibrary>(testsupport::AssetDir());
    }

    // Builds an object whose emitter already has its effect name when it is activated. The object
    // is switched off while the component is added and the name filled in; switching it on then
    // loads and starts the effect, which is why tests can check particleEffect() before any tick.
    // The returned reference points into the world's object.
    ParticleEmitter& Emitter(const char* effect, engine::Vec3 at = {}) {
        auto& go = world.CreateGameObject(effect);
        go.transform().SetPosition(at);
        go.SetActive(false);
        auto& emitter = go.AddComponent<ParticleEmitter>();
        emitter.effect = effect;
        go.SetActive(true);
        return emitter;
    }

    engine::World world;
    engine::RenderService* render = nullptr;
};

TEST_F(EffectWorld, ReactivatingTheObjectRestartsTheEffectFromItsBeginning) {
    auto& dust = Emitter("Particles/landing_dust");
    ASSERT_NE(dust.particleEffect(), nullptr);
    world.Tick(1 / 60.0f);  // Start
    world.Tick(1 / 60.0f);  // first Update: the burst
    const int burst = dust.particleCount();
    EXPECT_GE(burst, 8);
    // Twelve more ticks are 0.2 s: long enough for the emission cycle to end, too short for the
    // last particle to die. That gap is where isPlaying and isEmitting differ.
    for (int i = 0; i < 12; ++i) world.Tick(1 / 60.0f);
    EXPECT_TRUE(dust.isPlaying());
    EXPECT_FALSE(dust.isEmitting());

    // The pool's restart: off and on again in the same frame.
    dust.gameObject().SetActive(false);
    // Switching off empties the pool at once, without waiting for a tick.
    EXPECT_EQ(dust.particleCount(), 0);
    EXPECT_FALSE(dust.isPlaying());
    dust.gameObject().SetActive(true);
    EXPECT_TRUE(dust.isEmitting());
    // The clock is back at zero before the next tick, so the restart happens inside SetActive
    // itself.
    EXPECT_FLOAT_EQ(dust.simulation().time(), 0.0f);
    // One tick is enough here, where the first run needed two, because Start has already run for
    // this component.
    world.Tick(1 / 60.0f);
    EXPECT_GE(dust.particleCount(), 8);  // a fresh burst

    // Left alone it ends by itself and draws nothing more.
    for (int i = 0; i < 120; ++i) world.Tick(1 / 60.0f);
    EXPECT_FALSE(dust.isPlaying());
    EXPECT_EQ(dust.particleCount(), 0);
}

TEST_F(EffectWorld, ParticlesAreBornWhereTheObjectIsAndStayInTheWorld) {
    auto& smoke = Emitter("Particles/smoke_puff", {5, 2, 0});
    world.Tick(1 / 60.0f);
    world.Tick(1 / 60.0f);
    ASSERT_GT(smoke.particleCount(), 0);
    const float radius = smoke.particleEffect()->radius;
    for (int i = 0; i < smoke.particleCount(); ++i) {
        // The slack of 0.05 on top of the spawn radius covers what a particle may drift in the
        // tick it was born in.
        EXPECT_LE(engine::Vec2::Distance(smoke.simulation().particle(i).position, {5, 2}), radius + 0.05f);
    }
    // Moving the object afterwards leaves the puff where it was.
    smoke.transform().SetPosition({-5, 0, 0});
    world.Tick(1 / 60.0f);
    // The object now stands at x = -5, so bounds that followed it would lie near there. The left
    // edge must instead stay a little left of the birth point at x = 5.
    const engine::Rect b = smoke.bounds();
    EXPECT_GT(b.x, 3.5f);
    EXPECT_LT(b.x, 5.0f);
}

TEST_F(EffectWorld, DrawsOneTintedSpriteQuadPerParticle) {
    auto& sparkle = Emitter("Particles/coin_sparkle", {1, 1, 0});
    world.Tick(1 / 60.0f);
    world.Tick(1 / 60.0f);
    ASSERT_GT(sparkle.particleCount(), 0);
    engine::DrawList list(nullptr, {-10, -10, 20, 20}, 128, &render->sprites());
    // Collecting straight from the emitter keeps other drawables out of the list, so its size can
    // be compared with the particle count.
    sparkle.CollectDraws(list);
    ASSERT_EQ(static_cast<int>(list.size()), sparkle.particleCount());
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list.items()[i];
        ASSERT_NE(item.texture, engine::kNoTexture);
        EXPECT_EQ(render->sprites().Get(item.texture)->path, "Art/Effects/particle_spark");
        // Pairing by index relies on quads being added in pool order.
        const auto& p = sparkle.simulation().particle(static_cast<int>(i));
        // Corners 0 and 2 are diagonal, so their midpoint is the centre even for a turned quad.
        // Corners 0 and 1 share a side, so their distance is the drawn size.
        const engine::Vec2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
        EXPECT_NEAR(centre.x, p.position.x, 1e-4f);
        EXPECT_NEAR(centre.y, p.position.y, 1e-4f);
        EXPECT_NEAR(engine::Vec2::Distance(item.corners[0], item.corners[1]), sparkle.simulation().SizeOf(p),
                    1e-4f);
        EXPECT_EQ(item.color, sparkle.simulation().ColorOf(p));
        EXPECT_EQ(item.sortingLayer, engine::SortingLayers::IndexOf("FX"));
    }
    // Headless: the frame runs its render hook and nothing breaks.
    EXPECT_TRUE(render->headless());
    world.Tick(1 / 60.0f);
}

TEST_F(EffectWorld, ARotatedEmitterTurnsItsCone) {
    auto effect = std::make_shared<engine::ParticleEffect>();
    // Minimum and maximum are both 20 and the pool holds 20, so exactly 20 particles are expected
    // at time 0.
    effect->bursts = {{0, 20, 20}};
    effect->direction = 90;
    effect->spread = 10;
    effect->maxParticles = 20;
    auto& go = world.CreateGameObject("Impact");
    // The object's rotation adds to the effect's direction: 90 - 90 = 0 degrees, with 5 degrees to
    // either side. An unturned cone would leave x at no more than about 0.09 of the speed.
    go.transform().SetRotation(-90);  // facing right
    auto& emitter = go.AddComponent<ParticleEmitter>();
    emitter.SetEffect(effect);
    world.Tick(1 / 60.0f);
    world.Tick(1 / 60.0f);
    ASSERT_EQ(emitter.particleCount(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_GT(emitter.simulation().particle(i).velocity.x, 0.9f);
}

TEST_F(EffectWorld, AnEffectOfTheRunningGameHoldsWhileTheRunSwitchIsOffAndGoesOnAfter) {
    auto& held = Emitter("Particles/smoke_puff", {0, 0, 0});
    ASSERT_NE(held.particleEffect(), nullptr);
    ASSERT_TRUE(held.particleEffect()->followsRunSwitch);
    // The same puff for something outside the running game (a menu, say).
    auto free = std::make_shared<engine::ParticleEffect>(*held.particleEffect());
    // The flag is cleared on a copy, because changing the effect that the held emitter uses would
    // release that one too.
    free->followsRunSwitch = false;
    auto& menu = Emitter("Particles/smoke_puff", {3, 0, 0});
    menu.SetEffect(free);
    for (int i = 0; i < 6; ++i) world.Tick(1 / 60.0f);
    ASSERT_GT(held.particleCount(), 0);
    ASSERT_GT(menu.particleCount(), 0);
    const float clock = held.simulation().time();
    // Taken by value: a reference into the pool would show the later state and make the
    // comparisons below pass trivially.
    const engine::Particle first = held.simulation().particle(0);

    world.SetRunSwitch(false);
    // 90 ticks are 1.5 s, longer than a puff lasts, so the free one must finish while the held one
    // may not age at all. This is why the held values are compared exactly.
    for (int i = 0; i < 90; ++i) world.Tick(1 / 60.0f);
    EXPECT_FLOAT_EQ(held.simulation().time(), clock);
    EXPECT_EQ(held.simulation().particle(0).age, first.age);
    EXPECT_EQ(held.simulation().particle(0).position.x, first.position.x);
    EXPECT_EQ(held.simulation().particle(0).position.y, first.position.y);
    EXPECT_TRUE(held.isPlaying()) << "the puff waits, it does not vanish";
    EXPECT_GT(held.bounds().width, 0) << "and is still drawn";
    EXPECT_FALSE(menu.isPlaying()) << "an effect outside the running game keeps its own time";

    world.SetRunSwitch(true);
    world.Tick(1 / 60.0f);
    EXPECT_GT(held.simulation().particle(0).age, first.age) << "back on, it goes on from where it stood";
    for (int i = 0; i < 90; ++i) world.Tick(1 / 60.0f);
    EXPECT_FALSE(held.isPlaying());
}

TEST_F(EffectWorld, AnUnknownEffectIsLoggedAndTheObjectStillRuns) {
    engine::LogCapture log;
    // The capture has to exist before this call, since the failed lookup is logged during
    // activation.
    auto& none = Emitter("Particles/no_such");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Particles/no_such"));
    EXPECT_EQ(none.particleEffect(), nullptr);
    none.Play();
    // With no effect, Play has nothing to start and Emit reports zero particles instead of
    // failing.
    EXPECT_EQ(none.Emit(3), 0);
    for (int i = 0; i < 3; ++i) world.Tick(1 / 60.0f);
    EXPECT_FALSE(none.isPlaying());
}

TEST_F(EffectWorld, ATemplateBuildsAnEffectThatPlaysWhenCreated) {
    // Registration comes before parsing because the JSON names the component by its type string.
    engine::RegisterParticleComponents();
    auto& assets = world.AddService<engine::Assets>(world, testsupport::AssetDir());
    std::vector<engine::AssetError> errors;
    auto puff = assets.ParseTemplate(
        R"({"name": "Puff", "components": [{"type": "ParticleEmitter", "effect": "Particles/smoke_puff"}]})",
        "Templates/puff.json", &errors);
    ASSERT_TRUE(puff) << (errors.empty() ? "" : errors[0].problem);
    auto* go = assets.Instantiate(*puff);
    ASSERT_NE(go, nullptr);
    auto* emitter = go->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->isEmitting());
    EXPECT_EQ(emitter->sortingLayerName, "FX");  // the effect's layer
    world.Tick(1 / 60.0f);
    world.Tick(1 / 60.0f);
    EXPECT_GT(emitter->particleCount(), 0);

    // Cleared so that an entry found below can only come from the bad template. A template with an
    // unknown effect is refused at parsing, whereas an emitter given one directly logs the error
    // and keeps running.
    errors.clear();
    EXPECT_FALSE(assets.ParseTemplate(
        R"({"name": "Bad", "components": [{"type": "ParticleEmitter", "effect": "Particles/nope"}]})",
        "Templates/bad.json", &errors));
    EXPECT_FALSE(errors.empty());
}

}  // namespace
