/*
 * Runs the sim command from its argument words to an exit code. ParseSimOptions turns the words
 * into options or the first error, and RunSimCommand then builds a headless GameApp, hands it to a
 * SimRunner and prints what the runner returns as JSON lines on stdout. Error messages go to
 * stderr, so stdout stays parseable. The runner's calls have a fixed order: Prepare once,
 * PlayRound per round, Finish, then the report and the summary, which read the totals that the
 * rounds left behind.
 */
#include "app/SimCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/SimRunner.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Succeeds only if the whole text is one number that fits T. "12x" fails because ptr stops at the
// x, an empty text or one too large for T fails through ec, and "-1" fails for an unsigned T such
// as the seed's.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseChance(const std::string& text, float& out) {
    // from_chars for float is not in g++ 12's library for every mode; strtof
    // with a full-match check does the same job.
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // NaN needs the isfinite test, since it compares false with both bounds and would otherwise
    // pass as a chance. Comparing end with the text's end refuses trailing characters, as in
    // "0.5x".
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 1) return false;
    out = v;
    return true;
}

// Keeps three decimals, that is whole microseconds: 1.23456 becomes 1234.56, rounds to 1235 and
// returns 1.235.
double RoundMs(double ms) {
    return std::round(ms * 1000.0) / 1000.0;
}

// dump() without an indent keeps the object on one line, so a reader can split the output at line
// ends. The flush lets a pipe see each round as soon as it is over, not when the buffer fills.
void PrintLine(const nlohmann::ordered_json& line) {
    std::fputs((line.dump() + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

std::optional<ContinuePolicy> ContinuePolicyByName(std::string_view name) {
    if (name == "never") return ContinuePolicy::Never;
    if (name == "coins") return ContinuePolicy::Coins;
    if (name == "ad") return ContinuePolicy::Ad;
    if (name == "any") return ContinuePolicy::Any;
    return std::nullopt;
}

// Must return the same words that ContinuePolicyByName accepts. Any leaves the switch for the last
// return, which also gives every path a value.
const char* ContinuePolicyName(ContinuePolicy policy) {
    switch (policy) {
        case ContinuePolicy::Never:
            return "never";
        case ContinuePolicy::Coins:
            return "coins";
        case ContinuePolicy::Ad:
            return "ad";
        case ContinuePolicy::Any:
            break;
    }
    return "any";
}

// The defaults and limits in this text are written by hand; a change in SimOptions or in
// ParseSimOptions's checks has to be repeated here.
std::string SimUsageText() {
    return "Usage: hoprun sim [options]\n"
           "\n"
           "Plays rounds headless with the autoplay bot as fast as possible, each to its end on\n"
           "the continue and end-of-round screens, which the simulated player answers by\n"
           "tapping their buttons. Prints one JSON object per round (round, level, seed,\n"
           "distance, coins, gems, keys, specialKeys, enemiesKilled, death, frames, continued,\n"
           "credited, saveCoins, buildFrameMs: the round's slowest level-build frame,\n"
           "teardownFrameMs: the frame that freed it after play again), then a summary\n"
           "(rounds, meanDistance, p50FrameMs, p99FrameMs, maxFrameMs, maxBuildFrameMs).\n"
           "The same seed, on the same save, prints the same\n"
           "rounds; only the *Ms figures vary. coins are the round's coins as the end-of-round\n"
           "screen counts them (a coin continue banks the coins collected before it),\n"
           "credited the coins its play-again credited to the save, saveCoins the save's\n"
           "coins afterwards.\n"
           "\n"
           "Options:\n"
           "  --level L           level index (0 home, 1 beach, 2 space, 3 lair); default 0\n"
           "  --rounds R          rounds to play (1 to 100000); default 1\n"
           "  --seed S            seed of the game's random source; default 1\n"
           "  --error-rate P      chance (0..1) that the bot hops when it should wait; default 0.05\n"
           "  --continue POLICY   how the player answers the continue screen: never (let the\n"
           "                      countdown run out), coins (pay when the coin button can be\n"
           "                      pressed), ad (watch an ad when one is offered) or any (coins,\n"
           "                      else an ad); default any. The simulator's ad network answers\n"
           "                      at once and is switched on for ad and any only.\n"
           "  --max-frames N      cut a round after N frames, uncredited (\"timeout\" unless the\n"
           "                      character had died); default 36000\n"
           "  --data-dir DIR      keep the save in DIR, carried over from run to run (default: a\n"
           "                      fresh save in a temporary folder, removed at the end)\n"
           "  --assets DIR        read assets from DIR (also HOPRUN_ASSETS)\n"
           "  --report FILE       write a balance report to FILE: per kit of the level, the rounds\n"
           "                      that reached it, the deaths in it by cause and its death rate;\n"
           "                      the level's distance p10, p50 and p90 (Markdown if FILE ends\n"
           "                      in .md, else JSON)\n"
           "  --verbose           show the game's log lines on stderr\n"
           "  --help              print this text\n";
}

// Reads left to right and stops at the first bad word. A repeated option keeps its last value, and
// --help does not end the scan, so a bad word after it is still an error.
SimParse ParseSimOptions(const std::vector<std::string>& args) {
    SimParse result;
    SimOptions& o = result.options;
    // Returns a copy of result, so a caller must look at error before it uses the options, which
    // may be half filled in.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Moves i on to the value, so the loop's own ++i then skips it. The next word is taken as
        // it is: in "--level --verbose" the value is "--verbose", which ParseNumber refuses.
        auto value = [&]() -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            result.help = true;
        } else if (a == "--level") {
            // Only the lower bound can be tested here; the level table is not loaded until
            // SimRunner::Prepare, which checks the upper one.
            if (!value() || !ParseNumber(v, o.level) || o.level < 0)
                return fail("--level needs a level index (0 or more)");
        } else if (a == "--rounds") {
            if (!value() || !ParseNumber(v, o.rounds) || o.rounds < 1 || o.rounds > 100000)
                return fail("--rounds needs a whole number from 1 to 100000");
        } else if (a == "--seed") {
            if (!value() || !ParseNumber(v, o.seed)) return fail("--seed needs a non-negative whole number");
        } else if (a == "--error-rate") {
            if (!value() || !ParseChance(v, o.errorRate))
                return fail("--error-rate needs a chance from 0 to 1");
        } else if (a == "--continue") {
            // A missing value and an unknown word both end as nullopt, so one message serves for
            // both.
            const std::optional<ContinuePolicy> policy = value() ? ContinuePolicyByName(v) : std::nullopt;
            if (!policy) return fail("--continue needs one of never, coins, ad or any");
            o.continuePolicy = *policy;
        } else if (a == "--max-frames") {
            if (!value() || !ParseNumber(v, o.maxFrames) || o.maxFrames < 1)
                return fail("--max-frames needs a whole number of frames (1 or more)");
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value() || v.empty()) return fail("--assets needs a folder");
            o.assetDir = v;
        } else if (a == "--report") {
            if (!value() || v.empty()) return fail("--report needs a file name");
            o.reportPath = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            return fail("unknown sim option '" + a + "'");
        }
    }
    return result;
}

int RunSimCommand(const std::vector<std::string>& args) {
    const SimParse parsed = ParseSimOptions(args);
    // Comes before the help test, so "--help" together with a bad option prints the error and
    // returns 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hoprun sim: %s\nTry 'hoprun sim --help'.\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.help) {
        std::fputs(SimUsageText().c_str(), stdout);
        return 0;
    }
    const SimOptions& sim = parsed.options;
    // Set before the game is made, so that the log lines of its start-up obey --verbose too.
    engine::Log::SetConsoleEnabled(sim.verbose);

    // Without --data-dir every run starts from a new player, so a seed
    // always replays the same rounds.
    std::optional<TemporaryFolder> freshSave;
    if (sim.dataDir.empty()) {
        freshSave.emplace("hoprun-sim");
        // An empty path is how TemporaryFolder reports that the folder could not be made.
        if (freshSave->path().empty()) {
            std::fputs("hoprun sim: could not make a temporary folder for the run's save\n", stderr);
            return 1;
        }
    }
    Options options;
    options.headless = true;
    options.seed = sim.seed;
    options.dataDir = freshSave ? freshSave->path().string() : sim.dataDir;
    options.assetDir = sim.assetDir;

    {
        // The game lives in an inner block, and freshSave outside it, so on every way out the game
        // is destroyed before its save folder is removed.
        GameApp game(options, /*windowed=*/false);
        if (!game.Init()) {
            std::fputs("hoprun sim: the game could not start (run with --verbose for the reasons)\n", stderr);
            return 1;
        }
        SimRunner runner(game, sim);
        std::string message;
        // PlayRound depends on this: Prepare finds the GameLogic, adds the bot and loads the
        // level. Only a level outside the table counts as a refused option (2); other failures
        // return 1.
        switch (runner.Prepare(message)) {
            case SimRunner::Setup::Ok:
                break;
            case SimRunner::Setup::LevelOutOfRange:
                std::fprintf(stderr, "hoprun sim: %s\n", message.c_str());
                return 2;
            case SimRunner::Setup::Failed:
                std::fprintf(stderr, "hoprun sim: %s\n", message.c_str());
                return 1;
        }
        // All rounds share one game and one save, so coins credited in one round are there for the
        // next. PlayRound usually returns with the following round already started by its
        // play-again tap.
        for (int r = 0; r < sim.rounds; ++r) {
            const SimRoundResult round = runner.PlayRound();
            nlohmann::ordered_json line;
            // ordered_json prints the keys in the order they are assigned here.
            line["round"] = round.round;
            line["level"] = round.level;
            line["seed"] = round.seed;
            line["distance"] = round.distance;
            line["coins"] = round.coins;
            line["gems"] = round.gems;
            line["keys"] = round.keys;
            line["specialKeys"] = round.specialKeys;
            line["enemiesKilled"] = round.enemiesKilled;
            line["death"] = round.death;
            line["frames"] = round.frames;
            line["continued"] = round.continued;
            line["credited"] = round.credited;
            line["saveCoins"] = round.saveCoins;
            line["buildFrameMs"] = RoundMs(round.buildFrameMs);
            line["teardownFrameMs"] = RoundMs(round.teardownFrameMs);
            PrintLine(line);
        }
        // Ends the round that the last play-again tap may have started, which is not counted in
        // the totals, and then tells the game logic that the application quits. No PlayRound may
        // follow.
        runner.Finish();
        if (!sim.reportPath.empty()) {
            std::string problem;
            // PlayRound tallies kits only when reportPath is set. If writing fails, the round
            // lines are already out but the summary is not printed.
            if (!runner.WriteReport(sim.reportPath, problem)) {
                std::fprintf(stderr, "hoprun sim: %s\n", problem.c_str());
                return 1;
            }
        }
        // The percentiles are nearest-rank over all timed frames: with 150 frames, p99 takes rank
        // ceil(148.5), the 149th smallest. maxBuildFrameMs can exceed maxFrameMs, because a build
        // frame timed inside Prepare counts only towards the former.
        const SimSummary s = runner.Summary();
        nlohmann::ordered_json summary;
        summary["rounds"] = s.rounds;
        summary["meanDistance"] = s.meanDistance;
        summary["frames"] = s.frames;
        summary["p50FrameMs"] = RoundMs(s.p50FrameMs);
        summary["p99FrameMs"] = RoundMs(s.p99FrameMs);
        summary["maxFrameMs"] = RoundMs(s.maxFrameMs);
        summary["maxBuildFrameMs"] = RoundMs(s.maxBuildFrameMs);
        PrintLine(summary);
    }
    return 0;
}

}  // namespace app
