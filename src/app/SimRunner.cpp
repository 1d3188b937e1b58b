#include "app/SimRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/GameLogic.h"
#include "game/progression/TutorialStages.h"
#include "game/session/Session.h"
#include "game/session/KitManager.h"
#include "game/session/autoplay/AutoplayBot.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Zero-length frames allowed for loading the level before giving up.
// The loader thread runs on real time: wait for it by the clock, not by a
// frame count that a loaded machine could exhaust.
constexpr auto kMaxLoadingTime = std::chrono::seconds(30);

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const double rank = std::ceil(p * static_cast<double>(sorted.size()));
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
    return sorted[index];
}

}  // namespace

SimRunner::SimRunner(GameApp& app, SimOptions options)
    : m_app(app), m_options(std::move(options)), m_choices(m_options.seed ^ 0x9E3779B97F4A7C15ull) {}

SimRunner::~SimRunner() {
    if (game::GameLogic* logic = m_logic.Get()) logic->onRoundOverWithoutScreens = nullptr;
}

SimRunner::Setup SimRunner::Prepare(std::string& message) {
    engine::World& world = m_app.world();
    auto* assets = world.GetService<engine::Assets>();
    if (!assets || !assets->LoadScene("Game")) {
        message = "the game scene could not be loaded";
        return Setup::Failed;
    }
    game::Session* session = game::Session::Of(world);
    if (session) m_logic = session->gameLogic;
    game::GameLogic* logic = m_logic.Get();
    if (!logic) {
        message = "the game scene has no GameLogic";
        return Setup::Failed;
    }
    const int levelCount = static_cast<int>(logic->levels.size());
    if (m_options.level < 0 || m_options.level >= levelCount) {
        message = "--level " + std::to_string(m_options.level) + " is out of range: the game has " +
                  std::to_string(levelCount) + " levels (0 to " + std::to_string(levelCount - 1) + ")";
        return Setup::LevelOutOfRange;
    }

    auto& bot = world.CreateGameObject("Autoplay").AddComponent<game::AutoplayBot>();
    bot.errorRate = m_options.errorRate;

    logic->onRoundOverWithoutScreens = [this](game::PanelID offered) {
        m_roundOver = true;
        m_offered = offered;
    };
    logic->currentLevelIndex = m_options.level;
    logic->BeginLoad();
    // The loader thread decides how many frames this takes: zero-length
    // frames keep the game clock at 0 meanwhile.
    const auto giveUp = Clock::now() + kMaxLoadingTime;
    while (Clock::now() < giveUp) {
        const auto start = Clock::now();
        world.Tick(0);
        if (session->character()) {
            // The load routine started the round (a player in the tutorial).
            m_pendingStartMs = MillisecondsSince(start);
            m_pendingStartIsBuild = true;
            m_roundRunning = true;
            return Setup::Ok;
        }
        if (!logic->isLoading() && session->kitManager) {
            const game::Round* round = game::Round::Of(world);
            if (round && game::IsInForcedTutorial(round->highestIngameFTUEAchieved))
                continue;  // the loader starts it next frame
            return Setup::Ok;  // the screens would start it: PlayRound does
        }
        if (!logic->isLoading() && !session->kitManager) {
            message =
                "the level '" + logic->levels[static_cast<size_t>(m_options.level)] + "' could not be loaded";
            return Setup::Failed;
        }
    }
    message = "the level did not finish loading";
    return Setup::Failed;
}

void SimRunner::TimedTick(bool buildFrame) {
    const auto start = Clock::now();
    m_app.world().Tick(kFrameSeconds);
    const double ms = MillisecondsSince(start) + m_pendingStartMs;
    if (buildFrame || m_pendingStartIsBuild) m_maxBuildFrameMs = std::max(m_maxBuildFrameMs, ms);
    m_pendingStartMs = 0;
    m_pendingStartIsBuild = false;
    m_frameMs.push_back(ms);
}

const char* SimRunner::DeathCause() const {
    const game::Session* session = game::Session::Of(m_app.world());
    const game::Character* character = session ? session->character() : nullptr;
    if (!character) return "other";
    if (character->transform().position().y < game::Character::kDeathHeight) return "fall";
    if (character->currentHealth() <= 0 || character->lastDamageCause() != game::DamageCause::None)
        return game::DamageCauseName(character->lastDamageCause());
    return "other";
}

SimRoundResult SimRunner::PlayRound() {
    engine::World& world = m_app.world();
    game::GameLogic* logic = m_logic.Get();
    SimRoundResult result;
    result.round = m_roundsPlayed + 1;
    result.level = m_options.level;
    result.seed = m_options.seed;
    if (!logic) {
        result.death = "other";
        return result;
    }
    if (!m_roundRunning) {
        const auto start = Clock::now();
        logic->StartGame();
        m_pendingStartMs = MillisecondsSince(start);
        m_pendingStartIsBuild = true;
        m_roundRunning = true;
    }
    m_roundOver = false;
    const game::Session& session = *game::Session::Of(world);

    while (true) {
        const game::KitManager* kits = session.kitManager.Get();
        TimedTick(kits && kits->isBuilding());
        ++result.frames;
        if (m_roundOver) {
            m_roundOver = false;
            const game::Character* character = session.character();
            // The simulated player at the continue screen: the round's one
            // continue is taken when the game offers it, or by chance as if
            // by watching an advertisement.
            if (character && !character->hasContinued() &&
                (m_offered == game::PanelID::Continue || m_choices.Chance(m_options.continueRate))) {
                result.continued = true;
                logic->ContinueGame();
                continue;
            }
            result.death = DeathCause();
            break;
        }
        if (result.frames >= m_options.maxFrames) {
            result.death = "timeout";
            break;
        }
    }
    if (session.character() != nullptr) {
        const game::RoundStats& stats = game::Round::Of(world)->stats;
        result.distance = stats.distance;
        result.coins = stats.coinsCollected;
        result.gems = stats.gemsCollected;
        result.keys = stats.keysCollected;
        result.specialKeys = stats.specialKeysCollected;
        result.enemiesKilled = stats.enemiesKilled;
    }
    logic->EndGame();
    world.FlushDestroyed();
    m_roundRunning = false;
    ++m_roundsPlayed;
    m_totalDistance += result.distance;
    return result;
}

void SimRunner::Finish() {
    if (game::GameLogic* logic = m_logic.Get()) {
        if (m_roundRunning) logic->EndGame();
        m_roundRunning = false;
        logic->OnApplicationQuit();
    }
}

SimSummary SimRunner::Summary() const {
    SimSummary s;
    s.rounds = m_roundsPlayed;
    s.meanDistance = m_roundsPlayed ? static_cast<double>(m_totalDistance) / m_roundsPlayed : 0;
    s.frames = static_cast<long>(m_frameMs.size());
    std::vector<double> sorted = m_frameMs;
    std::sort(sorted.begin(), sorted.end());
    s.p50FrameMs = Percentile(sorted, 0.50);
    s.p99FrameMs = Percentile(sorted, 0.99);
    s.maxFrameMs = sorted.empty() ? 0 : sorted.back();
    s.maxBuildFrameMs = m_maxBuildFrameMs;
    return s;
}

}  // namespace app
