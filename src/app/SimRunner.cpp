#include "app/SimRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <system_error>
#include <thread>

#include "app/GameApp.h"
#include "engine/assets/Assets.h"
#include "engine/assets/EnumMembers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/progression/SaveGame.h"
#include "game/progression/TutorialStages.h"
#include "game/session/GameLogic.h"
#include "game/session/KitManager.h"
#include "game/session/LevelKit.h"
#include "game/session/ScreenSwitcher.h"
#include "game/session/Session.h"
#include "game/session/autoplay/AutoplayBot.h"
#include "services/AdManager.h"
#include "ui/framework/Panel.h"
#include "ui/framework/PanelManager.h"
#include "ui/screens/ContinuePanel.h"
#include "ui/screens/EorPanel.h"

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

// The ad network's threads answer within microseconds when it has no
// delays; a network that has not settled after this long is reported and
// the run goes on (its lines may then differ from a replay's).
constexpr auto kMaxAdWait = std::chrono::seconds(30);

// A tap lands in the frame after it is made and a button acts once its press
// animation has played; a second tap on the same screen (one the button's
// shared cooldown swallowed) waits this many frames.
constexpr long kTapFrames = 30;

engine::GameObject* FindBelow(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        engine::GameObject& go = child->gameObject();
        if (go.name() == name) return &go;
        if (engine::GameObject* found = FindBelow(go, name)) return found;
    }
    return nullptr;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& label) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (label + "-XXXXXX")).string();
    if (ec) pattern = "/tmp/" + label + "-XXXXXX";
    if (mkdtemp(pattern.data())) m_path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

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
    : m_app(app), m_options(std::move(options)), m_ui(app.world()) {}

SimRunner::~SimRunner() = default;

bool SimRunner::InstallAdNetwork(std::string& message) {
    // The game's network starts over as one that answers at once: the run
    // waits for the network at every point where the game reads it, and a
    // wait of no length keeps runs fast. Its switch is set here, on exactly
    // when the policy watches ads, whatever the data folder's ads.cfg says,
    // so a seed replays the same rounds on any machine.
    const bool watches = m_options.continuePolicy == ContinuePolicy::Ad ||
                         m_options.continuePolicy == ContinuePolicy::Any;
    services::AdManager* ads = services::AdManager::Of(m_app.world());
    if (ads == nullptr) {
        message = "the game has no ad network";
        return false;
    }
    services::AdManager::Settings settings;
    settings.behaviour = services::AdManager::Behaviour::Ready;
    settings.loadDelay = settings.slowLoadDelay = settings.rewardAfter = std::chrono::milliseconds(0);
    ads->Restart(m_app.dataDir(), settings, watches);
    const auto giveUp = Clock::now() + kMaxAdWait;
    while (!ads->switchArrived() && Clock::now() < giveUp) std::this_thread::yield();
    if (!ads->switchArrived()) {
        message = "the simulator's ad switch could not be read";
        return false;
    }
    return true;
}

void SimRunner::SettleAds() {
    services::AdManager* ads = services::AdManager::Of(m_app.world());
    if (!ads) return;
    auto wait = [&] {
        const auto giveUp = Clock::now() + kMaxAdWait;
        while (!ads->settled()) {
            if (Clock::now() > giveUp) {
                engine::Log::Error("Sim: the ad network did not settle; the run goes on without waiting");
                return;
            }
            std::this_thread::yield();
        }
    };
    wait();
    if (!ads->showing()) {
        m_cardClosing = false;
        return;
    }
    // The card is up and its reward has come: the player closes it, and
    // the next frame hands the close (and the continue) over.
    if (!m_cardClosing && ads->rewardEarned()) {
        m_cardClosing = true;
        ads->CloseCard();
        wait();
    }
}

bool SimRunner::ScreenShown(game::PanelID screen) const {
    const ui::PanelManager* panels = ui::PanelManager::Of(m_app.world());
    return panels != nullptr && panels->IsScreenEnabled(screen);
}

engine::GameObject* SimRunner::ScreenButton(game::PanelID screen, std::string_view name) const {
    engine::GameObject* panel = m_ui.Find(screen, "");
    return panel ? FindBelow(*panel, name) : nullptr;
}

SimRunner::Setup SimRunner::Prepare(std::string& message) {
    engine::World& world = m_app.world();
    if (!InstallAdNetwork(message)) return Setup::Failed;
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

    // The simulated player needs the screens' buttons it taps.
    const std::pair<game::PanelID, const char*> buttons[] = {
        {game::PanelID::Continue, "Buy"}, {game::PanelID::Continue, "Watch"}, {game::PanelID::EOR, "PlayAgain"}};
    for (const auto& [screen, name] : buttons) {
        if (!ScreenButton(screen, name)) {
            message = fmt::format("the {} screen has no '{}' button", engine::EnumName(screen), name);
            return Setup::Failed;
        }
    }

    auto& bot = world.CreateGameObject("Autoplay").AddComponent<game::AutoplayBot>();
    bot.errorRate = m_options.errorRate;

    logic->currentLevelIndex = m_options.level;
    logic->BeginLoad();
    // The loader thread decides how many frames this takes: zero-length
    // frames keep the game clock at 0 meanwhile.
    const auto giveUp = Clock::now() + kMaxLoadingTime;
    while (Clock::now() < giveUp) {
        const auto start = Clock::now();
        world.Tick(0);
        if (session->character()) {
            // The load routine started the round (a player in the tutorial)
            // inside this frame: it is the build's first frame, timed on its
            // own (the next frame is the build's second, timed apart).
            const double ms = MillisecondsSince(start);
            m_maxBuildFrameMs = std::max(m_maxBuildFrameMs, ms);
            m_roundBuildMs = std::max(m_roundBuildMs, ms);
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

double SimRunner::TimedTick(bool buildFrame) {
    const auto start = Clock::now();
    m_app.world().Tick(kFrameSeconds);
    const double ms = MillisecondsSince(start) + m_pendingStartMs;
    if (buildFrame || m_pendingStartIsBuild) {
        m_maxBuildFrameMs = std::max(m_maxBuildFrameMs, ms);
        m_roundBuildMs = std::max(m_roundBuildMs, ms);
    }
    m_pendingStartMs = 0;
    m_pendingStartIsBuild = false;
    m_frameMs.push_back(ms);
    return ms;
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

bool SimRunner::AnswerContinue() {
    const ui::PanelManager* panels = ui::PanelManager::Of(m_app.world());
    const ui::Panel* panel = panels ? panels->panel(game::PanelID::Continue) : nullptr;
    const ui::ContinuePanel* screen = panel ? panel->gameObject().GetComponent<ui::ContinuePanel>() : nullptr;
    // An ad continue under way, or the countdown over: nothing to answer.
    if (!screen || screen->continuing || screen->transitioned) return false;
    engine::GameObject* buy = ScreenButton(game::PanelID::Continue, "Buy");
    engine::GameObject* watch = ScreenButton(game::PanelID::Continue, "Watch");
    const bool canBuy = buy && m_ui.WouldReceiveTap(*buy);
    const bool canWatch = watch && m_ui.WouldReceiveTap(*watch);
    engine::GameObject* choice = nullptr;
    switch (m_options.continuePolicy) {
        case ContinuePolicy::Never:
            break;
        case ContinuePolicy::Coins:
            if (canBuy) choice = buy;
            break;
        case ContinuePolicy::Ad:
            if (canWatch) choice = watch;
            break;
        case ContinuePolicy::Any:
            choice = canBuy ? buy : canWatch ? watch : nullptr;
            break;
    }
    return choice != nullptr && m_ui.Tap(*choice);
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
        SettleAds();
        const auto start = Clock::now();
        logic->StartGame();
        m_pendingStartMs = MillisecondsSince(start);
        m_pendingStartIsBuild = true;
        m_roundRunning = true;
    }
    m_currentKit = -1;
    game::Session& session = *game::Session::Of(world);
    const bool tally = !m_options.reportPath.empty();
    const game::SaveGame* save = world.GetService<game::SaveGame>();
    const engine::Handle<game::Character> character = session.character();
    auto takeCounters = [&] {
        const game::RoundStats& stats = game::Round::Of(world)->stats;
        result.distance = stats.distance;
        result.coins = stats.coinsCollected;
        result.gems = stats.gemsCollected;
        result.keys = stats.keysCollected;
        result.specialKeys = stats.specialKeysCollected;
        result.enemiesKilled = stats.enemiesKilled;
    };

    bool deathSeen = false;    // the current death has reached its screen
    bool leaving = false;      // play again has been tapped
    long lastTap = -kTapFrames;
    int coinsBeforeLeave = 0;
    while (true) {
        const game::Character* c = character.Get();
        services::AdManager* ads = services::AdManager::Of(world);
        // The screen choice after a death, the screens' ad buttons and the
        // next round's ad request all read the network: let it settle first.
        if (c == nullptr || c->IsDead() || (ads && ads->showing())) SettleAds();
        const game::KitManager* kits = session.kitManager.Get();
        const double ms = TimedTick(kits && kits->isBuilding());
        ++result.frames;
        if (leaving && result.teardownFrameMs == 0 && !character) {
            // The frame in which play again credited the round and freed it.
            result.teardownFrameMs = ms;
        }
        if (leaving && session.character() != nullptr && session.character() != character.Get()) {
            // The next round started in this frame (the frame of a level
            // build): its first build frame, reported with that round.
            m_maxBuildFrameMs = std::max(m_maxBuildFrameMs, ms);
            result.buildFrameMs = m_roundBuildMs;
            m_roundBuildMs = ms;
            result.saveCoins = save ? save->record().coins : 0;
            result.credited = result.saveCoins - coinsBeforeLeave;
            break;
        }
        if (tally) NoteKit();
        c = character.Get();
        if (c && c->IsDead()) {
            const bool atContinue = ScreenShown(game::PanelID::Continue);
            const bool atEnd = !atContinue && ScreenShown(game::PanelID::EOR);
            if (!deathSeen && (atContinue || atEnd)) {
                deathSeen = true;
                result.death = DeathCause();
                if (tally) NoteDeath(result.death);
            }
            const bool cardUp = ads && ads->showing();
            if (!cardUp && result.frames - lastTap >= kTapFrames) {
                if (atContinue && AnswerContinue()) lastTap = result.frames;
                if (atEnd) {
                    const ui::PanelManager* panels = ui::PanelManager::Of(world);
                    const ui::Panel* panel = panels ? panels->panel(game::PanelID::EOR) : nullptr;
                    const ui::EorPanel* eor = panel ? panel->gameObject().GetComponent<ui::EorPanel>() : nullptr;
                    engine::GameObject* again = ScreenButton(game::PanelID::EOR, "PlayAgain");
                    // Play again once the count-up has finished.
                    if (eor && eor->countingDone() && again && m_ui.WouldReceiveTap(*again)) {
                        takeCounters();
                        result.continued = c->hasContinued();
                        coinsBeforeLeave = save ? save->record().coins : 0;
                        leaving = m_ui.Tap(*again);
                        lastTap = result.frames;
                    }
                }
            }
        } else if (c && deathSeen) {
            deathSeen = false;  // back in the round after a continue
        }
        if (result.frames >= m_options.maxFrames) {
            // The simulator's own cut: the round is forfeited, uncredited,
            // and no screen is left up for the next one. A death already on
            // its screen keeps its cause.
            if (session.character() == character.Get() && character) {
                takeCounters();
                result.continued = character->hasContinued();
            }
            if (!deathSeen) result.death = "timeout";
            result.buildFrameMs = m_roundBuildMs;
            m_roundBuildMs = 0;
            result.saveCoins = save ? save->record().coins : 0;
            logic->ForfeitRound();
            if (game::ScreenSwitcher* screens = session.screens.Get()) screens->EnableOnlyScreen(game::PanelID::HUD);
            world.FlushDestroyed();
            m_roundRunning = false;
            break;
        }
    }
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
