// The level's own enemies (their shipped templates, whose bodies are
// triggers) are hurt by a strike and by a shot like any enemy.
#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "engine/assets/Assets.h"
#include "game/character/Character.h"
#include "game/character/PlayerProjectile.h"
#include "game/character/ProjectileWeapon.h"
#include "game/level/Enemy.h"

namespace weapontest {
namespace {

using game::Character;
using game::Enemy;

class RealEnemiesTest : public WeaponFixture {
protected:
    // The Enemy component may sit below the template's root, so the children are searched as well.
    // The enemy is placed at play height, level with the character.
    Enemy& Spawn(const char* path, float x) {
        auto* assets = world().GetService<engine::Assets>();
        auto templ = assets->LoadTemplate(path);
        EXPECT_NE(templ, nullptr) << path;
        engine::GameObject* go = assets->Instantiate(*templ, engine::Vec3{x, kPlayHeight, 0});
        Enemy* enemy = go->GetComponentInChildren<Enemy>(true);
        EXPECT_NE(enemy, nullptr) << path;
        return *enemy;
    }
};

TEST_F(RealEnemiesTest, AStrikeAndAShotEachTakeAHeartFromTheLevelsEnemies) {
    const char* const enemies[] = {"Enemies/Snake", "Enemies/AxeThrower", "Enemies/Skunk_Hopper"};
    struct Case {
        const char* weapon;
        float enemyX;
    };
    // The stick needs its enemy close by, while the ray gun's stands further off so that the shot
    // has to fly to it.
    const Case weapons[] = {{"Melee_Stick", 1}, {"Projectile_RedRayGun", 3}};
    for (const char* path : enemies) {
        for (const Case& k : weapons) {
            SCOPED_TRACE(std::string(path) + " / " + k.weapon);
            Equip(k.weapon);
            Character& c = Standing(5);
            c.isGod = true;  // the enemy's own attack does not matter here
            Enemy& enemy = Spawn(path, k.enemyX);
            Steps(2);
            const int full = enemy.currentHealth;
            // With more than one heart the enemy survives the hit, so the loss can be read as a
            // plain subtraction.
            ASSERT_GT(full, 1);
            c.TriggerAttack();
            Wait(0.5f);
            // Exactly one heart, even after half a second: a single attack must not count again
            // while it overlaps the enemy.
            EXPECT_EQ(enemy.currentHealth, full - 1);
            // The cast gives null for the stick, which skips the check. In a fresh world the one
            // shot fired is in slot 0.
            if (auto* ranged = dynamic_cast<game::ProjectileWeapon*>(c.equippedWeapon())) {
                EXPECT_FALSE(ranged->projectilePool[0]->gameObject().activeSelf())
                    << "the shot ended on the enemy";
            }
            // Each of the six pairs of enemy and weapon starts in a new world, with a full pool
            // and an unhurt enemy.
            TearDown();
            SetUp();
        }
    }
}

}  // namespace
}  // namespace weapontest
