// The space level on the real assets, in the real headless game: a chain of
// its own kits with its own sky and crumble, its three hazards against a
// character standing in their path (with and without a shield), a broken
// meteor back after a continue, its figures hurting and being knocked out,
// and its own tune of the gameplay loop.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/SimRunner.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioItem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/character/Shield.h"
#include "game/level/Enemy.h"
#include "game/level/Obstacle.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformMovement.h"
#include "game/level/PlatformVanisher.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "services/FXTypes.h"
#include "WorldGame.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {

// Plays the space level's templates in a headless world and checks kits, hazards, figures and
// music against fixed expectations. Places are given relative to one kit position, whose height is
// also the surface the character stands on, so a hazard with a negative offset starts below its
// feet. Hazard and figure tests first stand the character on the deck, which also switches the
// round on, and then place the thing under test in its way. Chain tests load the kit manager,
// build the level and let frames pass until all fifty slots are filled.
constexpr engine::Vec3 kKitAt{0, 50, 0};

class SpaceLevel : public worldtest::WorldGame {
protected:
    SpaceLevel() : WorldGame("space", 3) {}

    // Runs one frame after instantiating, so the manager has had a first update before a test
    // reads its lists or builds the level.
    game::KitManager& LoadKitManager() {
        engine::GameObject* root = assets().Instantiate(assets().LoadTemplate("KitManagers/Space"));
        EXPECT_NE(root, nullptr);
        auto* manager = root->GetComponent<game::KitManager>();
        EXPECT_NE(manager, nullptr);
        Frames(1);
        return *manager;
    }
    // The character standing on column 2 of the flat docking deck, past its
    // first moments (when nothing can knock it out at once).
    game::Character& StandingOnTheDeck() {
        // The deck goes in before the character, so there is a platform to bind to when the bind
        // is queued below.
        Place("Kits/Space/Start_Dock", kKitAt);
        game::Character* character = Place("Characters/Character", kKitAt + engine::Vec3(2, 0.5f, 0))
                                         .GetComponent<game::Character>();
        EXPECT_NE(character, nullptr);
        character->QueuePlatformBind(false);
        world().SetRunSwitch(true);  // a round is on: movers and enemies run
        Seconds(0.5f);
        EXPECT_NEAR(character->transform().position().y, kKitAt.y, 0.02f);
        // The hazard and figure tests count hearts from here, so a character that was already hurt
        // has to show up at this point.
        EXPECT_EQ(character->currentHealth(), character->maxHealth());
        return *character;
    }
    // Returns void because the ASSERT macros need it. A failed one leaves just this helper, and
    // the calling test carries on.
    void RaiseShield(game::Character& c) {
        game::Shield* shield = c.equippedShield();
        ASSERT_NE(shield, nullptr);
        c.TriggerBlock();
        // Long enough that the block does not run out during the two loops a hazard test may
        // watch.
        shield->blockDuration = 1000;
        ASSERT_TRUE(c.IsBlocking());
    }
};

// Kits/Space/Start_Dock gives Start_Dock. A path without a slash comes back whole, since npos + 1
// wraps round to 0.
std::string Leaf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST_F(SpaceLevel, LaysFiftyOfItsOwnKitsUnderItsOwnSkiesWithItsCrumble) {
    game::KitManager& manager = LoadKitManager();
    struct Stretch {
        const char* name;
        const game::KitManager::KitList* list;
        size_t atLeast;
    };
    const Stretch stretches[] = {{"start", &manager.startKits, 2},
                                 {"easy", &manager.levelKitsEasy, 6},
                                 {"medium", &manager.levelKitsMedium, 6},
                                 {"hard", &manager.levelKitsHard, 10},
                                 {"portal world", &manager.timeWarpKits, 2}};
    // Names of all listed kits from the five stretches together; the live chain is checked against
    // this set, so it shows that a kit belongs to the level but not that it lies in the right
    // stretch.
    std::set<std::string> own;
    for (const Stretch& s : stretches) {
        EXPECT_GE(s.list->size(), s.atLeast) << s.name;
        for (const auto& ref : *s.list) {
            EXPECT_EQ(ref.path().rfind("Kits/Space/", 0), 0u) << s.name << ": " << ref.path();
            own.insert(Leaf(ref.path()));
        }
    }
    EXPECT_EQ(manager.normalBG.path(), "Backgrounds/Background_Space");
    EXPECT_EQ(manager.timeWarpBG.path(), "Backgrounds/Background_Space_Portal");

    manager.BuildLevel();
    Frames(45);
    ASSERT_EQ(manager.liveKits.size(), 50u);
    int crumbles = 0;
    for (const auto& slot : manager.liveKits) {
        ASSERT_TRUE(slot);
        const std::string& name = slot->gameObject().name();
        EXPECT_TRUE(own.count(name)) << name << " is not one of the space kits";
        // Goes through the platforms each live kit has registered, and wants a picture from the
        // space folder on every one, crumbling or not.
        for (const auto& platform : slot->platforms) {
            const auto* sprite = platform->gameObject().GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->sprite.path.str().rfind("Art/Platforms/Space/", 0), 0u)
                << name << "/" << platform->gameObject().name() << " shows " << sprite->sprite.path.str();
            const auto* v = platform->gameObject().GetComponent<game::PlatformVanisher>();
            if (v && v->vanishType == game::VanishType::Crumbles) {
                ++crumbles;
                EXPECT_EQ(v->vanishingFX, services::FXTypes::SpacePlatformCrumble) << name;
            }
        }
    }
    EXPECT_GT(crumbles, 0);
    // Stored numbers of the effects stay where they were.
    EXPECT_EQ(static_cast<int>(services::FXTypes::SpacePlatformCrumble), 18);
    EXPECT_EQ(static_cast<int>(services::FXTypes::SpaceMeteorBurst), 19);
}

struct HazardCase {
    // Becomes part of the gtest name, so it may hold only letters and digits.
    const char* name;
    const char* path;
    bool shieldUp;
    int heartsAfterTouch;  // of 3; 0 = knocked out
    bool breaks;
    int heartsAfterAWhile;  // still standing in its way; 0 = knocked out
};

class SpaceHazard : public SpaceLevel, public ::testing::WithParamInterface<HazardCase> {};

// Each hazard rises from under the shelves through the character's body once
// a loop; the character stands still in its way.
TEST_P(SpaceHazard, RisingThroughTheCharacterHurtsAsItsKindSays) {
    // The hearts are read twice: at the first sign of contact, and again one loop later. That
    // tells a hazard that is spent after one touch from one that hits again on its next pass.
    const HazardCase& k = GetParam();
    game::Character& c = StandingOnTheDeck();
    if (k.shieldUp) RaiseShield(c);
    // Starts at 50 - 0.45 = 49.55 in the character's own column, just under the surface.
    engine::GameObject& hazard = Place(k.path, kKitAt + engine::Vec3(2, -0.45f, 0));
    auto* obstacle = hazard.GetComponent<game::Obstacle>();
    auto* mover = hazard.GetComponent<game::PlatformMovement>();
    ASSERT_NE(obstacle, nullptr);
    ASSERT_NE(mover, nullptr);
    ASSERT_GT(mover->movementSpeed, 0);
    // Its picture coming into view sets it going; nothing is drawn here.
    Frames(1);
    mover->SetEnabled(true);

    // One loop takes 1 / movementSpeed seconds, so a speed of 0.5 would mean 2 seconds. The extra
    // half second keeps a touch late in the loop from being missed.
    const double giveUp = world().time().timeAsDouble() + 1.0 / mover->movementSpeed + 0.5;
    const int before = c.currentHealth();
    bool touched = false;
    while (world().time().timeAsDouble() < giveUp && !touched) {
        Frames(1);
        // Lost hearts alone are not enough as a sign: a meteor that bursts on a shield takes none
        // and shows its touch only by being switched off. Stepping a single frame at a time stops
        // the loop before a second hit can blur the count.
        touched = c.currentHealth() != before || !obstacle->collider->enabled() || !hazard.activeSelf();
    }
    ASSERT_TRUE(touched) << "it never reached the character";
    EXPECT_EQ(c.currentHealth(), k.heartsAfterTouch);
    EXPECT_EQ(c.IsDead(), k.heartsAfterTouch == 0);
    EXPECT_EQ(!obstacle->collider->enabled() || !hazard.activeSelf(), k.breaks);
    // A second full loop brings a hazard that is still whole back through the character. The mine
    // goes from 1 heart to a knockout here, while the burst meteor leaves the count where it was.
    Seconds(1.0f / mover->movementSpeed);
    if (k.heartsAfterAWhile == 0)
        EXPECT_TRUE(c.IsDead());
    else
        EXPECT_EQ(c.currentHealth(), k.heartsAfterAWhile);
}

// Read against three full hearts: meteor and mine each take two, and the laser gate takes all
// three. The shield saves every heart from the meteor, which breaks all the same, and none from
// the mine.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceHazard,
    ::testing::Values(HazardCase{"MeteorBurstsOnTheCharacter", "Kits/Space/Hazards/Meteor", false, 1, true, 1},
                      HazardCase{"MeteorBurstsOnAShield", "Kits/Space/Hazards/Meteor", true, 3, true, 3},
                      HazardCase{"MineKeepsJabbing", "Kits/Space/Hazards/SpaceMine", false, 1, false, 0},
                      HazardCase{"MineIgnoresAShield", "Kits/Space/Hazards/SpaceMine", true, 1, false, 0},
                      HazardCase{"LaserGateKnocksOut", "Kits/Space/Hazards/LaserGate", false, 0, false, 0}),
    [](const ::testing::TestParamInfo<HazardCase>& info) { return std::string(info.param.name); });

// Breaks the meteors directly instead of by touch, so no character is needed, and then expects the
// same objects to be whole again after the reset.
TEST_F(SpaceLevel, AContinueBringsBackEveryBrokenMeteor) {
    game::KitManager& manager = LoadKitManager();
    manager.BuildLevel();
    Frames(45);
    std::vector<game::Obstacle*> meteors;
    for (const auto& slot : manager.liveKits)
        for (game::Obstacle* o : slot->gameObject().GetComponentsInChildren<game::Obstacle>(true))
            if (o->destroyOnTouch) meteors.push_back(o);
    ASSERT_FALSE(meteors.empty());
    for (game::Obstacle* o : meteors) o->SetObstacleActive(false, true);
    Frames(2);

    manager.ResetAllKits();
    Frames(1);
    for (game::Obstacle* o : meteors) {
        EXPECT_TRUE(o->collider->enabled()) << o->gameObject().name();
        // Collider and picture are checked apart, since a meteor with just one of them back would
        // either hurt unseen or be seen without hurting.
        EXPECT_TRUE(o->spriteRenderer->enabled()) << o->gameObject().name();
    }
}

struct FigureCase {
    const char* path;
    game::EnemyType kind;
    int hits;
};

// Takes the figures one after another against the same character, so each pass has to end with
// full hearts and the figure gone before the next begins.
TEST_F(SpaceLevel, EachFigureHurtsOnTouchAndFallsToItsNumberOfHits) {
    const FigureCase figures[] = {{"Enemies/SpaceDrone", game::EnemyType::Flying, 1},
                                  {"Enemies/SpaceHopper", game::EnemyType::Hopping, 2},
                                  {"Enemies/SpaceBouncer", game::EnemyType::Jumping, 1}};
    game::Character& c = StandingOnTheDeck();
    for (const FigureCase& f : figures) {
        SCOPED_TRACE(f.path);
        // Right where the character stands: the touch comes at the next step.
        const int before = c.currentHealth();
        auto* enemy = Place(f.path, c.transform().position() + engine::Vec3(0, 0.3f, 0)).GetComponent<game::Enemy>();
        ASSERT_NE(enemy, nullptr);
        Frames(3);
        EXPECT_EQ(enemy->enemyType, f.kind);
        EXPECT_NE(enemy->skin.Get(), nullptr) << "it has a figure to flash";
        // Exactly one touch may count in the three frames, although the figure stays on top of the
        // character throughout.
        EXPECT_EQ(c.currentHealth(), before - enemy->damageOnTouch);
        // Five units away from the character, so that the figure does not touch it again while
        // time passes and the hearts are filled up.
        enemy->transform().SetPosition(kKitAt + engine::Vec3(7, 0, 0));
        Seconds(2);
        // Adds a full set whatever is left and relies on AddHealth stopping at the maximum: 2
        // hearts plus 3 must still read 3.
        c.AddHealth(c.maxHealth());
        ASSERT_EQ(c.currentHealth(), c.maxHealth());

        // Looks before each hit, so a figure that falls too early is caught: the hopper must be up
        // before its first and second hit and down after them.
        for (int i = 0; i < f.hits; ++i) {
            EXPECT_FALSE(enemy->isDead) << "after " << i << " hits";
            enemy->TakeDamage(1);
        }
        EXPECT_TRUE(enemy->isDead);
        enemy->Reset();
        EXPECT_FALSE(enemy->isDead) << "a continue brings it back";
        EXPECT_EQ(enemy->currentHealth, f.hits);
        // The next figure is placed on the same character, and a revived one left in the world
        // could add its own touch to the count.
        world().Destroy(enemy->gameObject());
        Frames(1);
    }
}

// Needs no kits or character from the fixture, so it builds its own game and lets the runner load
// level index 2, the space level.
TEST(SpaceMusic, LoadingTheSpaceLevelKeysTheGameplayLoopToItsTune) {
    testsupport::TempDataDir data("space-music");
    auto game = testsupport::MakeHeadlessGame(data.path(), 3);
    ASSERT_TRUE(game->Init());
    app::SimOptions options;
    options.level = 2;
    app::SimRunner runner(*game, options);
    std::string why;
    ASSERT_EQ(runner.Prepare(why), app::SimRunner::Setup::Ok) << why;
    auto* audio = game->world().GetService<engine::audio::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->VariantKey(), "Space");
    engine::audio::AudioItem* item = audio->GetAudioItem("MUS_Gameplay_Lp");
    ASSERT_NE(item, nullptr);
    const int space = item->VariantForKey("Space");
    // Strictly above 0, because index 0 would be the home tune and a negative index means there is
    // no variant for the key.
    ASSERT_GT(space, 0) << "a variant of its own, not the home tune's";
    audio->Play("MUS_Gameplay_Lp");
    EXPECT_EQ(item->LastChosenVariant(), space);
    runner.Finish();
}

}  // namespace
