// The four levels side by side, each loaded the way a player starts a round:
// fifty kits in the right stretches, drawn only from the level's own
// templates; its own portal world; its own crumble effect; and the round's
// music in the level's own variant of the gameplay loop.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioItem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/PlatformElement.h"
#include "game/level/PlatformVanisher.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "game/session/Session.h"
#include "support/HeadlessGame.h"
#include "support/TestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kMusic = "MUS_Gameplay_Lp";

struct LevelCase {
    int index;
    const char* name;  // also the key of its music variant
    int easyKits, mediumKits;
    const char* portalBackground;
    services::FXTypes crumble;
};

const LevelCase kLevels[] = {
    {0, "Home", 5, 5, "Backgrounds/Background_PortalWorld", services::FXTypes::SmokePuff},
    {1, "Beach", 2, 3, "Backgrounds/Background_BeachPortal", services::FXTypes::BeachPlatformCrumble},
    {2, "Space", 2, 4, "Backgrounds/Background_Space_Portal", services::FXTypes::SpacePlatformCrumble},
    {3, "Lair", 0, 2, "Backgrounds/Background_Lair_Portal", services::FXTypes::LairPlatformCrumble},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

std::string Leaf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool Lists(const game::KitManager::KitList& list, const std::string& kitName) {
    for (const auto& ref : list)
        if (Leaf(ref.path()) == kitName) return true;
    return false;
}

class LevelTable : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        m_app = testsupport::MakeHeadlessGame(m_dataDir.path(), 11);
        ASSERT_TRUE(m_app->Init());
    }
    void TearDown() override { m_app.reset(); }

    engine::World& world() { return m_app->world(); }
    game::Session& session() { return *game::Session::Of(world()); }
    engine::audio::AudioSystem& audio() { return *world().GetService<engine::audio::AudioSystem>(); }
    engine::audio::NullAudioBackend& backend() {
        return static_cast<engine::audio::NullAudioBackend&>(audio().Backend());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Tick(kFrame);
    }

    // A new player's first round of the level: the loader starts it itself.
    game::Character* StartRound(int level) {
        if (!world().GetService<engine::Assets>()->LoadScene("Game")) return nullptr;
        game::GameLogic* logic = session().gameLogic.Get();
        if (logic == nullptr) return nullptr;
        logic->currentLevelIndex = level;
        logic->BeginLoad();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!session().character() && std::chrono::steady_clock::now() < giveUp) {
            world().Tick(0);  // the loader thread sets the pace; the clock stays put
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return session().character();
    }

    // The variant the backend was last asked to start for `item`, -1 if none
    // within a few seconds: a loop whose sound is still being made in the
    // background starts once it is there.
    int StartedVariant(const char* item) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            Frames(1);
            int variant = -1;
            for (const engine::audio::BackendCall& call : backend().Calls())
                if (call.kind == engine::audio::BackendCallKind::StartVoice && call.Item() == item)
                    variant = call.variant;
            if (variant >= 0) return variant;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < giveUp);
        return -1;
    }

    testsupport::TempDataDir m_dataDir{"levels"};
    std::unique_ptr<app::GameApp> m_app;
};

TEST_P(LevelTable, ARoundLaysItsOwnKitsInTheirStretchesWithItsPortalWorldCrumbleAndMusic) {
    const LevelCase& level = GetParam();
    ASSERT_NE(StartRound(level.index), nullptr) << "no round of " << level.name;
    game::KitManager& kits = *session().kitManager;
    const std::string own = std::string("Kits/") + level.name + "/";

    EXPECT_EQ(kits.totalEasyKits, level.easyKits);
    EXPECT_EQ(kits.totalMediunKits, level.mediumKits);
    EXPECT_EQ(kits.normalBG.path(), std::string("Backgrounds/Background_") + level.name);
    EXPECT_EQ(kits.timeWarpBG.path(), level.portalBackground);
    const game::KitManager::KitList* lists[] = {&kits.startKits, &kits.levelKitsEasy, &kits.levelKitsMedium,
                                                &kits.levelKitsHard, &kits.timeWarpKits};
    for (const auto* list : lists) {
        EXPECT_FALSE(list->empty());
        for (const auto& ref : *list) EXPECT_EQ(ref.path().rfind(own, 0), 0u) << ref.path();
    }

    Frames(45);  // the rest of the chain, one kit a frame
    ASSERT_EQ(kits.liveKits.size(), 50u);
    int crumbles = 0;
    for (int slot = 0; slot < 50; ++slot) {
        const game::LevelKit* kit = kits.liveKits[static_cast<size_t>(slot)].Get();
        ASSERT_NE(kit, nullptr) << "slot " << slot;
        const std::string name = kit->gameObject().name();
        const auto& list = slot == 0                                      ? kits.startKits
                           : slot <= level.easyKits + 1                   ? kits.levelKitsEasy
                           : slot <= level.easyKits + level.mediumKits    ? kits.levelKitsMedium
                                                                          : kits.levelKitsHard;
        EXPECT_TRUE(Lists(list, name)) << "slot " << slot << " holds " << name;
        for (const auto& platform : kit->platforms) {
            const auto* v = platform->gameObject().GetComponent<game::PlatformVanisher>();
            if (v == nullptr || v->vanishType != game::VanishType::Crumbles) continue;
            ++crumbles;
            EXPECT_EQ(v->vanishingFX, level.crumble) << name << "/" << platform->gameObject().name();
        }
    }
    EXPECT_GT(crumbles, 0) << "fifty kits without a crumbling platform";

    // The round's start played the gameplay loop, in this level's variant.
    const engine::audio::AudioItem* music = audio().GetAudioItem(kMusic);
    ASSERT_NE(music, nullptr);
    const int expected = music->VariantForKey(level.name);
    ASSERT_GE(expected, 0) << "no variant of the gameplay loop for " << level.name;
    EXPECT_EQ(StartedVariant(kMusic), expected);
    EXPECT_TRUE(audio().IsPlaying(kMusic));
}

INSTANTIATE_TEST_SUITE_P(Each, LevelTable, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// Giant mode stops the level's music and a death in it leaves the music
// stopped; the continue brings the level's loop back.
TEST_F(LevelTable, AContinueAfterADeathInGiantModeBringsTheMusicBack) {
    game::Character* character = StartRound(0);
    ASSERT_NE(character, nullptr);
    game::GameLogic& logic = *session().gameLogic;
    logic.onRoundOverWithoutScreens = [](game::PanelID) {};
    Frames(120);
    ASSERT_TRUE(audio().IsPlaying(kMusic));

    character->SetHuge(true, 5);
    Frames(2);
    ASSERT_FALSE(audio().IsPlaying(kMusic)) << "giant mode plays its own music";
    character->Die();
    Frames(5);
    ASSERT_TRUE(character->IsDead());
    EXPECT_FALSE(audio().IsPlaying(kMusic));

    logic.ContinueGame();
    Frames(2);
    EXPECT_FALSE(character->IsDead());
    EXPECT_TRUE(audio().IsPlaying(kMusic));
}

}  // namespace
