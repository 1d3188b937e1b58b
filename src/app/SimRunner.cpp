#include "app/SimRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/session/GameLogic.h"
#include "game/progression/TutorialStages.h"
#include "game/session/Session.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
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

// A kit's copies are named after the template's root object, which is the
// file's name: the last part of its resource path.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A character this far above or below a kit's pivots is not in it: the
// portal world kit is laid far above the level, over the same columns.
constexpr float kKitBand = 5.0f;

}  // namespace

int SimKitTally::DeathCount() const {
    int n = 0;
    for (const auto& [cause, count] : deaths) n += count;
    return n;
}

double SimKitTally::DeathRate() const {
    return reached > 0 ? static_cast<double>(DeathCount()) / reached : 0.0;
}

double SimReport::StretchMedianDeathRate(const std::string& stretch) const {
    std::vector<double> rates;
    for (const SimKitTally& k : kits)
        if (k.stretch == stretch && k.reached > 0) rates.push_back(k.DeathRate());
    if (rates.empty()) return 0;
    std::sort(rates.begin(), rates.end());
    const std::size_t n = rates.size();
    return n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
}

std::string SimReport::ToMarkdown() const {
    std::string out = fmt::format("Level {} ({}), {} rounds, seed {}: distance p10 {}, p50 {}, p90 {}\n\n", level,
                                  levelIndex, rounds, seed, distanceP10, distanceP50, distanceP90);
    out += "| Kit | Stretch | Reached | Deaths | Death rate | x stretch median | Causes |\n";
    out += "|---|---|---:|---:|---:|---:|---|\n";
    for (const SimKitTally& k : kits) {
        const double median = StretchMedianDeathRate(k.stretch);
        std::string causes;
        for (const auto& [cause, count] : k.deaths) causes += fmt::format("{}{} {}", causes.empty() ? "" : ", ", cause, count);
        out += fmt::format("| {} | {} | {} | {} | {:.3f} | {} | {} |\n", BaseName(k.kit), k.stretch, k.reached,
                           k.DeathCount(), k.DeathRate(),
                           median > 0 ? fmt::format("{:.2f}", k.DeathRate() / median) : std::string("-"),
                           causes.empty() ? "-" : causes);
    }
    return out;
}

std::string SimReport::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["levelIndex"] = levelIndex;
    j["seed"] = seed;
    j["rounds"] = rounds;
    j["distance"] = {{"p10", distanceP10}, {"p50", distanceP50}, {"p90", distanceP90}};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SimKitTally& k : kits) {
        nlohmann::ordered_json e;
        e["kit"] = k.kit;
        e["stretch"] = k.stretch;
        e["reached"] = k.reached;
        e["deaths"] = k.DeathCount();
        e["deathRate"] = k.DeathRate();
        e["stretchMedianDeathRate"] = StretchMedianDeathRate(k.stretch);
        e["causes"] = nlohmann::ordered_json::object();
        for (const auto& [cause, count] : k.deaths) e["causes"][cause] = count;
        list.push_back(std::move(e));
    }
    j["kits"] = std::move(list);
    return j.dump(2) + "\n";
}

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

void SimRunner::ListKits() {
    const game::Session* session = game::Session::Of(m_app.world());
    const game::KitManager* kits = session ? session->kitManager.Get() : nullptr;
    if (!kits || !m_kits.empty()) return;
    const std::pair<const game::KitManager::KitList*, const char*> lists[] = {
        {&kits->startKits, "start"},
        {&kits->levelKitsEasy, "easy"},
        {&kits->levelKitsMedium, "medium"},
        {&kits->levelKitsHard, "hard"},
        {&kits->timeWarpKits, "portal"}};
    for (const auto& [list, stretch] : lists) {
        for (const auto& ref : *list) {
            if (m_kitByName.count(BaseName(ref.path()))) continue;  // listed twice: counted once
            m_kitByName[BaseName(ref.path())] = m_kits.size();
            m_kits.push_back({ref.path(), stretch, 0, {}});
        }
    }
    m_kitLastRound.assign(m_kits.size(), 0);
}

void SimRunner::NoteKit() {
    const game::Session* session = game::Session::Of(m_app.world());
    const game::KitManager* kits = session ? session->kitManager.Get() : nullptr;
    const game::Character* character = session ? session->character() : nullptr;
    if (!kits || !character) return;
    if (m_kits.empty()) ListKits();
    const engine::Vec3 at = character->transform().position();
    auto inside = [&](const game::LevelKit* kit) {
        if (!kit) return false;
        const engine::GameObject* start = kit->startPivot.Get();
        const engine::GameObject* end = kit->endPivot.Get();
        if (!start || !end) return false;
        const engine::Vec3 from = start->transform().position();
        const engine::Vec3 to = end->transform().position();
        // A column is centred on its x: the kit's first column starts half a
        // unit before its start pivot.
        return at.x >= from.x - 0.5f && at.x < to.x - 0.5f && std::fabs(at.y - from.y) < kKitBand;
    };
    const game::LevelKit* found = inside(kits->twKit.Get()) ? kits->twKit.Get() : nullptr;
    for (std::size_t i = 0; !found && i < kits->liveKits.size(); ++i)
        if (inside(kits->liveKits[i].Get())) found = kits->liveKits[i].Get();
    if (!found) return;
    auto it = m_kitByName.find(found->gameObject().name());
    if (it == m_kitByName.end()) return;
    m_currentKit = static_cast<int>(it->second);
    const int round = m_roundsPlayed + 1;
    if (m_kitLastRound[it->second] != round) {
        m_kitLastRound[it->second] = round;
        ++m_kits[it->second].reached;
    }
}

void SimRunner::NoteDeath(const std::string& cause) {
    if (m_currentKit >= 0) ++m_kits[static_cast<std::size_t>(m_currentKit)].deaths[cause];
}

SimReport SimRunner::Report() const {
    SimReport report;
    if (const game::GameLogic* logic = m_logic.Get();
        logic && m_options.level >= 0 && m_options.level < static_cast<int>(logic->levels.size()))
        report.level = logic->levels[static_cast<std::size_t>(m_options.level)];
    report.levelIndex = m_options.level;
    report.seed = m_options.seed;
    report.rounds = m_roundsPlayed;
    std::vector<double> sorted(m_distances.begin(), m_distances.end());
    std::sort(sorted.begin(), sorted.end());
    report.distanceP10 = static_cast<int>(Percentile(sorted, 0.10));
    report.distanceP50 = static_cast<int>(Percentile(sorted, 0.50));
    report.distanceP90 = static_cast<int>(Percentile(sorted, 0.90));
    report.kits = m_kits;
    return report;
}

bool SimRunner::WriteReport(const std::string& path, std::string& problem) const {
    const SimReport report = Report();
    const bool markdown = path.size() >= 3 && path.compare(path.size() - 3, 3, ".md") == 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << (markdown ? report.ToMarkdown() : report.ToJson());
    out.close();
    if (!out) {
        problem = "could not write the report to '" + path + "'";
        return false;
    }
    return true;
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
    m_currentKit = -1;
    const game::Session& session = *game::Session::Of(world);
    const bool tally = !m_options.reportPath.empty();

    while (true) {
        const game::KitManager* kits = session.kitManager.Get();
        TimedTick(kits && kits->isBuilding());
        ++result.frames;
        if (tally) NoteKit();
        if (m_roundOver) {
            m_roundOver = false;
            const game::Character* character = session.character();
            // The simulated player at the continue screen: the round's one
            // continue is taken when the game offers it, or by chance as if
            // by watching an advertisement.
            if (character && !character->hasContinued() &&
                (m_offered == game::PanelID::Continue || m_choices.Chance(m_options.continueRate))) {
                result.continued = true;
                if (tally) NoteDeath(DeathCause());
                logic->ContinueGame();
                continue;
            }
            result.death = DeathCause();
            if (tally) NoteDeath(result.death);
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
    m_distances.push_back(result.distance);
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
