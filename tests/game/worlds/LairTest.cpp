// The lair on the real assets, in the real headless game: its kit manager
// draws only lair kits built from lair ledges, its chain follows its shorter
// easy stretch, its crumbling ledges break into the lair's own effect, and
// its hazards hurt, kill or break and its enemies take hits and come back
// after a continue the way their kinds promise; its round plays its own tune.
#include <gtest/gtest.h>

#include <memory>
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
#include "game/level/PlatformVanisher.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "WorldGame.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {


// Runs the lair's shipped templates in a headless world, stepped frame by frame, and compares what
// they do with the numbers and paths written here. The tests build on two helpers of the fixture:
// one brings up the lair's kit manager, the other puts a character on a flat kit so that hazards
// can be placed right under it. Tests of the whole chain call BuildLevel and run 45 frames before
// they read liveKits, because the chain is not complete straight after the call. Lists and chain
// are checked apart, so a wrong template and a wrong stretch fail in different tests.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class Lair : public worldtest::WorldGame {
protected:
    Lair() : WorldGame("lair", 5) {}

    // Instantiates the manager's template and gives it one frame before handing it out. The checks
    // are EXPECT because gtest's ASSERT macros work only in functions that return void.
    game::KitManager& LoadKitManager() {
        engine::GameObject* root = assets().Instantiate(assets().LoadTemplate("KitManagers/Lair"));
        EXPECT_NE(root, nullptr);
        auto* manager = root->GetComponent<game::KitManager>();
        EXPECT_NE(manager, nullptr);
        Frames(1);
        return *manager;
    }
    // The character standing on column 2 of a flat lair kit at height 50, in view.
    game::Character& StandingCharacter() {
        // The round's scene: its camera brings movers into view, which wakes them.
        EXPECT_TRUE(assets().LoadScene("Game"));
        Frames(1);
        Place("Kits/Lair/Start_Gate", {0, 50, 0});
        // The character is put half a unit above the surface at 50 and has to come down to it; the
        // position check after the ten frames shows that it stands before a test goes on.
        engine::GameObject& object = Place("Characters/Character", {2, 50.5f, 0});
        auto* character = object.GetComponent<game::Character>();
        EXPECT_NE(character, nullptr);
        character->QueuePlatformBind(false);
        Frames(10);  // bound, and past its first moments of grace
        EXPECT_NEAR(character->transform().position().y, 50, 0.02f);
        return *character;
    }
};

// Walks the five template lists rather than a built chain, so a kit that a given seed would not
// draw is checked too.
TEST_F(Lair, ItsKitManagerDrawsOnlyLairKitsBuiltFromLairLedges) {
    game::KitManager& manager = LoadKitManager();
    const struct {
        const char* stretch;
        const game::KitManager::KitList& list;
        size_t atLeast;
    } stretches[] = {{"start", manager.startKits, 2},     {"easy", manager.levelKitsEasy, 6},
                     {"medium", manager.levelKitsMedium, 6}, {"hard", manager.levelKitsHard, 10},
                     {"portal", manager.timeWarpKits, 2}};
    int crumbles = 0;
    for (const auto& s : stretches) {
        SCOPED_TRACE(s.stretch);
        EXPECT_GE(s.list.size(), s.atLeast);
        for (const auto& ref : s.list) {
            EXPECT_TRUE(StartsWith(ref.path(), "Kits/Lair/")) << ref.path();
            // One kit at a time is built far below the play height, then destroyed and given a
            // frame to go, so kits placed at the same spot do not pile up.
            engine::GameObject& kit = Place(ref.path(), {0, -200, 0});
            Frames(1);
            for (const game::PlatformElement* platform : kit.GetComponentsInChildren<game::PlatformElement>(true)) {
                const auto* sprite = platform->gameObject().GetComponent<engine::SpriteRenderer>();
                ASSERT_NE(sprite, nullptr);
                EXPECT_TRUE(StartsWith(sprite->sprite.path.str(), "Art/Platforms/Lair/"))
                    << ref.path() << "/" << platform->gameObject().name() << ": " << sprite->sprite.path.str();
                const auto* vanisher = platform->gameObject().GetComponent<game::PlatformVanisher>();
                if (vanisher && vanisher->vanishType == game::VanishType::Crumbles) {
                    EXPECT_EQ(vanisher->vanishingFX, services::FXTypes::LairPlatformCrumble) << ref.path();
                    ++crumbles;
                }
            }
            world().Destroy(kit);
            Frames(1);
        }
    }
    // Without this count the effect check above would pass just as well if no ledge crumbled at
    // all.
    EXPECT_GT(crumbles, 0);
    EXPECT_NE(manager.normalBG.path().find("Lair"), std::string::npos);
    EXPECT_NE(manager.timeWarpBG.path().find("Lair"), std::string::npos);
    EXPECT_NE(manager.milestoneCSV.path().find("Lair"), std::string::npos);
}

// Checks every slot after the first against the list its stretch should draw from. Slot 0 is left
// out because it holds a start kit.
TEST_F(Lair, TheChainReachesItsHardStretchSoonerThanHome) {
    game::KitManager& manager = LoadKitManager();
    manager.BuildLevel();
    Frames(45);
    ASSERT_EQ(manager.liveKits.size(), 50u);
    // A live kit carries the last part of its template's path as its name, so the lists are
    // compared by what follows the last slash.
    auto inList = [](const game::KitManager::KitList& list, const std::string& name) {
        for (const auto& ref : list)
            if (ref.path().substr(ref.path().rfind('/') + 1) == name) return true;
        return false;
    };
    // With 0 easy and 2 medium kits, the easy stretch ends at slot 1 and the medium one at slot 2,
    // so slots 3 to 49 must be hard. The extra 1 counts only for the easy end; the medium end is
    // the plain sum of both totals.
    const int easyEnd = manager.totalEasyKits + 1;                       // last easy slot
    const int mediumEnd = manager.totalEasyKits + manager.totalMediunKits;  // last medium slot
    ASSERT_LT(mediumEnd, 11) << "the lair's hard kits start before home's";
    for (int i = 1; i < 50; ++i) {
        const std::string name = manager.liveKits[static_cast<size_t>(i)]->gameObject().name();
        const auto& list = i <= easyEnd     ? manager.levelKitsEasy
                           : i <= mediumEnd ? manager.levelKitsMedium
                                            : manager.levelKitsHard;
        EXPECT_TRUE(inList(list, name)) << "slot " << i << ": " << name;
    }
}

// Each lair hazard rising from under a standing character, at its template's
// rest offset: what one cycle of it does, and what a raised shield changes.
struct HazardCase {
    const char* path;
    float restOffset;
    bool kills;
    bool breaks;       // one touch and it is spent
    bool shieldHolds;  // a raised shield keeps every heart
    float cycle;       // seconds of one rise and fall
};

class LairHazard : public Lair, public ::testing::WithParamInterface<HazardCase> {};

// Runs each hazard twice, without and with a shield, and picks the expected outcome in order: a
// shield that holds comes first, then a kill, then plain hurt. The vent, which a shield does not
// stop, therefore has to cost hearts in both runs.
TEST_P(LairHazard, HurtsOrKillsAsItsKindSaysAndAShieldHoldsOnlyWhatItMay) {
    const HazardCase& h = GetParam();
    for (const bool shield : {false, true}) {
        SCOPED_TRACE(shield ? "shield up" : "no shield");
        // gtest has already called SetUp once for this test. Dropping the game and setting up
        // again gives each run a new world, so lost hearts and a spent hazard from the first run
        // do not reach the second.
        m_app.reset();
        SetUp();
        game::Character& character = StandingCharacter();
        const int hearts = character.currentHealth();
        // Three hearts leave room for a hazard that hurts without killing to land more than one
        // hit within its cycle.
        ASSERT_GE(hearts, 3);
        if (shield) {
            game::Shield* held = character.equippedShield();
            ASSERT_NE(held, nullptr);
            character.TriggerBlock();
            // The block has to outlast the whole cycle, the longest being 3.34 seconds, or the
            // hazard could meet a lowered shield.
            held->blockDuration = 1000;
            ASSERT_TRUE(character.IsBlocking());
        }
        // Same column as the character, with the template's rest offset added to the surface: the
        // vent starts at 50 - 0.75 = 49.25 and rises from there.
        engine::GameObject& hazard = Place(h.path, {2, 50 + h.restOffset, 0});
        auto* obstacle = hazard.GetComponent<game::Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        // One full rise and fall, with a tenth of a second to spare for the last frames.
        Seconds(h.cycle + 0.1f);

        if (shield && h.shieldHolds) {
            EXPECT_EQ(character.currentHealth(), hearts);
            EXPECT_FALSE(character.IsDead());
        } else if (h.kills) {
            EXPECT_TRUE(character.IsDead());
        } else {
            EXPECT_FALSE(character.IsDead());
            EXPECT_LT(character.currentHealth(), hearts);
            if (h.breaks) {
                EXPECT_EQ(character.currentHealth(), hearts - 1) << "a spent hazard never hits again";
            }
        }
        // A hazard counts as spent when its object is off or when just its collider is. This is
        // checked in both runs, so the stalactite has to break on a raised shield as well, though
        // no heart is lost.
        const bool spent = !hazard.activeSelf() || !obstacle->collider->enabled();
        EXPECT_EQ(spent, h.breaks);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LairHazard,
                         ::testing::Values(HazardCase{"Kits/Lair/Hazards/LavaVent", -0.75f, false, false, false, 2.5f},
                                           HazardCase{"Kits/Lair/Hazards/Blade", -0.5f, true, false, false, 1.25f},
                                           HazardCase{"Kits/Lair/Hazards/Stalactite", -0.4f, false, true, true, 3.34f}),
                         [](const auto& info) {
                             // gtest allows no slashes in test names, so the case is named by the
                             // end of its path: Kits/Lair/Hazards/LavaVent becomes LavaVent.
                             const std::string path = info.param.path;
                             return path.substr(path.rfind('/') + 1);
                         });

// The enemy pointers gathered before the reset are read again after it, so ResetAllKits has to
// revive the same objects in place; replacing them would leave these pointers dangling.
TEST_F(Lair, AContinueBringsBackEveryBeatenEnemy) {
    game::KitManager& manager = LoadKitManager();
    manager.BuildLevel();
    Frames(45);
    std::vector<game::Enemy*> enemies;
    for (auto& slot : manager.liveKits)
        for (auto& e : slot->enemies) enemies.push_back(e.Get());
    ASSERT_FALSE(enemies.empty());
    // A single hit worth the enemy's full health beats any kind, however many hits it would
    // normally take.
    for (game::Enemy* e : enemies) e->TakeDamage(e->health);
    Frames(2);
    for (game::Enemy* e : enemies) ASSERT_TRUE(e->isDead) << e->gameObject().name();

    manager.ResetAllKits();
    Frames(1);
    for (game::Enemy* e : enemies) {
        EXPECT_FALSE(e->isDead) << e->gameObject().name();
        EXPECT_EQ(e->currentHealth, e->health) << e->gameObject().name();
    }
}

// The lair's figures, one hit short of beaten and then beaten.
TEST_F(Lair, ItsEnemiesTakeTheHitsTheirKindsSay) {
    const struct {
        const char* path;
        int hits;
    } cases[] = {{"Enemies/LairBat", 1}, {"Enemies/LairImp", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject& object = Place(c.path, {4, 50, 0});
        Frames(3);
        auto* enemy = object.GetComponent<game::Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->health, c.hits);
        EXPECT_GT(enemy->damageOnTouch, 0);
        EXPECT_TRUE(enemy->attackCanBeBlocked);
        // Lands all hits but the last. The imp takes two here and must still be up before its
        // third; the bat falls to one hit, so the loop does not run and the check below sees it
        // untouched.
        for (int i = 1; i < c.hits; ++i) enemy->TakeDamage(1);
        Frames(1);
        EXPECT_FALSE(enemy->isDead);
        enemy->TakeDamage(1);
        Frames(1);
        EXPECT_TRUE(enemy->isDead);
    }
}

// Level index 3 is the lair. Prepare has to set the audio system's variant key, and the loop is
// then played by hand to see that the key decides which variant is chosen.
TEST_F(Lair, ItsRoundPlaysTheLairTune) {
    app::SimOptions options;
    options.level = 3;
    app::SimRunner runner(*m_app, options);
    std::string why;
    ASSERT_EQ(runner.Prepare(why), app::SimRunner::Setup::Ok) << why;
    auto* audio = world().GetService<engine::audio::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->VariantKey(), "Lair");
    engine::audio::AudioItem* item = audio->GetAudioItem("MUS_Gameplay_Lp");
    ASSERT_NE(item, nullptr);
    ASSERT_GE(item->VariantForKey("Lair"), 0);
    audio->Play("MUS_Gameplay_Lp");
    EXPECT_EQ(item->LastChosenVariant(), item->VariantForKey("Lair"));
    // Guards against the lair's key merely leading to the home tune, which the check above would
    // not notice.
    EXPECT_NE(item->VariantForKey("Lair"), item->VariantForKey("Home"));
    runner.Finish();
}

}  // namespace
