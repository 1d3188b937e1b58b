// The effects pool on real effect templates: copies handed out round-robin,
// restarted on reuse, optionally following a moving object, and never created
// or destroyed after the pool is built.
#include "services/FXMaster.h"
#include "services/FXService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/ComponentRegistration.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "engine/render/particles/ParticleLibrary.h"
#include "services/FxTransformFollow.h"
#include "services/PopFade.h"
#include "support/TestSupport.h"

namespace {

using services::FXMaster;
using services::FXTypes;

// Runs the pool against the real templates in the assets folder. A test describes its pools with
// Pool, has them built by Master, and then emits through the static EmitFX, which finds the master
// by way of the world.
class FXPoolTest : public ::testing::Test {
protected:
    FXPoolTest() {
        // Comes first, so that the component types are known before any template is loaded.
        app::RegisterAllComponents();
        engine::RenderSettings settings;
        settings.headless = true;
        settings.assetRoot = testsupport::AssetDir();
        world.AddService<engine::RenderService>(settings);
        world.AddService<engine::ParticleLibrary>(testsupport::AssetDir());
        world.AddService<engine::Assets>(world, testsupport::AssetDir());
        world.AddService<services::FXService>();
    }

    // The pools must be filled in before the tick, because the master builds its copies from them
    // on its first frame. After this call the copies exist and can be inspected.
    FXMaster& Master(std::vector<services::FXPool> pools) {
        auto& go = world.CreateGameObject("FXMaster");
        master = &go.AddComponent<FXMaster>();
        master->pools = std::move(pools);
        world.Tick(kFrame);  // its first frame builds the pools
        return *master;
    }
    // Only following pools need the last argument. The path names a template below the assets
    // folder, and a bad one shows up only when the pools are built.
    static services::FXPool Pool(FXTypes type, const char* path, int size, bool follows = false) {
        services::FXPool pool;
        pool.fXType = type;
        pool.templateRef = engine::AssetRef<engine::Template>(path);
        pool.poolSize = size;
        pool.followsTarget = follows;
        return pool;
    }

    // Frame counts turn into seconds with this: 90 ticks are 1.5 s and 30 ticks are 0.5 s.
    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world;
    // Not owned: the component belongs to its object in the world.
    FXMaster* master = nullptr;
};

TEST_F(FXPoolTest, HandsOutCopiesRoundRobinAndNothingForTypesWithoutAPool) {
    Master({Pool(FXTypes::SmokePuff, "FX/SmokePuff", 3)});
    ASSERT_EQ(world.GetService<services::FXService>()->master.Get(), master);
    const auto& copies = master->pools[0].objects;
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& c : copies) {
        EXPECT_FALSE(c.gameObj->activeSelf()) << "copies wait switched off";
        EXPECT_TRUE(c.isPFX);
        EXPECT_EQ(c.trans->parent(), &master->transform());
    }
    // The position moves on before a copy is handed out, so a pool of 3 starts with copy 1, then
    // gives 2, wraps to 0 and comes back to 1.
    const int expected[] = {1, 2, 0, 1};
    for (int want : expected) {
        engine::GameObject* got = FXMaster::EmitFX(world, FXTypes::SmokePuff, engine::Vec2{4, 2});
        EXPECT_EQ(got, copies[static_cast<size_t>(want)].gameObj);
    }
    // Callers must expect null: a type without a pool, and None, emit nothing and raise no error.
    EXPECT_EQ(FXMaster::EmitFX(world, FXTypes::EnemyDeath, engine::Vec2{0, 0}), nullptr);
    EXPECT_EQ(FXMaster::EmitFX(world, FXTypes::None, engine::Vec2{0, 0}), nullptr);
}

TEST_F(FXPoolTest, EmissionPlacesRestartsAndKeepsRotationUnlessGiven) {
    // With a single copy each emission has to reuse it, which is what the restart check needs.
    Master({Pool(FXTypes::PlatformExplosion, "FX/PlatformExplosion", 1)});
    engine::GameObject* fx =
        FXMaster::EmitFX(world, FXTypes::PlatformExplosion, engine::Vec3{3, 50, -1}, nullptr, 30.0f);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_NEAR(fx->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(fx->transform().position().y, 50, 1e-5);
    EXPECT_NEAR(fx->transform().rotation(), 30, 1e-4);
    // Stays valid across the reuse below, because the copy is restarted and not replaced.
    auto* pfx = fx->GetComponent<engine::ParticleEmitter>();
    for (int i = 0; i < 90; ++i) world.Tick(kFrame);
    EXPECT_FALSE(pfx->isPlaying()) << "a one-shot explosion is over after 1.5 s";

    // Reused without a rotation: the same copy restarts where asked, still turned 30 degrees.
    EXPECT_EQ(FXMaster::EmitFX(world, FXTypes::PlatformExplosion, engine::Vec2{7, 51}), fx);
    // Checked without a tick in between: the emission itself restarts the emitter, even after it
    // had run out.
    EXPECT_TRUE(pfx->isEmitting());
    EXPECT_NEAR(fx->transform().position().x, 7, 1e-5);
    EXPECT_NEAR(fx->transform().rotation(), 30, 1e-4);
}

TEST_F(FXPoolTest, FollowingCopiesTrackTheirTargetUntilItIsGone) {
    // Both pools use the same template and get the same target; they differ only in followsTarget,
    // so any difference in movement comes from that flag.
    Master(
        {Pool(FXTypes::ShieldImpact, "FX/Impact", 2, true), Pool(FXTypes::PieImpact, "FX/Impact", 2, false)});
    auto& target = world.CreateGameObject("Character");
    target.transform().SetPosition({1, 51, 0});
    engine::GameObject* follower =
        FXMaster::EmitFX(world, FXTypes::ShieldImpact, engine::Vec2{1, 51}, &target.transform());
    engine::GameObject* still =
        FXMaster::EmitFX(world, FXTypes::PieImpact, engine::Vec2{1, 51}, &target.transform());
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(still, nullptr);

    target.transform().SetPosition({2, 52, 0});
    // The follower catches up during a tick, not at the moment the target moves.
    world.Tick(kFrame);
    EXPECT_NEAR(follower->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(follower->transform().position().y, 52, 1e-5);
    EXPECT_NEAR(still->transform().position().x, 1, 1e-5) << "this pool does not follow";

    world.Destroy(target);
    // Two frames give the removal time to take effect and the follower time to notice it.
    world.Tick(kFrame);
    world.Tick(kFrame);
    // The follower must let go of the target and report null, not keep pointing at a destroyed
    // transform.
    EXPECT_EQ(follower->GetComponent<services::FxTransformFollow>()->followTarget(), nullptr);
    EXPECT_NEAR(follower->transform().position().x, 2, 1e-5) << "stays where the target was last seen";
}

TEST_F(FXPoolTest, PlayCreatesAndDestroysNoEffectObjects) {
    Master({Pool(FXTypes::CoinPickup, "FX/CoinPickup", 4), Pool(FXTypes::Coin, "FX/Coin", 4)});
    // Taken after Master has ticked, so the pools' copies are already in both numbers.
    const size_t objects = world.objectCount();
    const long copies = master->copiesCreated();
    // Odd rounds emit Coin and even ones CoinPickup, 100 each. With 4 copies per pool each copy is
    // used 25 times, many of them while its last effect may still be running.
    for (int i = 0; i < 200; ++i) {
        FXMaster::EmitFX(world, i % 2 ? FXTypes::Coin : FXTypes::CoinPickup, engine::Vec2{float(i) * 0.1f, 51});
        world.Tick(kFrame);
    }
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(master->copiesCreated(), copies);
}

TEST_F(FXPoolTest, BrokenPoolDataLeavesThoseTypesWithoutAPool) {
    // Three pools: one whose template does not exist, a good one, and a second one for the same
    // type as the good one. A bad entry must not stop the pools after it from being built.
    Master({Pool(FXTypes::SmokePuff, "FX/NoSuchEffect", 3), Pool(FXTypes::EnemyDeath, "FX/EnemyDeath", 2),
            Pool(FXTypes::EnemyDeath, "FX/SmokePuff", 5)});
    EXPECT_EQ(FXMaster::EmitFX(world, FXTypes::SmokePuff, engine::Vec2{0, 0}), nullptr);
    engine::GameObject* death = FXMaster::EmitFX(world, FXTypes::EnemyDeath, engine::Vec2{0, 0});
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->name(), "EnemyDeath") << "a type listed twice keeps its first pool";
    // The repeated entry stays in the list, so indices into pools still match the data, but no
    // copies are made for it.
    EXPECT_EQ(master->pools[2].objects.size(), 0u);
}

TEST_F(FXPoolTest, TheGameScenePoolsServeEveryEffectTheContentAsksFor) {
    std::ifstream file(testsupport::AssetDir() / "Scenes" / "Game.json");
    ASSERT_TRUE(file);
    const auto scene = engine::Json::parse(file);
    // Stays null if no root matches, which the is_object check below turns into a clear failure.
    engine::Json fxRoot;
    for (const auto& root : scene["roots"])
        if (root.value("name", "") == "FXMaster") fxRoot = root;
    ASSERT_TRUE(fxRoot.is_object()) << "the game scene holds the effects pool";
    auto& assets = *world.GetService<engine::Assets>();
    std::vector<engine::AssetError> errors;
    // Only this one root is parsed and created, so the test needs nothing else from the game
    // scene.
    auto tmpl = assets.ParseTemplate(fxRoot.dump(), "Scenes/Game FXMaster", &errors);
    ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors[0].problem);
    ASSERT_NE(assets.Instantiate(*tmpl), nullptr);
    // As in Master, the first frame builds the pools, so emitting before it would find none.
    world.Tick(kFrame);
    // Kept by hand: an effect type newly used by the content has to be added here to be covered.
    const FXTypes used[] = {FXTypes::SmokePuff,
                            FXTypes::EnemyDeath,
                            FXTypes::CoinPickup,
                            FXTypes::PlatformExplosion,
                            FXTypes::Coin,
                            FXTypes::PrehistoricPlatformCrumble,
                            FXTypes::BeachPlatformCrumble,
                            FXTypes::ShieldImpact,
                            FXTypes::PortalImpact};
    for (FXTypes type : used) {
        engine::GameObject* fx = FXMaster::EmitFX(world, type, engine::Vec2{0, 51});
        // Stops at the first missing pool and prints the enum's number, since the type has no text
        // form here.
        ASSERT_NE(fx, nullptr) << static_cast<int>(type);
        // The emitter may sit on a child of the template's root, so the search goes down the
        // hierarchy.
        EXPECT_NE(fx->GetComponentInChildren<engine::ParticleEmitter>(), nullptr) << static_cast<int>(type);
    }
}

TEST_F(FXPoolTest, ACollectedCoinPopsOnGameTimeAndWaitsWhileTheRoundIsStopped) {
    Master({Pool(FXTypes::CoinPickup, "FX/CoinPickup", 2)});
    engine::GameObject* fx = FXMaster::EmitFX(world, FXTypes::CoinPickup, engine::Vec2{4, 2});
    ASSERT_NE(fx, nullptr);
    // The pop sits on an object inside the effect, and the sprite it fades is on that same object.
    auto* pop = fx->GetComponentInChildren<services::PopFade>();
    ASSERT_NE(pop, nullptr);
    auto* coin = pop->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(coin, nullptr);
    // Read before any tick, while the coin still has its own size; the reuse check at the end
    // compares against it.
    const float startScale = pop->transform().localScale().x;
    EXPECT_TRUE(coin->enabled());
    EXPECT_FLOAT_EQ(coin->color.a, 1);

    world.Tick(kFrame);
    world.Tick(kFrame);
    const float grown = pop->transform().localScale().x;
    const float faded = coin->color.a;
    EXPECT_GT(grown, startScale);
    EXPECT_LT(faded, 1);

    // The world goes on ticking with the switch off, so a pop driven by plain frame time would
    // keep growing here.
    world.SetRunSwitch(false);
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_FLOAT_EQ(pop->transform().localScale().x, grown) << "the pop waits with the round";
    EXPECT_FLOAT_EQ(coin->color.a, faded);

    world.SetRunSwitch(true);
    // Half a second of running time is enough for the pop to finish from where it stopped.
    for (int i = 0; i < 30; ++i) world.Tick(kFrame);
    EXPECT_FLOAT_EQ(pop->progress(), 1);
    EXPECT_FALSE(coin->enabled()) << "nothing is left of the coin once it has popped";

    // The copy's next use pops again from the coin's own size.
    ASSERT_EQ(FXMaster::EmitFX(world, FXTypes::CoinPickup, engine::Vec2{5, 2}),
              master->pools[0].objects[0].gameObj);
    // The first emission used copy 1 of the two, so the next one takes copy 0 and this one comes
    // back to the popped coin.
    ASSERT_EQ(FXMaster::EmitFX(world, FXTypes::CoinPickup, engine::Vec2{6, 2}), fx);
    // No tick since the emission: sprite, size and colour must be reset at once, or the old end
    // state would show for a frame. Starting from the grown size would also make the coin larger
    // with each reuse.
    EXPECT_TRUE(coin->enabled());
    EXPECT_FLOAT_EQ(pop->transform().localScale().x, startScale);
    EXPECT_FLOAT_EQ(coin->color.a, 1);
}

}  // namespace
