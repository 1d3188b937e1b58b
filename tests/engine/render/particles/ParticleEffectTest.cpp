// Reading particle effects: fields, refusals naming the file and JSON path,
// and every shipped effect.
#include "engine/render/particles/ParticleEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/particles/ParticleLibrary.h"
#include "engine/render/particles/ParticleSimulation.h"
#include "support/TestSupport.h"

namespace {

using engine::ParticleEffect;

// Parses particle effects from JSON text, checks the values and the refusals, then runs the
// effects in the game's assets. The parser returns either an effect or an error text, so tests
// look at the effect pointer before using it. The asset tests go through the library, which loads
// by path, caches what it finds and logs what it cannot load. Loaded effects are played in a
// simulation with a fixed random seed until they end.
TEST(ParticleEffectJson, ReadsEveryField) {
    const auto result = ParticleEffect::Parse(R"({
        "maxParticles": 12, "duration": 0.5, "loop": true, "playOnAwake": false,
        "simulationSpace": "local", "rateOverTime": 4,
        "bursts": [{"time": 0.25, "count": 3}, {"time": 0, "count": [1, 2]}],
        "lifetime": [0.2, 0.4], "startSpeed": 2, "startSize": [0.1, 0.3],
        "startRotation": [0, 90], "angularVelocity": -45, "startColor": "#FF000080",
        "direction": 45, "spread": 30, "radius": 0.5, "gravity": [0, -9.8], "drag": 1,
        "sizeOverLife": [{"t": 0, "value": 1}, {"t": 1, "value": 0}],
        "colorOverLife": [{"t": 0, "color": "#FFFFFF"}, {"t": 1, "color": "#FFFFFF00"}],
        "sprite": "Art/Effects//particle_dot", "material": "Sparks", "sortingLayer": "FX", "orderInLayer": 2})",
                                              "Particles/all.json");
    // Stops the test with the parser's message, since the next line dereferences the effect.
    ASSERT_TRUE(result.effect) << result.error;
    const ParticleEffect& e = *result.effect;
    EXPECT_EQ(e.maxParticles, 12);
    EXPECT_TRUE(e.loop);
    EXPECT_FALSE(e.playOnAwake);
    EXPECT_EQ(e.simulationSpace, ParticleEffect::Space::Local);
    ASSERT_EQ(e.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(e.bursts[0].time, 0.0f);  // sorted by time
    // The burst at time 0 was written second with a count of [1, 2], so finding its maximum of 2
    // at index 0 shows that whole bursts were sorted, not just their times.
    EXPECT_EQ(e.bursts[0].maxCount, 2);
    // A plain count of 3 has no range, so it also serves as the minimum.
    EXPECT_EQ(e.bursts[1].minCount, 3);
    // startSpeed was given as the single number 2, which has to fill both ends of the range.
    EXPECT_FLOAT_EQ(e.startSpeed.min, 2.0f);
    EXPECT_FLOAT_EQ(e.startSpeed.max, 2.0f);
    // The last two hex digits of #FF000080 are the opacity: 0x80 is 128 out of 255.
    EXPECT_NEAR(e.startColor.a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(e.gravity.y, -9.8f);
    EXPECT_EQ(e.sprite, "Art/Effects/particle_dot");  // tidied resource path
    // The keys fall in a straight line from 1 at t = 0 to 0 at t = 1, so a quarter of the way
    // through life leaves 0.75.
    EXPECT_FLOAT_EQ(e.SizeAt(0.25f), 0.75f);
    // Opacity is interpolated along with the colour: from FF to 00, halfway gives 0.5.
    EXPECT_NEAR(e.ColorAt(0.5f).a, 0.5f, 1e-6f);
    EXPECT_EQ(e.orderInLayer, 2);
}

TEST(ParticleEffectJson, RefusesBrokenFilesNamingTheFileAndPath) {
    struct Case {
        const char* text;
        // A part of the error, without the file name. Range errors are often cut off after
        // "outside", so those rows do not depend on the exact limits.
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"bones\": [", "invalid JSON: parse error at line 2, column 13"},
        {R"({"maxParticle": 3})", "/maxParticle: unknown field"},
        {R"({"maxParticles": 0})", "/maxParticles: value 0 is outside 1 .. 4096"},
        {R"({"maxParticles": 1000000})", "/maxParticles: value 1e+06 is outside"},
        {R"({"maxParticles": 2.5})", "/maxParticles: expected a whole number"},
        {R"({"lifetime": [0.5, 0.2]})", "/lifetime: max is below min"},
        {R"({"lifetime": [1, 2, 3]})", "/lifetime: expected a number or [min, max]"},
        {R"({"lifetime": 0})", "/lifetime: value 0 is outside"},
        {R"({"startSpeed": "fast"})", "/startSpeed: expected a number or [min, max]"},
        {R"({"loop": 1})", "/loop: expected true or false"},
        {R"({"simulationSpace": "screen"})", "/simulationSpace: expected \"world\" or \"local\""},
        {R"({"duration": 1, "bursts": [{"time": 2, "count": 1}]})",
         "/bursts/0/time: value 2 is outside 0 .. 1"},
        {R"({"bursts": [{"time": 0}]})", "/bursts/0/count: missing"},
        {R"({"bursts": [{"time": 0, "count": 1.5}]})", "/bursts/0/count: expected whole numbers"},
        {R"({"gravity": 9.8})", "/gravity: expected [x, y]"},
        {R"({"spread": 400})", "/spread: value 400 is outside 0 .. 360"},
        {R"({"sizeOverLife": [{"t": 0.5, "value": 1}, {"t": 0.2, "value": 1}]})",
         "/sizeOverLife/1/t: key positions must not decrease"},
        {R"({"sizeOverLife": [{"t": 0}]})", "/sizeOverLife/0/value: missing"},
        {R"({"colorOverLife": [{"t": 0, "color": "red"}]})", "/colorOverLife/0/color: expected \"#RRGGBB\""},
        {R"({"colorOverLife": [{"t": 2, "color": "#FFFFFF"}]})",
         "/colorOverLife/0/t: value 2 is outside 0 .. 1"},
        {R"({"sprite": "/etc/passwd"})", "/sprite: resource path '/etc/passwd' is absolute"},
        {R"({"duration": "1"})", "/duration: expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The path is just a label for messages here, as the text is passed in directly and no
        // such file is read.
        const auto result = ParticleEffect::Parse(c.text, "Particles/broken.json");
        EXPECT_FALSE(result.effect);
        // The colon and space are part of the search, so the file name has to stand as a prefix
        // before the reason.
        EXPECT_NE(result.error.find(std::string("Particles/broken.json: ")), std::string::npos)
            << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(ParticleEffectAssets, EveryShippedEffectLoadsPlaysAndEnds) {
    engine::ParticleLibrary library(testsupport::AssetDir());
    const char* names[] = {"landing_dust", "smoke_puff",  "explosion",    "coin_sparkle",
                           "impact",       "enemy_death", "crumble_home", "crumble_beach"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto effect = library.Get(std::string("Particles/") + name);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->playOnAwake);
        EXPECT_FALSE(effect->loop);  // one-shot effects from the effects pool
        // The sprite path carries no extension, so .svg is added to find the art. Loading the
        // effect alone would not reveal a missing picture.
        EXPECT_TRUE(std::filesystem::exists(testsupport::AssetDir() / (effect->sprite + ".svg")))
            << effect->sprite;
        engine::ParticleSimulation sim(effect);
        // A fixed seed for each effect gives the same particles on every run, whatever the order
        // of the names.
        engine::Random random(1);
        sim.Play();
        // One short step is enough for emission at the start of the effect to show up in the
        // count.
        sim.Update(0.02f, {}, random);
        EXPECT_GT(sim.particleCount(), 0);
        EXPECT_EQ(sim.droppedCount(), 0);  // the pool holds a whole burst
        // At most 200 steps of 1/60 s, about 3.3 seconds, so an effect that does not end fails the
        // next check instead of hanging the test.
        for (int i = 0; i < 200 && sim.isPlaying(); ++i) sim.Update(1 / 60.0f, {}, random);
        EXPECT_FALSE(sim.isPlaying());  // short effects: over within a few seconds
    }
}

TEST(ParticleEffectAssets, MissingOrRefusedPathsAreLoggedOnceAndGiveNothing) {
    engine::ParticleLibrary library(testsupport::AssetDir());
    engine::LogCapture log;
    EXPECT_FALSE(library.Get("Particles/no_such_effect"));
    // Asks for the same missing path again. The failure has to be remembered for this to stay
    // silent.
    EXPECT_FALSE(library.Get("Particles/no_such_effect"));
    EXPECT_FALSE(library.Get("../secrets"));
    // Three requests give two errors: one for the missing file, whose repeat is silent, and one
    // for the path that climbs out of the assets folder.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Particles/no_such_effect.json: cannot open"));
    // A tidied spelling reaches the same cached effect.
    EXPECT_EQ(library.Get("Particles//impact"), library.Get("Particles/impact"));
}

}  // namespace
