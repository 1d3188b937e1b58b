#pragma once
// `hoprun sim`: plays rounds headless with the autoplay bot as fast as the
// machine allows and prints one JSON object per round, then a summary line
// (see SimUsageText). The same seed from the same save (a fresh one unless
// --data-dir keeps it) prints the same rounds; only the timing figures
// (names ending in "Ms") change from run to run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How the simulated player answers the continue screen: never (the countdown
// falls through), with coins when the coin button can be pressed, by watching
// an ad when one is offered, or coins first and else an ad.
enum class ContinuePolicy { Never, Coins, Ad, Any };

struct SimOptions {
    int level = 0;
    int rounds = 1;
    std::uint64_t seed = 1;
    // Chance that the bot hops into an unsafe column when it should wait.
    float errorRate = 0.05f;
    ContinuePolicy continuePolicy = ContinuePolicy::Any;
    // A round still going after this many frames ends as "timeout".
    long maxFrames = 36000;
    std::string assetDir;  // empty: the built-in asset root
    // The run's save lives here and is kept (it carries over to the next
    // run); empty: a fresh temporary folder, removed at the end.
    std::string dataDir;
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
// "never", "coins", "ad", "any"; nothing for any other word.
std::optional<ContinuePolicy> ContinuePolicyByName(std::string_view name);
const char* ContinuePolicyName(ContinuePolicy policy);
std::string SimUsageText();

// The whole command: parse, run, print. Exit code: 0 done, 1 the game could
// not start, 2 refused options (also a level outside the game's level table).
int RunSimCommand(const std::vector<std::string>& args);

}  // namespace app
