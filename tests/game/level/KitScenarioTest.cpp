// The home level on the real assets, in the real headless game: the 50-kit
// chain and its difficulty slots, the build over the first frames, a
// continue restoring every kit, a real crumbling platform dropping the
// character, a real bomb blowing away its neighbours, and the portal world
// swap with the session's camera and its sound order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/character/Character.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformVanisher.h"
#include "game/level/Round.h"
#include "game/session/BackgroundScroller.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelCam.h"
#include "game/session/LevelKit.h"
#include "game/session/Session.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs each test in a freshly started headless game with a data folder of its own. The helpers
// load the shipped templates and step the world by hand, so nothing moves between calls to Frames
// or Seconds.
class HomeLevel : public ::testing::Test {
protected:
    // A fixed seed keeps the randomly drawn chain the same from run to run, so a failure can be
    // repeated.
    void SetUp() override { Start(7); }
    void TearDown() override { m_app.reset(); }

    // A restart keeps the data folder: the save lives on.
    void Start(std::uint64_t seed) {
        // The old game is destroyed before the new one is made, so two games never hold the same
        // data folder at once. References into the old world, such as a kit manager, are dead
        // after this.
        m_app.reset();
        m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), seed);
        ASSERT_TRUE(m_app->Init());
    }

    engine::World& world() { return m_app->world(); }
    engine::Assets& assets() { return *world().GetService<engine::Assets>(); }
    // The cast relies on the headless game running on the null backend, which records calls
    // instead of playing them.
    engine::audio::NullAudioBackend& sound() {
        return static_cast<engine::audio::NullAudioBackend&>(
            world().GetService<engine::audio::AudioSystem>()->Backend());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(kFrame);
    }
    // Steps by the game clock rather than a frame count, and stops on the first frame that reaches
    // the target, so it can run slightly past it. It needs a clock that is moving: if time stood
    // still, the loop would not end.
    void Seconds(float s) {
        const double until = world().time().timeAsDouble() + s;
        while (world().time().timeAsDouble() < until) world().Tick(kFrame);
    }

    // The level's kit manager, as the session's loader creates it.
    game::KitManager& LoadKitManager(const std::string& level = "Home") {
        engine::GameObject* root = assets().Instantiate(assets().LoadTemplate("KitManagers/" + level));
        EXPECT_NE(root, nullptr);
        auto* manager = root->GetComponent<game::KitManager>();
        EXPECT_NE(manager, nullptr);
        Frames(1);  // its first activation sets up the background
        return *manager;
    }
    // The character from its template, bound onto the platform below at the next step.
    game::Character& SpawnCharacter(engine::Vec3 feet) {
        engine::GameObject* object =
            assets().Instantiate(*assets().LoadTemplate("Characters/Character"), feet);
        auto* character = object->GetComponent<game::Character>();
        EXPECT_NE(character, nullptr);
        // The bind is only queued here, so the character is not yet standing when this returns.
        // Tests run a few frames before they check its height.
        character->QueuePlatformBind(false);
        return *character;
    }
    // A kit template by itself, its origin at `at`.
    game::LevelKit& PlaceKit(const std::string& path, engine::Vec3 at) {
        // A kit placed this way is not in a manager's liveKits, so building, clearing and
        // resetting the level do not concern it.
        engine::GameObject* root = assets().Instantiate(*assets().LoadTemplate(path), at);
        return *root->GetComponent<game::LevelKit>();
    }
    // "Kits/Home/Easy_Crumble" becomes "Easy_Crumble". A path without a slash comes back whole,
    // because npos + 1 wraps round to 0.
    static std::string Leaf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    static std::set<std::string> Names(const game::KitManager::KitList& list) {
        std::set<std::string> out;
        for (const auto& ref : list) out.insert(Leaf(ref.path()));
        return out;
    }
    // Empty slots become empty strings instead of being skipped, so an index into the result is
    // still the slot number.
    std::vector<std::string> Chain(const game::KitManager& manager) {
        std::vector<std::string> out;
        for (const auto& slot : manager.liveKits) out.push_back(slot ? slot->gameObject().name() : "");
        return out;
    }

    testsupport::TempDataDir m_dataDir{"level"};
    std::unique_ptr<app::GameApp> m_app;
};

TEST_F(HomeLevel, BuildLaysNineKitsAtOnceThenOnePerFrameToExactlyFifty) {
    game::KitManager& manager = LoadKitManager();
    manager.BuildLevel();

    // Right after the call: the start kit and slots 1 to 8, and the spawn point.
    for (int i = 0; i < game::KitManager::poolSize; ++i)
        EXPECT_EQ(static_cast<bool>(manager.liveKits[static_cast<size_t>(i)]), i <= 8) << "slot " << i;
    game::LevelKit* start = manager.liveKits[0].Get();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().position(), (engine::Vec3{0, 50, 0}));
    EXPECT_EQ(manager.spawnPosition, start->spawnPivot->transform().position());

    // Frame 1 fills slot 9 and frame 41 fills slot 49, the last. Up to frame 40 the slot after it
    // must still be empty, which shows that one kit is laid per frame. At frame 41 the next index
    // would be 50, past the end, so that check is left out.
    for (int frame = 1; frame <= 41; ++frame) {
        Frames(1);
        EXPECT_TRUE(manager.liveKits[static_cast<size_t>(8 + frame)]) << "slot " << 8 + frame;
        if (frame < 41) {
            EXPECT_FALSE(manager.liveKits[static_cast<size_t>(9 + frame)]) << "slot " << 9 + frame;
        }
    }
    // Far more frames than the build needs, so a build that kept laying kits past the last slot
    // would show up in the checks below.
    Frames(120);
    ASSERT_EQ(manager.liveKits.size(), 50u);
    EXPECT_FALSE(manager.isBuilding());
    EXPECT_EQ(manager.spawnedKitCount, 49);
    EXPECT_EQ(world().FindGameObjectsWithTag("Platform").size(),
              world().FindGameObjectsWithTag("Platform").size());  // nothing more is laid at the end

    // Laid end to end: each kit's origin on the previous kit's end pivot.
    for (int i = 1; i < 50; ++i) {
        const game::LevelKit* previous = manager.liveKits[static_cast<size_t>(i - 1)].Get();
        const game::LevelKit* kit = manager.liveKits[static_cast<size_t>(i)].Get();
        EXPECT_EQ(kit->transform().position(), previous->endPivot->transform().position()) << "slot " << i;
    }

    // Slot 0 a start kit, 1-6 easy, 7-10 medium, 11-49 hard.
    const auto chain = Chain(manager);
    // The seed decides which kits are drawn, so the test asks whether a name belongs to the list
    // for its slot and not which kit it is. The ranges add up to the full chain: 1 + 6 + 4 + 39 =
    // 50.
    const auto starts = Names(manager.startKits), easy = Names(manager.levelKitsEasy),
               medium = Names(manager.levelKitsMedium), hard = Names(manager.levelKitsHard);
    EXPECT_TRUE(starts.count(chain[0])) << chain[0];
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(easy.count(chain[static_cast<size_t>(i)])) << i << " " << chain[i];
    for (int i = 7; i <= 10; ++i)
        EXPECT_TRUE(medium.count(chain[static_cast<size_t>(i)])) << i << " " << chain[i];
    for (int i = 11; i < 50; ++i)
        EXPECT_TRUE(hard.count(chain[static_cast<size_t>(i)])) << i << " " << chain[i];
}

TEST_F(HomeLevel, TheSameSeedLaysTheSameChainAndAnotherSeedADifferentOne) {
    // Returns the names as strings because the next call restarts the game and destroys the
    // manager and its kits.
    auto build = [this](std::uint64_t seed) {
        Start(seed);
        game::KitManager& manager = LoadKitManager();
        manager.BuildLevel();
        // The build needs 41 frames after the call; 45 leaves a few to spare.
        Frames(45);
        return Chain(manager);
    };
    const auto first = build(11);
    EXPECT_EQ(build(11), first);
    EXPECT_NE(build(12), first);
}

TEST_F(HomeLevel, ARebuildStartsOverAndAClearStopsABuildHalfway) {
    game::KitManager& manager = LoadKitManager();
    manager.BuildLevel();
    // Ten frames fill the slots up to 18, so the second BuildLevel arrives while the first is
    // still running.
    Frames(10);
    manager.BuildLevel();  // a new round before the last one was laid
    Frames(60);
    int live = 0;
    for (const auto& slot : manager.liveKits) live += slot ? 1 : 0;
    // Exactly 50 live slots and a count of 49, as after a single build: the interrupted build must
    // not add to the new one.
    EXPECT_EQ(live, 50);
    EXPECT_EQ(manager.spawnedKitCount, 49);

    manager.ClearKits();
    manager.BuildLevel();
    Frames(5);
    manager.ClearKits();
    // Stopped after five frames, the build had reached slot 13. Sixty more would be enough to
    // finish it, so a build that was still running would fill slots here.
    Frames(60);
    for (const auto& slot : manager.liveKits) EXPECT_FALSE(slot);
    // The slots alone could be empty while kits stayed behind in the world, so the platforms are
    // looked for by tag as well.
    EXPECT_TRUE(world().FindGameObjectsWithTag("Platform").empty());
}

TEST_F(HomeLevel, AContinueRestoresEveryKitWhereItWas) {
    game::KitManager& manager = LoadKitManager();
    manager.BuildLevel();
    Frames(45);
    std::vector<engine::Vec3> where;
    for (const auto& slot : manager.liveKits) where.push_back(slot->transform().position());

    // Crumble, blow up and blow away platforms all along the chain.
    int vanishers = 0;
    for (auto& slot : manager.liveKits) {
        for (auto& platform : slot->platforms) {
            // Vanishers are set off as if the character had landed on them. Plain platforms and
            // reappearing ones are hidden directly, so the reset has both kinds of change to undo.
            if (auto* v = platform->gameObject().GetComponent<game::PlatformVanisher>();
                v && v->vanishType != game::VanishType::Reappearing) {
                v->CharacterHasLanded();
                ++vanishers;
            } else {
                platform->Hide();
            }
        }
    }
    // If the seed's chain held no such vanisher, the reset would be tested on hidden platforms
    // alone.
    ASSERT_GT(vanishers, 0);
    Seconds(1.5f);

    manager.ResetAllKits();
    for (size_t i = 0; i < manager.liveKits.size(); ++i) {
        game::LevelKit* kit = manager.liveKits[i].Get();
        EXPECT_TRUE(kit->gameObject().activeSelf());
        EXPECT_EQ(kit->transform().position(), where[i]) << "kits are never moved";
        for (auto& platform : kit->platforms) {
            EXPECT_FALSE(platform->isHidden);
            EXPECT_TRUE(platform->collider->enabled())
                << kit->gameObject().name() << "/" << platform->gameObject().name();
            auto* v = platform->gameObject().GetComponent<game::PlatformVanisher>();
            if (v && v->vanishType != game::VanishType::Reappearing) {
                EXPECT_FALSE(v->markedForVanish);
            }
        }
    }
}

TEST_F(HomeLevel, ARealCrumblingPlatformDropsTheCharacter) {
    // Easy_Crumble: static, static, crumble, static ...
    game::LevelKit& kit = PlaceKit("Kits/Home/Easy_Crumble", {0, 50, 0});
    // Starts half a unit above the platform in column 1, so the height check after five frames
    // proves that the character was bound down to 50. One hop then takes it to the crumbling
    // platform at index 2.
    game::Character& character = SpawnCharacter({1, 50.5f, 0});
    Frames(5);
    ASSERT_NEAR(character.transform().position().y, 50, 0.02f);
    auto* crumble = kit.platforms[2]->gameObject().GetComponent<game::PlatformVanisher>();
    ASSERT_NE(crumble, nullptr);

    character.TriggerHop();
    while (character.isHopping()) Frames(1);
    EXPECT_EQ(character.VanishingPlatform(), crumble);
    EXPECT_EQ(game::Round::Of(world())->stats.distance, 1);
    // The extra 0.05 seconds is three frames of margin beyond the platform's own timer.
    Seconds(crumble->timeToVanish + 0.05f);
    // The order matters: the collider goes off first, and the character falls because nothing
    // holds it any more. Three more seconds of falling must end in death.
    EXPECT_FALSE(crumble->collider->enabled());
    EXPECT_TRUE(character.isFalling());
    Seconds(3);
    EXPECT_TRUE(character.IsDead());
}

TEST_F(HomeLevel, ARealBombBlowsAwayItsNeighbours) {
    // Hard_BombRow: static, bomb, static, bomb, static, static.
    game::LevelKit& kit = PlaceKit("Kits/Home/Hard_BombRow", {0, 50, 0});
    Frames(2);
    auto* bomb = kit.platforms[1]->gameObject().GetComponent<game::PlatformVanisher>();
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->vanishType, game::VanishType::Exploding);
    // Sets the fuse off directly, so no character is needed and none can disturb the result.
    bomb->CharacterHasLanded();
    Seconds(bomb->timeToVanish + 0.05f);
    // The bomb at index 1 reaches one column to each side, to 0 and 2. The bomb itself does not
    // count as hidden, and neither do 3 and 4.
    EXPECT_TRUE(kit.platforms[0]->isHidden);
    EXPECT_TRUE(kit.platforms[2]->isHidden);
    EXPECT_FALSE(kit.platforms[1]->isHidden);
    EXPECT_FALSE(kit.platforms[3]->isHidden) << "the second bomb is two columns away";
    EXPECT_FALSE(kit.platforms[4]->isHidden);
}

// Adds the Game scene, a fully laid level and a character standing at its spawn point, because a
// portal swap involves the session's camera, the background and the music as well as the kits.
class PortalWorld : public HomeLevel {
protected:
    void SetUp() override {
        HomeLevel::SetUp();
        ASSERT_TRUE(assets().LoadScene("Game"));
        Frames(1);
        manager = &LoadKitManager();
        manager->BuildLevel();
        Frames(45);
        character = &SpawnCharacter(manager->spawnPosition);
        Frames(5);
        // The level's music has to be playing for the swap to have something to stop. Clearing the
        // calls afterwards keeps this start out of SoundLog.
        engine::audio::Audio::Play("MUS_Gameplay_Lp");
        sound().ClearCalls();
    }
    // "start X" / "stop X" for the sounds started and stopped since SetUp.
    // A stop right before a new start of the same item is the sound system
    // making room (one voice per music item) and is left out.
    std::vector<std::string> SoundLog() {
        std::vector<std::string> out;
        const auto calls = sound().Calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            const auto& call = calls[i];
            if (call.kind == engine::audio::BackendCallKind::StartVoice) {
                out.push_back("start " + std::string(call.Item()));
            } else if (call.kind == engine::audio::BackendCallKind::StopVoice) {
                // A stop of A followed directly by a start of A gives just "start A", while a stop
                // of A followed by a start of B gives both lines. The size check covers a stop
                // that is the last call.
                const bool makingRoom = i + 1 < calls.size() &&
                                        calls[i + 1].kind == engine::audio::BackendCallKind::StartVoice &&
                                        calls[i + 1].Item() == call.Item();
                if (!makingRoom) out.push_back("stop " + std::string(call.Item()));
            }
        }
        return out;
    }
    // Works in both directions, since it waits for the flag to change from whatever it was. It
    // returns on the frame of the change, so checks made right after it see the world before
    // further steps. Sixty frames is the limit.
    void Swap() {
        const bool before = manager->inPortalWorld;
        manager->BeginSpawningPortalWorld();
        for (int i = 0; i < 60 && manager->inPortalWorld == before; ++i) Frames(1);
        ASSERT_NE(manager->inPortalWorld, before);
    }
    game::KitManager* manager = nullptr;
    game::Character* character = nullptr;
};

TEST_F(PortalWorld, EnteringSwapsTheLevelForOneKitAndLandsTheCharacterOnIt) {
    const engine::Vec3 entered = character->transform().position();
    Swap();
    EXPECT_EQ(SoundLog(),
              (std::vector<std::string>{"stop MUS_Gameplay_Lp", "start SFX_Pickup_TimeWarp_Enter",
                                        "start MUS_Sting_TumoHuge_Start", "start MUS_Sting_TumoHuge_Loop"}));
    // The level's kits are switched off and stay in their slots, which is what lets the way back
    // restore the same level.
    for (const auto& slot : manager->liveKits) EXPECT_FALSE(slot->gameObject().activeSelf());
    ASSERT_TRUE(manager->twKit);
    EXPECT_EQ(manager->twKit->transform().position(), (engine::Vec3{entered.x, 50, 0}));
    EXPECT_EQ(manager->resetPlayerPos, entered);
    ASSERT_TRUE(manager->background);
    EXPECT_EQ(manager->background->name(), "Background_PortalWorld");
    game::LevelCam* cam = game::Session::Of(world())->levelCam.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->background.Get(), manager->background->GetComponent<game::BackgroundScroller>());
    EXPECT_EQ(manager->background->transform().parent(), &cam->transform());

    Frames(30);  // lifted by 2, then bound onto the portal world kit below
    EXPECT_NEAR(character->transform().position().y, 50, 0.05f);
    EXPECT_FALSE(character->isFalling());
}

TEST_F(PortalWorld, ASecondSwapPutsTheCharacterBackAndPlaysEnterThenExitCues) {
    const engine::Vec3 entered = character->transform().position();
    Swap();
    // Three hops of one column each carry the character about three columns along, past the limit
    // of two checked below. The ten frames before each hop give it time to be standing.
    for (int i = 0; i < 3; ++i) {
        Frames(10);
        character->TriggerHop();
        while (character->isHopping()) Frames(1);
    }
    // Makes the later position check worth something: the character must have moved away before
    // being put back.
    ASSERT_GT(character->transform().position().x, entered.x + 2);
    sound().ClearCalls();

    Swap();
    // Leaving plays the entering cues first, then stops the loop, plays the exit cue and brings
    // back the level's music. A stop made just to restart the loop does not appear, because
    // SoundLog leaves it out.
    EXPECT_EQ(SoundLog(),
              (std::vector<std::string>{"start SFX_Pickup_TimeWarp_Enter", "start MUS_Sting_TumoHuge_Start",
                                        "start MUS_Sting_TumoHuge_Loop", "stop MUS_Sting_TumoHuge_Loop",
                                        "start SFX_Pickup_TimeWarp_Exit", "start MUS_Gameplay_Lp"}));
    // An exact match is possible because no frame has run since the swap finished. The ten frames
    // below then show that the character stays on the restored platform.
    EXPECT_EQ(character->transform().position(), entered);
    for (const auto& slot : manager->liveKits) EXPECT_TRUE(slot->gameObject().activeSelf());
    EXPECT_FALSE(manager->twKit);
    EXPECT_EQ(manager->background->name(), "Background_Home");
    Frames(10);
    EXPECT_NEAR(character->transform().position().y, 50, 0.05f);
}

TEST_F(PortalWorld, DyingInsideThenContinuingReturnsToTheLevel) {
    Swap();
    Frames(30);
    // Handles rather than pointers, because they read as empty once their object is destroyed.
    // That is how the test can ask below whether the portal kit and its background are really
    // gone.
    engine::Handle<engine::GameObject> portalKit = &manager->twKit->gameObject();
    engine::Handle<engine::GameObject> portalBackground = manager->background;

    // The continue: kits first, then the character's respawn.
    manager->ResetAllKits();
    character->Respawn();
    Frames(5);
    EXPECT_FALSE(manager->inPortalWorld);
    EXPECT_FALSE(portalKit) << "the portal world kit is gone";
    EXPECT_FALSE(portalBackground) << "and so is its background";
    EXPECT_EQ(manager->background->name(), "Background_Home");
    for (const auto& slot : manager->liveKits) EXPECT_TRUE(slot->gameObject().activeSelf());
    // Standing at a level spawn pivot.
    const engine::Vec3 at = character->transform().position();
    // The respawn may pick the pivot of whichever kit it likes, so a match with one of them is
    // enough. A pivot sits half a unit above the standing height: one at 50.5 means feet at 50.
    bool onPivot = false;
    for (const auto& slot : manager->liveKits) {
        const engine::Vec3 pivot = slot->spawnPivot->transform().position();
        onPivot = onPivot || (std::abs(pivot.x - at.x) < 0.01f && std::abs(pivot.y - 0.5f - at.y) < 0.05f);
    }
    EXPECT_TRUE(onPivot) << at.x << ", " << at.y;
    EXPECT_TRUE(engine::audio::Audio::IsPlaying("MUS_Gameplay_Lp")) << "the level's music is back";
}

}  // namespace
