// Pickups: chests' presence chance under mods and super powers (also on the
// level's real chests), and collection happening once.
#include "game/level/Pickup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/ComponentRegistration.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/Round.h"
#include "game/progression/Loadout.h"
#include "game/session/GameServices.h"
#include "support/TestSupport.h"

namespace {

using game::Pickup;
using game::PickupReward;
using game::PickupType;
using game::PowerupType;
using game::RewardItem;
using game::WeaponMods;

// One row of the chance table. Every row starts from a chance of 0.5, so expected is 0.5 plus the
// bonuses that apply.
struct ChanceCase {
    PickupType type;
    // Reward of the chest's first entry. It decides whether the potion or the key mods count for
    // this chest.
    RewardItem first;
    std::vector<WeaponMods> mods;
    float expected;
};

TEST(PickupChance, ChestPresenceChanceTakesTheStrongestModOfEachGroup) {
    // Within a group only the largest bonus counts, so ChestSpawn 15 with 10 gives 0.65, not 0.75.
    // Different groups add up: potion 10 and chest 10 give 0.70. Potion and key mods do nothing
    // for a coin chest, and a loose coin ignores the chest mods.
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
        game::Loadout loadout;
        loadout.equippedMods = c.mods;
        // A single entry with just its kind set is enough: the chance is computed from the
        // arguments alone, without a world or a live pickup.
        std::vector<PickupReward> items(1);
        items[0].rewardItem = c.first;
        EXPECT_NEAR(Pickup::BoostedSpawnChance(c.type, items, 0.5f, loadout), c.expected, 1e-5)
            << "first item " << static_cast<int>(c.first) << ", " << c.mods.size() << " mods";
    }
}

TEST(PickupCollect, ACollectedPickupTurnsItsColliderOffAndCannotBeCollectedAgain) {
    engine::World world;
    world.AddService<engine::PhysicsWorld>();
    auto& go = world.CreateGameObject("Coin");
    auto& collider = go.AddComponent<engine::CircleCollider2D>();
    auto& pickup = go.AddComponent<Pickup>();
    // No tick runs after Collect, so the collider has to go off in the call itself and not once
    // this delay is over.
    pickup.hideDelay = 0.3f;
    world.Tick(1 / 60.0f);
    pickup.Collect();
    EXPECT_TRUE(pickup.collected);
    EXPECT_FALSE(collider.enabled());
    // Turned back on by hand as a probe: if the second Collect did its work again, the collider
    // would be off afterwards.
    collider.SetEnabled(true);
    pickup.Collect();  // a second call changes nothing
    EXPECT_TRUE(collider.enabled());
    pickup.Reset(false);
    EXPECT_FALSE(pickup.collected);
}

// The level's chest templates rolled at creation with a forced outcome (a
// chance of 0 always fails, 1 always passes) or boosted by mods: a failed
// chest stays only with the super power that keeps its kind, and only a coin
// chest that passed its roll has its gold doubled.
TEST(PickupChance, RealChestsUnderModsAndSuperPowers) {
    struct Case {
        const char* chest;
        float chance;  // set before the chest wakes
        std::vector<WeaponMods> mods;
        std::vector<PowerupType> powers;
        std::optional<bool> present;  // none: left to the roll
        float chanceAfter;
        int countAfter;  // entry 0's count when present
    };
    // The coin chest holds 15. Kept by its super power after a failed roll it stays at 15, while a
    // passed roll with MoreGoldInChests gives 30. Gems stay at 2 under the same power. For mods,
    // the key chest goes from 0.4 to 0.4 + 0.10 + 0.15 = 0.65, and the potion chest takes only the
    // larger bonus: 0.5 + 0.15 = 0.65.
    const Case cases[] = {
        {"Chest_Coins", 0, {}, {}, false, 0, 0},
        {"Chest_Coins", 0, {}, {PowerupType::ChestsMoreFrequent, PowerupType::MoreGoldInChests}, true, 0, 15},
        {"Chest_Potion", 0, {}, {PowerupType::MoreHealthPotions}, true, 0, 1},
        {"Chest_Coins", 0, {}, {PowerupType::MoreHealthPotions}, false, 0, 0},
        {"Chest_Coins", 1, {}, {PowerupType::MoreGoldInChests}, true, 1, 30},
        {"Chest_Gems", 1, {}, {PowerupType::MoreGoldInChests}, true, 1, 2},
        {"Chest_Keys", 0.4f, {WeaponMods::KeySpawn10, WeaponMods::ChestSpawn15}, {}, std::nullopt, 0.65f, 1},
        {"Chest_Potion",
         0.5f,
         {WeaponMods::PotionSpawn15, WeaponMods::PotionSpawn10},
         {},
         std::nullopt,
         0.65f,
         1},
    };
    app::RegisterAllComponents();
    for (const Case& c : cases) {
        // Every case gets its own world, so neither a loadout nor a chest from the case before can
        // affect the roll.
        engine::World world;
        auto& assets = world.AddService<engine::Assets>(world, testsupport::AssetDir());
        world.AddService<engine::PhysicsWorld>();
        world.AddService<engine::AnimatorSystem>(testsupport::AssetDir());
        game::AddGameServices(world, nullptr);
        // The loadout has to be in place before the chest wakes, because the roll made then
        // already takes the mods and powers into account.
        game::Round::Of(world)->loadout.equippedMods = c.mods;
        game::Round::Of(world)->loadout.equippedPowerups = c.powers;
        engine::GameObject& holder = world.CreateGameObject("Kit");
        // Under an inactive parent the new chest does not wake yet. That leaves room to set its
        // chance first; woken at once, it would roll with the template's own value.
        holder.SetActive(false);
        auto tpl = assets.LoadTemplate(std::string("Kits/Pickups/") + c.chest);
        ASSERT_NE(tpl, nullptr) << c.chest;
        engine::GameObject* chest = assets.Instantiate(*tpl, &holder.transform());
        Pickup* pickup = chest->GetComponent<Pickup>();
        ASSERT_NE(pickup, nullptr);
        pickup->spawnChance = c.chance;
        // A failed roll destroys the chest, which would leave the plain pointer dangling. The
        // handle turns false instead, so from here on only the handle is used.
        engine::Handle<Pickup> alive = pickup;
        holder.SetActive(true);  // wakes: the creation roll
        // Destruction is deferred, and no tick runs here to carry it out. Without this flush a
        // failed chest would still count as present.
        world.FlushDestroyed();
        if (c.present) {
            EXPECT_EQ(static_cast<bool>(alive), *c.present) << c.chest << " at " << c.chance;
        }
        // An absent chest has nothing left to inspect, so the last two numbers of the rows
        // expecting none are just fillers.
        if (!alive) continue;
        EXPECT_NEAR(alive->spawnChance, c.chanceAfter, 1e-5) << c.chest;
        EXPECT_EQ(alive->chestItems.at(0).count, c.countAfter) << c.chest;
    }
}

}  // namespace
