// What the worlds' own figures and breakable hazards promise, in one table:
// a figure's touch hurts unless a shield is up, it falls to its number of
// hits, and a continue brings back every beaten figure and every broken
// hazard of a level.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "WorldGame.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {


// Runs the headless game in two ways: single figures set on a standing character, and whole built
// levels that are beaten and then reset. Every test works in the one world behind m_app, so
// nothing placed in it outlives that game. Being beaten and being brought back are each confirmed
// after a further frame. Pointers gathered before a reset are read again after it, so a continue
// has to revive the same objects, not replace them.
class Worlds : public worldtest::WorldGame {
protected:
    Worlds() : WorldGame("worlds", 13) {}

    // The character on column 2 of a flat start kit at height 50, in the
    // round's scene, past its first moments of grace.
    game::Character& StandingCharacter() {
        EXPECT_TRUE(assets().LoadScene("Game"));
        Frames(1);
        Place("Kits/Lair/Start_Gate", {0, 50, 0});
        auto* character = Place("Characters/Character", {2, 50.5f, 0}).GetComponent<game::Character>();
        EXPECT_NE(character, nullptr);
        character->QueuePlatformBind(false);
        world().SetRunSwitch(true);
        Frames(10);
        EXPECT_NEAR(character->transform().position().y, 50, 0.02f);
        return *character;
    }
};

// hits serves twice: as the full health the figure must be authored with, and as the number of
// one-point blows that fell it.
struct FigureCase {
    const char* path;
    game::EnemyType kind;
    int hits;
};

// Googletest finds this through the argument's namespace, so it must stay beside FigureCase;
// without it a failing case is printed as raw bytes.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.path; }

class WorldFigure : public Worlds, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(WorldFigure, ItsTouchHurtsUnlessAShieldIsUpAndItFallsToItsHitsUntilAContinue) {
    const FigureCase& f = GetParam();
    for (const bool shield : {false, true}) {
        SCOPED_TRACE(shield ? "shield up" : "no shield");
        // The old game goes before SetUp makes the next, as both use the same data folder; the
        // assignment in SetUp alone would build the new one while the old still lived.
        m_app.reset();
        SetUp();
        game::Character& c = StandingCharacter();
        const int hearts = c.currentHealth();
        if (shield) {
            game::Shield* held = c.equippedShield();
            ASSERT_NE(held, nullptr);
            c.TriggerBlock();
            // Far longer than the three frames that follow, so the block is still up when the
            // touch comes.
            held->blockDuration = 1000;
            ASSERT_TRUE(c.IsBlocking());
        }
        // Right where the character stands: the touch comes at the next step.
        auto* enemy = Place(f.path, c.transform().position() + engine::Vec3(0, 0.3f, 0)).GetComponent<game::Enemy>();
        ASSERT_NE(enemy, nullptr);
        Frames(3);
        EXPECT_EQ(enemy->enemyType, f.kind);
        EXPECT_EQ(enemy->health, f.hits);
        // With no damage to deal, the next check would pass with the shield up or down.
        ASSERT_GT(enemy->damageOnTouch, 0);
        // Three frames near the figure may cost damageOnTouch just once.
        EXPECT_EQ(c.currentHealth(), shield ? hearts : hearts - enemy->damageOnTouch);
        if (shield) continue;

        // With three hits the figure must be alive after 0, 1 and 2 blows and dead after the
        // third; the blows come with no frame between them.
        for (int i = 0; i < f.hits; ++i) {
            EXPECT_FALSE(enemy->isDead) << "after " << i << " hits";
            enemy->TakeDamage(1);
        }
        Frames(1);
        EXPECT_TRUE(enemy->isDead);
        enemy->Reset();
        Frames(1);
        EXPECT_FALSE(enemy->isDead) << "a continue brings it back";
        EXPECT_EQ(enemy->currentHealth, f.hits);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, WorldFigure,
                         ::testing::Values(FigureCase{"Enemies/BeachCrab", game::EnemyType::Standing, 2},
                                           FigureCase{"Enemies/BeachGull", game::EnemyType::Flying, 1},
                                           FigureCase{"Enemies/SpaceDrone", game::EnemyType::Flying, 1},
                                           FigureCase{"Enemies/SpaceHopper", game::EnemyType::Hopping, 2},
                                           FigureCase{"Enemies/SpaceBouncer", game::EnemyType::Jumping, 1},
                                           FigureCase{"Enemies/LairBat", game::EnemyType::Flying, 1},
                                           FigureCase{"Enemies/LairImp", game::EnemyType::Hopping, 3}),
                         [](const auto& info) {
                             // Test names may not hold a slash, so Enemies/BeachCrab becomes
                             // BeachCrab. A path without a slash would be kept whole, since npos +
                             // 1 is 0.
                             const std::string path = info.param.path;
                             return path.substr(path.rfind('/') + 1);
                         });

class LevelContinue : public Worlds, public ::testing::WithParamInterface<const char*> {};

// Every figure beaten and every hazard that breaks on a touch broken, all
// over a built level; the continue's reset brings all of them back.
TEST_P(LevelContinue, BringsBackEveryBeatenFigureAndEveryBrokenHazard) {
    engine::GameObject* root = assets().Instantiate(assets().LoadTemplate(std::string("KitManagers/") + GetParam()));
    ASSERT_NE(root, nullptr);
    auto* manager = root->GetComponent<game::KitManager>();
    ASSERT_NE(manager, nullptr);
    Frames(1);
    manager->BuildLevel();
    Frames(45);

    std::vector<game::Enemy*> figures;
    std::vector<game::Obstacle*> breakables;
    for (const auto& slot : manager->liveKits) {
        ASSERT_TRUE(slot);
        for (const auto& e : slot->enemies) figures.push_back(e.Get());
        for (game::Obstacle* o : slot->gameObject().GetComponentsInChildren<game::Obstacle>(true))
            if (o->destroyOnTouch) breakables.push_back(o);
    }
    // An empty list would let the loops below pass without checking a figure. The hazards have no
    // such check, so a level may have none that break.
    ASSERT_FALSE(figures.empty());
    for (game::Enemy* e : figures) e->TakeDamage(e->health);
    for (game::Obstacle* o : breakables) o->SetObstacleActive(false, true);
    Frames(2);
    // Without this, a figure that was never beaten would pass as brought back.
    for (game::Enemy* e : figures) ASSERT_TRUE(e->isDead) << e->gameObject().name();

    manager->ResetAllKits();
    Frames(1);
    for (game::Enemy* e : figures) {
        EXPECT_FALSE(e->isDead) << e->gameObject().name();
        EXPECT_EQ(e->currentHealth, e->health) << e->gameObject().name();
    }
    // Both parts must return: a collider alone would be touched unseen, and a sprite alone would
    // be seen but not touched.
    for (game::Obstacle* o : breakables) {
        EXPECT_TRUE(o->collider->enabled()) << o->gameObject().name();
        EXPECT_TRUE(o->spriteRenderer->enabled()) << o->gameObject().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LevelContinue, ::testing::Values("Home", "Beach", "Space", "Lair"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
