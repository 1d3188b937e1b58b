#pragma once
// `hoprun sim`: plays rounds headless with the autoplay bot as fast as the
// machine allows and prints one JSON object per round, then a summary line
// (see SimUsageText). The same seed prints the same rounds; only the timing
// figures (names ending in "Ms") change from run to run.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct SimOptions {
    int level = 0;
    int rounds = 1;
    std::uint64_t seed = 1;
    // Chance that the bot hops into an unsafe column when it should wait.
    float errorRate = 0.05f;
    // Chance that the simulated player takes the round's one continue at its
    // first death when the game itself offers none (as if by watching a
    // rewarded advertisement); a continue the game offers is always taken.
    float continueRate = 0.5f;
    // A round still going after this many frames ends as "timeout".
    long maxFrames = 36000;
    std::string assetDir;  // empty: the built-in asset root
    // Where to write the balance report (see SimRunner::Report); empty: none.
    // A name ending in ".md" gets a Markdown table, any other JSON.
    std::string reportPath;
    bool verbose = false;  // game log lines on stderr
};

struct SimParse {
    SimOptions options;
    bool help = false;
    std::string error;  // non-empty: refuse with exit code 2
};

// `args` are the words after "sim".
SimParse ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsageText();

// The whole command: parse, run, print. Exit code: 0 done, 1 the game could
// not start, 2 refused options (also a level outside the game's level table).
int RunSimCommand(const std::vector<std::string>& args);

}  // namespace app
