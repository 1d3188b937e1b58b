#pragma once
// Drives whole rounds of a headless game with the autoplay bot: the engine
// behind `hoprun sim`, usable in-process by tests and benchmarks.
//
// A round ends as a player's does: the death opens the continue or the
// end-of-round screen, and the simulated player answers by tapping their
// buttons through the UI driver (ContinuePolicy decides which), waits for the
// end-of-round count-up to finish and leaves through play again, which
// credits the round to the save and starts the next round.
//
// Replays: everything random draws from the World's seeded source (the bot
// included), frames have the exact length 1/60 s, and while the level loads
// the world is stepped with zero-length frames, so how long the loader
// thread takes never shifts the game clock. The ad network runs on threads
// of its own: before every frame in which the game may read or hand over its
// state (the character is dead, or a card is up) the runner waits, in real
// time and without stepping the game, until the network has settled
// (AdManager::settled). Its house network answers at once (no load or reward
// delay) and is switched on only for the policies that watch ads. Only the
// measured times differ between runs.
//
// Timing: each frame's World::Tick is timed on the steady clock (game logic,
// physics, animation and the headless drawing pass, which draws nothing);
// a round started between frames adds its StartGame call to the next frame.
// A round the level's loader starts inside a frame of its own has that frame
// counted as its build's first frame, and the next frame as the second.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/SimCommand.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/session/PanelID.h"
#include "ui/framework/UiDriver.h"

namespace engine {
class GameObject;
}
namespace game {
class Character;
class GameLogic;
}

namespace app {

class GameApp;

struct SimRoundResult {
    int round = 0;  // from 1
    int level = 0;
    std::uint64_t seed = 0;
    int distance = 0;
    int coins = 0;
    int gems = 0;
    int keys = 0;
    int specialKeys = 0;
    int enemiesKilled = 0;
    // "fall", "hazard", "instadeath", "slime", "enemy", "damage" (cause not
    // recorded), "timeout" (cut by maxFrames while alive) or "other"
    std::string death;
    long frames = 0;
    bool continued = false;  // the round's one continue was taken
    int credited = 0;        // coins the end-of-round screen's leave credited
    int saveCoins = 0;       // coins in the save after the round
    // The slowest frame of this round's level build (its first frame
    // included), and the frame that freed the round after play again (0
    // when the round was cut instead). Timings: they differ between runs.
    double buildFrameMs = 0;
    double teardownFrameMs = 0;
};

// A folder made fresh under the system's temporary folder ("<label>-XXXXXX")
// and removed with everything in it when this goes; path() is empty when it
// could not be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& label);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct SimSummary {
    int rounds = 0;
    double meanDistance = 0;
    long frames = 0;
    double p50FrameMs = 0;
    double p99FrameMs = 0;
    double maxFrameMs = 0;
    // The slowest frame of any level build (its first frame included).
    double maxBuildFrameMs = 0;
};

// What one kit template of the level saw over a run.
struct SimKitTally {
    std::string kit;      // resource path of the template
    std::string stretch;  // "start", "easy", "medium", "hard" or "portal"
    int reached = 0;      // rounds in which the character stood in a copy of it
    std::map<std::string, int> deaths;  // by cause (a continued round can die twice)
    int DeathCount() const;
    // Deaths per round that reached it; 0 when never reached.
    double DeathRate() const;
};

struct SimReport {
    std::string level;
    int levelIndex = 0;
    std::uint64_t seed = 0;
    int rounds = 0;
    int distanceP10 = 0, distanceP50 = 0, distanceP90 = 0;
    std::vector<SimKitTally> kits;  // in the kit manager's list order
    // Median death rate of the stretch's kits that were reached; 0 if none.
    double StretchMedianDeathRate(const std::string& stretch) const;
    std::string ToMarkdown() const;
    std::string ToJson() const;
};

class SimRunner {
public:
    enum class Setup { Ok, LevelOutOfRange, Failed };

    SimRunner(GameApp& app, SimOptions options);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Loads the game scene, adds the bot and loads the level until the first
    // round has begun. `message` says what went wrong otherwise.
    Setup Prepare(std::string& message);
    // Plays one round to its end: its death (and continue) on the screens,
    // then play again, which starts the next round (the next call plays it).
    // A round that times out is forfeited; the next call starts a new one.
    SimRoundResult PlayRound();
    // Ends the last round and the session.
    void Finish();
    SimSummary Summary() const;
    // Kits reached and deaths in them, counted in every round played.
    SimReport Report() const;
    // Writes Report() to `path` (Markdown for ".md", else JSON).
    bool WriteReport(const std::string& path, std::string& problem) const;

private:
    void ListKits();
    // Which of the level's kits the character stands in now.
    void NoteKit();
    void NoteDeath(const std::string& cause);
    // One frame of the game, timed; returns its milliseconds.
    double TimedTick(bool buildFrame);
    const char* DeathCause() const;
    // The simulator's own house network in place of the game's, before the
    // game scene wakes. False (with `message`) when it cannot be set up.
    bool InstallAdNetwork(std::string& message);
    // Waits in real time, stepping nothing, until the ad network owes the
    // game nothing; a card whose reward has come is closed (and that close
    // waited for) here.
    void SettleAds();
    bool ScreenShown(game::PanelID screen) const;
    // The first object called `name` below the screen's panel, or null.
    engine::GameObject* ScreenButton(game::PanelID screen, std::string_view name) const;
    // The simulated player at the continue screen; true when it tapped.
    bool AnswerContinue();

    GameApp& m_app;
    SimOptions m_options;
    ui::UiDriver m_ui;
    bool m_cardClosing = false;  // the up card's close was asked for
    engine::Handle<game::GameLogic> m_logic;
    bool m_roundRunning = false;
    int m_roundsPlayed = 0;
    long m_totalDistance = 0;
    double m_pendingStartMs = 0;
    bool m_pendingStartIsBuild = false;
    std::vector<double> m_frameMs;
    double m_maxBuildFrameMs = 0;
    // The slowest build frame of the round being played so far (the next
    // round's first frame runs inside the loop of the one before it).
    double m_roundBuildMs = 0;
    std::vector<int> m_distances;
    std::vector<SimKitTally> m_kits;
    std::unordered_map<std::string, std::size_t> m_kitByName;  // a copy's object name -> m_kits
    std::vector<int> m_kitLastRound;  // the round (from 1) that last reached each kit
    int m_currentKit = -1;            // where the character stood last this round
};

}  // namespace app
