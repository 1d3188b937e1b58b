// The simulator and the round started from the command line: options
// refused with clear messages, the level table's bounds, and replays — the
// same seed plays the same rounds, in-process and through the built game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "app/GameApp.h"
#include "app/PlayLevel.h"
#include "app/SimCommand.h"
#include "app/SimRunner.h"
#include "support/TestSupport.h"

namespace sessiontest {
namespace {

// One command line with the options set is checked field by field, then a table of bad ones, where
// each must give an error that names its option.
TEST(SimOptions, ParsesEveryOptionAndRefusesBadValues) {
    auto ok = app::ParseSimOptions({"--level", "1", "--rounds", "50", "--seed", "42", "--error-rate", "0.2",
                                    "--continue", "coins", "--max-frames", "600", "--data-dir", "saves",
                                    "--verbose"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.options.level, 1);
    EXPECT_EQ(ok.options.rounds, 50);
    EXPECT_EQ(ok.options.seed, 42u);
    EXPECT_FLOAT_EQ(ok.options.errorRate, 0.2f);
    EXPECT_EQ(ok.options.continuePolicy, app::ContinuePolicy::Coins);
    EXPECT_EQ(ok.options.dataDir, "saves");
    // With no arguments the policy falls back to Any, which is also what Run below uses by
    // default.
    EXPECT_EQ(app::ParseSimOptions({}).options.continuePolicy, app::ContinuePolicy::Any);
    // Goes from name to policy and back, so the two lookups can't drift apart for these names.
    for (const char* name : {"never", "coins", "ad", "any"})
        EXPECT_STREQ(app::ContinuePolicyName(*app::ContinuePolicyByName(name)), name);
    EXPECT_EQ(ok.options.maxFrames, 600);
    EXPECT_TRUE(ok.options.verbose);
    EXPECT_TRUE(app::ParseSimOptions({"--help"}).help);

    struct Bad {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Covers missing values, values just outside a range (0 and 100001 rounds), wrong types and
    // unknown words. "Coins" shows that policy names are case-sensitive. "nan" needs its own case
    // because every ordered comparison with NaN is false, so a check for "below 0 or above 1"
    // would let it through.
    const std::vector<Bad> bad = {
        {{"--level"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--level", "two"}, "--level"},
        {{"--rounds", "0"}, "--rounds"},
        {{"--rounds", "100001"}, "--rounds"},
        {{"--rounds", "3.5"}, "--rounds"},
        {{"--seed", "-4"}, "--seed"},
        {{"--error-rate", "1.5"}, "--error-rate"},
        {{"--error-rate", "nan"}, "--error-rate"},
        {{"--continue"}, "--continue needs one of never, coins, ad or any"},
        {{"--continue", "sometimes"}, "--continue needs one of never, coins, ad or any"},
        {{"--continue", "Coins"}, "--continue"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--max-frames", "0"}, "--max-frames"},
        {{"--headless"}, "unknown sim option '--headless'"},
    };
    for (const auto& b : bad) {
        auto r = app::ParseSimOptions(b.args);
        // A bad command line that is accepted with an empty error fails here too, since find then
        // returns npos.
        EXPECT_NE(r.error.find(b.mentions), std::string::npos)
            << "'" << r.error << "' should mention " << b.mentions;
    }
}

TEST(PlayLevelOption, IsTakenOutOfTheArgumentsOrRefused) {
    // The option sits between two others, so taking it out must close the gap: six arguments
    // become four, in their old order.
    std::vector<std::string> args = {"--frames", "300", "--play-level", "2", "--seed", "5"};
    auto taken = app::TakePlayLevelOption(args);
    EXPECT_TRUE(taken.error.empty());
    EXPECT_EQ(taken.level, 2);
    EXPECT_EQ(args, (std::vector<std::string>{"--frames", "300", "--seed", "5"}));

    std::vector<std::string> none = {"--headless"};
    EXPECT_FALSE(app::TakePlayLevelOption(none).level);
    // Each list is copied into the loop variable because TakePlayLevelOption edits its argument in
    // place and the elements of an initializer list are const.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--play-level"}, std::vector<std::string>{"--play-level", "-1"},
          std::vector<std::string>{"--play-level", "home"}}) {
        EXPECT_NE(app::TakePlayLevelOption(bad).error.find("--play-level"), std::string::npos);
    }
}

// In-process runs of the simulator on a fresh game each.
class SimRunnerTest : public SessionFixture {
protected:
    void SetUp() override {}  // each run starts its own game

    // 150 s: a round's play (twice with a continue), its screens and
    // their countdowns; short enough to run often.
    static constexpr int kMaxFrames = 9000;

    // Plays `rounds` rounds in one game and returns their results. StartApp empties the data
    // folder, so no coins carry over from an earlier call, while rounds within a call share one
    // save. `setup` and `message` are optional outputs and may be null.
    std::vector<app::SimRoundResult> Run(std::uint64_t seed, int level, int rounds,
                                         app::SimRunner::Setup* setup = nullptr,
                                         std::string* message = nullptr,
                                         app::ContinuePolicy policy = app::ContinuePolicy::Any) {
        StartApp(seed);
        app::SimOptions options;
        // The game and the simulated player's options get the same seed, so one number fixes a
        // whole run.
        options.seed = seed;
        options.level = level;
        options.rounds = rounds;
        options.continuePolicy = policy;
        options.maxFrames = kMaxFrames;
        // The runner is local and refers to the current game; it is gone before the next Run
        // replaces that game.
        app::SimRunner runner(app(), options);
        std::string why;
        const auto result = runner.Prepare(why);
        if (setup) *setup = result;
        if (message) *message = why;
        std::vector<app::SimRoundResult> out;
        // The outputs are filled in before this return, so a refused setup gives an empty list
        // together with its reason.
        if (result != app::SimRunner::Setup::Ok) return out;
        for (int r = 0; r < rounds; ++r) out.push_back(runner.PlayRound());
        runner.Finish();
        return out;
    }
};

// The level goes straight into SimOptions, so it is Prepare that refuses it and not the option
// parser. The expected count comes from the real level table: adding a level means changing "4
// levels" here.
TEST_F(SimRunnerTest, ALevelOutsideTheTableIsRefusedWithTheTablesSize) {
    app::SimRunner::Setup setup{};
    std::string message;
    Run(1, 9, 1, &setup, &message);
    EXPECT_EQ(setup, app::SimRunner::Setup::LevelOutOfRange);
    EXPECT_NE(message.find("--level 9 is out of range"), std::string::npos) << message;
    EXPECT_NE(message.find("4 levels"), std::string::npos) << message;
}

TEST_F(SimRunnerTest, TheSameSeedPlaysTheSameRounds) {
    const auto first = Run(42, 0, 3);
    const auto second = Run(42, 0, 3);
    // Both sizes are asserted first because the loop indexes `second` by the length of `first`.
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        EXPECT_EQ(first[i].round, static_cast<int>(i + 1));
        EXPECT_EQ(first[i].distance, second[i].distance);
        EXPECT_EQ(first[i].coins, second[i].coins);
        EXPECT_EQ(first[i].death, second[i].death);
        EXPECT_EQ(first[i].frames, second[i].frames);
        EXPECT_EQ(first[i].continued, second[i].continued);
        EXPECT_EQ(first[i].credited, second[i].credited);
        EXPECT_EQ(first[i].saveCoins, second[i].saveCoins);
        // Two runs in which nothing happened would also be equal, so each round must get somewhere
        // and end for a cause other than "other".
        EXPECT_GT(first[i].distance, 0);
        EXPECT_NE(first[i].death, "other");
    }
}

TEST_F(SimRunnerTest, TheSimulatedPlayerAnswersTheContinueScreenByItsPolicy) {
    // Watching ads, every round that ends on its screens was continued, and
    // a continue costs nothing: the save grows by what play again credits
    // (a round cut by the frame limit credits nothing, even one cut while
    // its death's screen is up, which keeps the death's cause).
    const auto watched = Run(5, 0, 3, nullptr, nullptr, app::ContinuePolicy::Ad);
    ASSERT_EQ(watched.size(), 3u);
    // `saved` is a running total from an empty save: credits of 3, 0 and 5 would have to show
    // saveCoins of 3, 3 and 8.
    int saved = 0, ended = 0;
    for (const app::SimRoundResult& r : watched) {
        SCOPED_TRACE("round " + std::to_string(r.round));
        // Fewer frames than the limit means the round ended by itself. Only then are the continue
        // and the credit checked; the save total is checked for cut rounds as well.
        if (r.frames < kMaxFrames) {
            ++ended;
            EXPECT_TRUE(r.continued);
            EXPECT_EQ(r.credited, r.coins);
        }
        saved += r.credited;
        EXPECT_EQ(r.saveCoins, saved);
    }
    EXPECT_GT(ended, 0) << "no round ended on its screens: the test shows nothing";
    // The same seed and level again, with only the policy changed.
    for (const app::SimRoundResult& r : Run(5, 0, 3, nullptr, nullptr, app::ContinuePolicy::Never))
        EXPECT_FALSE(r.continued) << "round " << r.round;
}

// The built game, run as a separate process with its output captured.
struct Process {
    // Stays -1 when the pipes can't be made, and is also used for a process ended by a signal. A
    // real exit status is 0 to 255, so the two can't be confused.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Forks, points the child's stdout and stderr at two pipes and runs the game in it, while the
// parent reads both pipes to their end and then collects the exit status.
Process RunGame(const std::vector<std::string>& args) {
    Process run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return run;
    const std::string binary = testsupport::GameBinary().string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        std::vector<char*> argv;
        // execv wants pointers to non-const char. They point into `binary` and `args`, which
        // outlive the call, and the list must end with a null pointer.
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only if execv fails. _exit leaves without running the exit handlers or flushing
        // the stdio buffers that the child inherited from the test process.
        _exit(127);
    }
    // read reports the end of a pipe only once every write end is closed. If the parent kept its
    // own copies open, the drains below would never return.
    close(outPipe[1]);
    close(errPipe[1]);
    auto drain = [](int fd, std::string& into) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<size_t>(n));
        close(fd);
    };
    // The summary is small; stderr is read after stdout closes.
    drain(outPipe[0], run.out);
    drain(errPipe[0], run.err);
    int status = 0;
    // Waiting comes after the reading: a child blocked on a full pipe would never exit if the
    // parent waited for it first.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every line as JSON with the timing figures (names ending in "Ms") removed.
std::vector<nlohmann::json> WithoutTimings(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // The false makes parse return a discarded value instead of throwing, so a bad line is
        // reported and left out, and the callers' size checks notice it too.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
        if (j.is_discarded()) continue;
        for (auto it = j.begin(); it != j.end();) {
            const std::string& key = it.key();
            // erase already returns the following entry, so the iterator moves on only when the
            // key is kept. The length test comes first to keep size() - 2 from wrapping around on
            // short keys. "p50FrameMs" is dropped, "meanDistance" stays.
            it = key.size() > 2 && key.compare(key.size() - 2, 2, "Ms") == 0 ? j.erase(it) : std::next(it);
        }
        lines.push_back(std::move(j));
    }
    return lines;
}

// Skips its tests when the game can't be run this way. The file check comes first, so nothing is
// launched when there is no binary.
class SimBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(testsupport::GameBinary()))
            GTEST_SKIP() << "the game binary is not built";
        if (RunGame({"sim", "--help"}).exitCode != 0)
            GTEST_SKIP() << "this build's command line has no sim command";
    }
};

TEST_F(SimBinaryTest, TheSameSeedPrintsTheSameRoundsAndSummary) {
    const std::vector<std::string> args = {"sim",  "--level",      "0",   "--rounds", "4", "--seed",
                                           "2024", "--max-frames", "2400"};
    const Process a = RunGame(args);
    const Process b = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // Timings differ from run to run even when the rounds are identical, so they are removed
    // before the comparison.
    const auto la = WithoutTimings(a.out);
    const auto lb = WithoutTimings(b.out);
    ASSERT_EQ(la.size(), 5u) << a.out;  // four rounds and the summary
    EXPECT_EQ(la, lb);
    for (const char* key : {"round", "level", "seed", "distance", "coins", "death", "frames", "continued", "credited",
                            "saveCoins"})
        EXPECT_TRUE(la[0].contains(key)) << key;
    for (const char* key : {"rounds", "meanDistance"}) EXPECT_TRUE(la[4].contains(key)) << key;
    // The timing keys are gone from `la`, so they are looked up in the raw output: the summary
    // from the last opening brace, which works while it holds no nested object, and the first
    // round up to the first newline.
    const nlohmann::json summary = nlohmann::json::parse(a.out.substr(a.out.rfind('{')));
    for (const char* key : {"p50FrameMs", "p99FrameMs", "maxFrameMs"})
        EXPECT_TRUE(summary.contains(key)) << key;
    const nlohmann::json first = nlohmann::json::parse(a.out.substr(0, a.out.find('\n')));
    for (const char* key : {"buildFrameMs", "teardownFrameMs"}) EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(la[4]["rounds"], 4);
}

TEST_F(SimBinaryTest, ASaveKeptInADataFolderCarriesItsCoinsAndReplaysTheSameRounds) {
    // Two folders, each played twice: the same seed on the same save prints
    // the same rounds, and the second run starts from the coins the first
    // left. Never continuing, the save grows by exactly what each round's
    // play again credits.
    testsupport::TempDataDir a("sim-carry-a");
    testsupport::TempDataDir b("sim-carry-b");
    // Plays three rounds on the given folder and returns only the round lines, so the comparisons
    // below leave the summary out.
    auto run = [](const testsupport::TempDataDir& dir) {
        const Process p = RunGame({"sim", "--level", "0", "--rounds", "3", "--seed", "11", "--max-frames", "30000",
                                   "--continue", "never", "--data-dir", dir.path().string()});
        EXPECT_EQ(p.exitCode, 0) << p.err;
        auto lines = WithoutTimings(p.out);
        EXPECT_EQ(lines.size(), 4u) << p.out;
        // The EXPECT above doesn't stop the lambda, and pop_back on an empty vector is undefined.
        if (!lines.empty()) lines.pop_back();  // the summary
        return lines;
    };
    // The order matters within a folder: a1 has to finish before a2, which picks up its save. The
    // runs on the other folder don't affect it.
    const auto a1 = run(a), b1 = run(b);
    const auto a2 = run(a), b2 = run(b);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
    EXPECT_NE(a1, a2) << "the second run starts from the first one's save";
    // Not reset between the two runs: if a1 ended with 12 coins, the first line of a2 must show 12
    // plus its own credit.
    int saved = 0;
    int credited = 0;
    for (const auto* lines : {&a1, &a2}) {
        for (const nlohmann::json& line : *lines) {
            SCOPED_TRACE(line.dump());
            EXPECT_EQ(line["continued"], false);
            // A round cut by the frame limit credits nothing and would break the next check, hence
            // the generous limit of 30000 frames.
            EXPECT_NE(line["death"], "timeout");
            EXPECT_EQ(line["credited"], line["coins"]) << "play again credits the round's coins";
            saved += line["credited"].get<int>();
            credited += line["credited"].get<int>();
            EXPECT_EQ(line["saveCoins"], saved);
        }
    }
    EXPECT_GT(credited, 0) << "no coins were credited: the test shows nothing";
}

// Level 12 is a well-formed number and is refused as out of range, while "zero" and "always" are
// bad option values; all of them end in exit code 2. The refused level must also leave stdout
// empty, so a reader of the JSON lines gets none.
TEST_F(SimBinaryTest, RefusesALevelOutsideTheTableAndBadOptionsWithExitCode2) {
    const Process level = RunGame({"sim", "--level", "12", "--rounds", "1"});
    EXPECT_EQ(level.exitCode, 2);
    EXPECT_NE(level.err.find("out of range"), std::string::npos) << level.err;
    EXPECT_TRUE(level.out.empty());
    EXPECT_EQ(RunGame({"sim", "--rounds", "zero"}).exitCode, 2);
    const Process policy = RunGame({"sim", "--continue", "always"});
    EXPECT_EQ(policy.exitCode, 2);
    EXPECT_NE(policy.err.find("--continue needs one of never, coins, ad or any"), std::string::npos) << policy.err;
    EXPECT_NE(RunGame({"sim", "--help"}).out.find("--continue POLICY"), std::string::npos);
    // The same exit code is expected without the sim command, when the game itself is given a bad
    // level.
    EXPECT_EQ(RunGame({"--play-level", "x"}).exitCode, 2);
}

}  // namespace
}  // namespace sessiontest
