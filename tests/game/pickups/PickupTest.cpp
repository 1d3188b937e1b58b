// Pickups: chests' presence chance under mods, and collection happening once.
#include "game/level/Pickup.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/session/Global.h"
#include "support/TestSupport.h"

namespace {

using game::Global;
using game::Pickup;
using game::PickupReward;
using game::PickupType;
using game::RewardItem;
using game::WeaponMods;

struct ChanceCase {
    PickupType type;
    RewardItem first;
    std::vector<WeaponMods> mods;
    float expected;
};

TEST(PickupChance, ChestPresenceChanceTakesTheStrongestModOfEachGroup) {
    const ChanceCase cases[] = {
        {PickupType::Chest, RewardItem::Coins, {WeaponMods::ChestSpawn15}, 0.65f},
        {PickupType::Chest, RewardItem::Coins, {WeaponMods::ChestSpawn15, WeaponMods::ChestSpawn10}, 0.65f},
        {PickupType::Chest, RewardItem::Coins, {WeaponMods::ChestSpawn10}, 0.60f},
        {PickupType::Chest, RewardItem::Potion, {WeaponMods::PotionSpawn10, WeaponMods::ChestSpawn10}, 0.70f},
        {PickupType::Chest, RewardItem::Coins, {WeaponMods::PotionSpawn15, WeaponMods::KeySpawn10}, 0.50f},
        {PickupType::Chest, RewardItem::Keys, {WeaponMods::KeySpawn5}, 0.55f},
        {PickupType::Chest, RewardItem::Keys, {WeaponMods::KeySpawn5, WeaponMods::KeySpawn10}, 0.60f},
        {PickupType::Coin, RewardItem::Coins, {WeaponMods::ChestSpawn15}, 0.50f},
    };
    for (const auto& c : cases) {
        Global::equippedMods = c.mods;
        std::vector<PickupReward> items(1);
        items[0].rewardItem = c.first;
        EXPECT_NEAR(Pickup::BoostedSpawnChance(c.type, items, 0.5f), c.expected, 1e-5)
            << "first item " << static_cast<int>(c.first) << ", " << c.mods.size() << " mods";
    }
    Global::equippedMods.clear();
}

TEST(PickupCollect, ACollectedPickupTurnsItsColliderOffAndCannotBeCollectedAgain) {
    engine::World world;
    world.AddService<engine::PhysicsWorld>();
    auto& go = world.CreateGameObject("Coin");
    auto& collider = go.AddComponent<engine::CircleCollider2D>();
    auto& pickup = go.AddComponent<Pickup>();
    pickup.hideDelay = 0.3f;
    world.Tick(1 / 60.0f);
    pickup.Collect();
    EXPECT_TRUE(pickup.collected);
    EXPECT_FALSE(collider.enabled());
    collider.SetEnabled(true);
    pickup.Collect();  // a second call changes nothing
    EXPECT_TRUE(collider.enabled());
    pickup.Reset(false);
    EXPECT_FALSE(pickup.collected);
}

}  // namespace
