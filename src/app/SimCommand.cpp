#include "app/SimCommand.h"

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/SimRunner.h"
#include "engine/core/Log.h"

namespace app {
namespace {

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
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 1) return false;
    out = v;
    return true;
}

// A fresh folder for the run's save, removed again at the end: every run
// starts from a new player, so a seed always replays the same rounds.
class TemporaryDataDir {
public:
    TemporaryDataDir() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "hoprun-sim-XXXXXX").string();
        if (ec) pattern = "/tmp/hoprun-sim-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryDataDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

double RoundMs(double ms) {
    return std::round(ms * 1000.0) / 1000.0;
}

void PrintLine(const nlohmann::ordered_json& line) {
    std::fputs((line.dump() + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

std::string SimUsageText() {
    return "Usage: hoprun sim [options]\n"
           "\n"
           "Plays rounds headless with the autoplay bot as fast as possible. Prints one JSON\n"
           "object per round (round, level, seed, distance, coins, gems, keys,\n"
           "specialKeys, enemiesKilled, death, frames, continued),\n"
           "then a summary (rounds, meanDistance, p50FrameMs, p99FrameMs, maxFrameMs,\n"
           "maxBuildFrameMs). The same seed prints the same rounds; only the *Ms figures vary.\n"
           "\n"
           "Options:\n"
           "  --level L           level index (0 home, 1 beach, 2 space, 3 lair); default 0\n"
           "  --rounds R          rounds to play (1 to 100000); default 1\n"
           "  --seed S            seed of the game's random source; default 1\n"
           "  --error-rate P      chance (0..1) that the bot hops when it should wait; default 0.05\n"
           "  --continue-rate P   chance (0..1) of taking a round's continue unoffered; default 0.5\n"
           "  --max-frames N      end a round as \"timeout\" after N frames; default 36000\n"
           "  --assets DIR        read assets from DIR (also HOPRUN_ASSETS)\n"
           "  --report FILE       write a balance report to FILE: per kit of the level, the rounds\n"
           "                      that reached it, the deaths in it by cause and its death rate;\n"
           "                      the level's distance p10, p50 and p90 (Markdown if FILE ends\n"
           "                      in .md, else JSON)\n"
           "  --verbose           show the game's log lines on stderr\n"
           "  --help              print this text\n";
}

SimParse ParseSimOptions(const std::vector<std::string>& args) {
    SimParse result;
    SimOptions& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        auto value = [&]() -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            result.help = true;
        } else if (a == "--level") {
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
        } else if (a == "--continue-rate") {
            if (!value() || !ParseChance(v, o.continueRate))
                return fail("--continue-rate needs a chance from 0 to 1");
        } else if (a == "--max-frames") {
            if (!value() || !ParseNumber(v, o.maxFrames) || o.maxFrames < 1)
                return fail("--max-frames needs a whole number of frames (1 or more)");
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
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "hoprun sim: %s\nTry 'hoprun sim --help'.\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.help) {
        std::fputs(SimUsageText().c_str(), stdout);
        return 0;
    }
    const SimOptions& sim = parsed.options;
    engine::Log::SetConsoleEnabled(sim.verbose);

    TemporaryDataDir dataDir;
    if (dataDir.path().empty()) {
        std::fputs("hoprun sim: could not make a temporary folder for the run's save\n", stderr);
        return 1;
    }
    Options options;
    options.headless = true;
    options.seed = sim.seed;
    options.dataDir = dataDir.path().string();
    options.assetDir = sim.assetDir;

    {
        GameApp game(options, /*windowed=*/false);
        if (!game.Init()) {
            std::fputs("hoprun sim: the game could not start (run with --verbose for the reasons)\n", stderr);
            return 1;
        }
        SimRunner runner(game, sim);
        std::string message;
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
        for (int r = 0; r < sim.rounds; ++r) {
            const SimRoundResult round = runner.PlayRound();
            nlohmann::ordered_json line;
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
            PrintLine(line);
        }
        runner.Finish();
        if (!sim.reportPath.empty()) {
            std::string problem;
            if (!runner.WriteReport(sim.reportPath, problem)) {
                std::fprintf(stderr, "hoprun sim: %s\n", problem.c_str());
                return 1;
            }
        }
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
