// Every shipped weapon template: it loads, a round on the home level starts
// with it in the character's hands, and it attacks; the perks the shop
// promises are the ones the templates carry.
#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "engine/assets/Assets.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageService.h"
#include "game/progression/GameTables.h"
#include "game/character/Character.h"
#include "game/character/PlayerProjectile.h"
#include "game/character/ProjectileWeapon.h"
#include "game/character/Weapon.h"
#include "game/progression/WeaponDataStats.h"
#include "game/session/GameLogic.h"
#include "game/level/Round.h"
#include "game/session/Session.h"
#include "game/session/KitManager.h"

namespace weapontest {
namespace {

using game::Character;
using game::ProjectileWeapon;
using game::WeaponPerk;

// The name serves as the equip name, the object name, the end of the skin path and the key into
// the stats table, so one spelling has to fit all four.
struct WeaponCase {
    const char* name;
    WeaponPerk perk;
};

// The test compares the length of this list, 15, with the game's stats table, so a weapon added to
// the table also needs a row here.
const WeaponCase kWeapons[] = {
    {"Melee_Stick", WeaponPerk::None},
    {"Projectile_RedRayGun", WeaponPerk::None},
    {"Melee_Septar", WeaponPerk::None},
    {"Melee_Trident", WeaponPerk::None},
    {"Projectile_OrangeGun", WeaponPerk::DoubleShot},
    {"Projectile_WaterGun", WeaponPerk::None},
    {"Melee_StarWand", WeaponPerk::DoubleSlash},
    {"Projectile_PinkRayGun", WeaponPerk::None},
    {"Projectile_DiscLauncher", WeaponPerk::None},  // the discs carry DestroyFloatingSpikes
    {"Melee_Axe", WeaponPerk::DestroysGroundSpikes},
    {"Projectile_PieLauncher", WeaponPerk::None},
    {"Melee_Pencil", WeaponPerk::None},
    {"Melee_Sword", WeaponPerk::None},
    {"Projectile_TumoSucker", WeaponPerk::None},
    {"Projectile_PortalGun", WeaponPerk::DoubleShot},
};

class WeaponTemplatesTest : public WeaponFixture {};

// Loads the scene once and then plays one short round per weapon in the same game, so each round
// also has to clean up well enough for the next to start.
TEST_F(WeaponTemplatesTest, ARoundStartsWithEachShippedWeaponEquippedAndItAttacks) {
    // A player past the tutorial: the round starts when the test says so.
    world().GetService<engine::StorageService>()->store().SetInt("highestIngameFTUEAchieved", 4);
    ASSERT_TRUE(world().GetService<engine::Assets>()->LoadScene("Game"));
    game::Session& session = *game::Session::Of(world());
    game::GameLogic* logic = session.gameLogic.Get();
    ASSERT_NE(logic, nullptr);
    ASSERT_EQ(world().GetService<game::GameTables>()->weapons.stats.size(), std::size(kWeapons)) << "the game read the shipped table";
    logic->BeginLoad();
    // Limited by 30 seconds of real time and not by a count of steps, so a slow load is not cut
    // off after a fixed number of frames.
    ASSERT_TRUE(StepUntilLoaded([&] { return !logic->isLoading(); }));
    ASSERT_TRUE(session.kitManager);

    for (const WeaponCase& k : kWeapons) {
        SCOPED_TRACE(k.name);
        Equip(k.name);
        logic->StartGame();
        // Held across the wait to show that the character made by StartGame is still the session's
        // character 30 steps later, and was neither destroyed nor replaced.
        const engine::Handle<Character> live = session.character();
        Wait(0.6f);
        ASSERT_TRUE(live);
        ASSERT_EQ(live.Get(), session.character());
        Character& c = *live;
        ASSERT_TRUE(c.equippedWeapon());
        ASSERT_TRUE(c.equippedShield());
        game::Weapon& weapon = *c.equippedWeapon();
        EXPECT_EQ(weapon.gameObject().name(), k.name);
        EXPECT_EQ(weapon.customSkin, std::string("Weapons/") + k.name);
        EXPECT_EQ(weapon.activePerk, k.perk);
        EXPECT_FALSE(weapon.equippableMods.empty());
        // A name missing from the table makes at() throw, which fails the test here.
        const auto& row = world().GetService<game::GameTables>()->weapons.statsById.at(k.name);
        EXPECT_EQ(weapon.equippableMods.front(), row.mod1) << "the shop sells the mods the weapon carries";

        // The cast yields null for a melee weapon. The class found this way must agree with the
        // type in the table, and it also selects which set of checks applies.
        auto* ranged = dynamic_cast<ProjectileWeapon*>(&weapon);
        EXPECT_EQ(ranged != nullptr, row.type == game::WeaponType::Ranged);
        if (ranged != nullptr) {
            EXPECT_EQ(ranged->projectilePool.size(), static_cast<size_t>(ProjectileWeapon::kPoolSize));
            EXPECT_GT(ranged->projectileSpeed, 0);
            EXPECT_GT(ranged->maxAge, 0);
        } else {
            EXPECT_GT(weapon.weaponAttackRadius, 0);
            EXPECT_FALSE(weapon.sfxEvent.empty());
            ASSERT_TRUE(weapon.fxOject);
            EXPECT_FALSE(weapon.fxOject->activeSelf()) << "the swing effect waits for a strike";
        }

        const float before = weapon.lastAttackTime;
        // No step runs between the attack and the checks below, so the time stamp and the
        // projectile or swing effect must change inside the call itself.
        c.TriggerAttack();
        EXPECT_GT(weapon.lastAttackTime, before);
        if (ranged != nullptr) {
            EXPECT_TRUE(ranged->projectilePool[0]->gameObject().activeSelf());
        } else {
            EXPECT_TRUE(weapon.fxOject->activeSelf());
        }
        // Gives the attack 15 steps to play on before the round ends. Two steps after EndGame the
        // session must have let go of its character.
        Wait(0.3f);
        logic->EndGame();
        Steps(2);
        EXPECT_EQ(session.character(), nullptr);
    }
}

// Two of the names contain slashes, one of them around a name from kWeapons, so a path that merely
// includes a weapon's name must not equip it.
TEST_F(WeaponTemplatesTest, AWeaponNameThatIsNoShippedWeaponLeavesTheCharacterUnarmedButShielded) {
    const char* const names[] = {"Melee_Nothing", "Projectiles/Projectile_RedRayGun", "../Character", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // This refers into the current game's round, so it is fetched anew for each name. Seeding
        // it with a mod makes the empty list below prove that the old entries were cleared.
        std::vector<game::WeaponMods>& mods = game::Round::Of(world())->loadout.equippedMods;
        mods = {game::WeaponMods::Damage2};  // a previous round's
        Equip(name);
        Character& c = Standing(1);
        EXPECT_FALSE(c.equippedWeapon());
        EXPECT_TRUE(mods.empty()) << "no weapon, no mods";
        EXPECT_TRUE(c.equippedShield());
        c.TriggerAttack();  // nothing to attack with: ignored
        c.TriggerBlock();
        EXPECT_TRUE(c.IsBlocking());
        // Replaces the whole game, which ends the life of c and mods. The last SetUp leaves a game
        // for the fixture's own TearDown to destroy.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace weapontest
