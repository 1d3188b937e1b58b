// The portal pickups of the home level on the real assets, in the real
// headless game: a level portal takes the character into the portal world,
// the portal world kit's own exit portal brings it back, and the pickups it
// had collected in the level come back with a fresh roll each.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/character/Character.h"
#include "game/level/Pickup.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PortalPickup : public ::testing::Test {
protected:
    void SetUp() override {
        m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), 11);
        ASSERT_TRUE(m_app->Init());
        ASSERT_TRUE(assets().LoadScene("Game"));
        Frames(1);
        engine::GameObject* root = assets().Instantiate(assets().LoadTemplate("KitManagers/Home"));
        ASSERT_NE(root, nullptr);
        manager = root->GetComponent<game::KitManager>();
        ASSERT_NE(manager, nullptr);
        Frames(1);
        manager->BuildLevel();
        Frames(45);
        engine::GameObject* figure =
            assets().Instantiate(*assets().LoadTemplate("Characters/Character"), manager->spawnPosition);
        character = figure->GetComponent<game::Character>();
        ASSERT_NE(character, nullptr);
        character->QueuePlatformBind(false);
        Frames(5);
    }
    void TearDown() override { m_app.reset(); }

    engine::World& world() { return m_app->world(); }
    engine::Assets& assets() { return *world().GetService<engine::Assets>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(kFrame);
    }
    // Collects `portal` and waits for the swap it starts.
    void Take(game::Pickup& portal) {
        const bool before = manager->inPortalWorld;
        portal.Collect();
        for (int i = 0; i < 60 && manager->inPortalWorld == before; ++i) Frames(1);
        ASSERT_NE(manager->inPortalWorld, before);
        Frames(2);
    }

    game::KitManager* manager = nullptr;
    game::Character* character = nullptr;

private:
    testsupport::TempDataDir m_dataDir{"portal"};
    std::unique_ptr<app::GameApp> m_app;
};

TEST_F(PortalPickup, InAndOutRestoresCollectedPickupsWithAFreshRoll) {
    // Two coins of the start kit the camera has shown (so they are awake),
    // out of the character's reach where it stands.
    game::LevelKit* start = manager->liveKits[0].Get();
    ASSERT_NE(start, nullptr);
    const float standing = character->transform().position().x;
    std::vector<game::Pickup*> coins;
    for (const auto& p : start->pickups) {
        game::Pickup* pickup = p.Get();
        if (pickup != nullptr && pickup->type == game::PickupType::Coin && pickup->enabled() &&
            pickup->transform().position().x > standing + 0.9f)
            coins.push_back(pickup);
    }
    ASSERT_GE(coins.size(), 2u);
    game::Pickup& kept = *coins[0];
    game::Pickup& unlucky = *coins[1];
    kept.Collect();
    unlucky.Collect();
    ASSERT_TRUE(kept.collected && unlucky.collected);
    // The next roll of this one fails whatever the draw.
    unlucky.spawnChance = 0;

    // A level portal, as the kits place it, next to the character.
    engine::GameObject* portalObject = assets().Instantiate(*assets().LoadTemplate("Kits/Pickups/Portal"),
                                                            character->transform().position());
    ASSERT_NE(portalObject, nullptr);
    game::Pickup* portal = portalObject->GetComponent<game::Pickup>();
    ASSERT_NE(portal, nullptr);
    engine::Handle<game::Pickup> portalHandle = portal;
    Take(*portal);
    EXPECT_FALSE(portalHandle) << "a used portal is gone for good";

    // The portal world kit carries its own way out.
    ASSERT_TRUE(manager->twKit);
    game::Pickup* exit = nullptr;
    for (const auto& p : manager->twKit->pickups)
        if (game::Pickup* pickup = p.Get(); pickup && pickup->type == game::PickupType::Portal) exit = pickup;
    ASSERT_NE(exit, nullptr) << manager->twKit->gameObject().name() << " has no exit portal";
    EXPECT_FLOAT_EQ(exit->spawnChance, 1.0f);
    Take(*exit);
    EXPECT_FALSE(manager->twKit);

    // Back in the level: both coins were rolled again as their kit woke.
    EXPECT_FALSE(kept.collected);
    EXPECT_TRUE(kept.collider->enabled());
    EXPECT_TRUE(kept.renderer->enabled());
    EXPECT_FALSE(unlucky.collider->enabled()) << "absent this time: its fresh roll failed";
    EXPECT_FALSE(unlucky.renderer->enabled());
}

}  // namespace
