// The simulator's balance report: every kit of the level listed with its
// stretch, the rounds that reached each, deaths in it adding up to the
// rounds' deaths, distance percentiles from the rounds played; and the
// stretch medians and tables worked out by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/SimCommand.h"
#include "app/SimRunner.h"
#include "support/HeadlessGame.h"

namespace {

// Builds the tallies by hand, with no game running, so rates, medians and ratios can be checked by
// plain arithmetic. The order of the kits matters, since later lines pick them by index: 2 is C
// and 3 is D.
TEST(SimReport, StretchMediansAndTheMarkdownTable) {
    app::SimReport report;
    report.level = "Beach";
    report.levelIndex = 1;
    report.rounds = 10;
    auto kit = [](const char* path, const char* stretch, int reached, int deaths) {
        app::SimKitTally t{path, stretch, reached, {}};
        // A count of zero adds no entry, so D and F keep an empty cause map, the case where the
        // table's last cell reads "-".
        if (deaths) t.deaths["hazard"] = deaths;
        return t;
    };
    report.kits = {kit("Kits/Beach/A", "easy", 10, 1), kit("Kits/Beach/B", "easy", 10, 3),
                   kit("Kits/Beach/C", "easy", 5, 4), kit("Kits/Beach/D", "easy", 0, 0),  // never reached: left out
                   kit("Kits/Beach/E", "hard", 4, 2), kit("Kits/Beach/F", "start", 10, 0)};
    report.kits[2].deaths["enemy"] = 1;  // C: 5 deaths in 5 rounds
    EXPECT_DOUBLE_EQ(report.kits[2].DeathRate(), 1.0);
    // No round reached D, so its rate would be 0 / 0; it has to read as zero, not NaN.
    EXPECT_DOUBLE_EQ(report.kits[3].DeathRate(), 0.0);
    EXPECT_DOUBLE_EQ(report.StretchMedianDeathRate("easy"), 0.3);  // of 0.1, 0.3, 1.0
    EXPECT_DOUBLE_EQ(report.StretchMedianDeathRate("hard"), 0.5);
    EXPECT_DOUBLE_EQ(report.StretchMedianDeathRate("medium"), 0.0);  // no kit

    const std::string table = report.ToMarkdown();
    // The sixth cell is the kit's rate over its stretch's median, 1.0 / 0.3 = 3.33. Causes come in
    // name order, enemy before hazard, although hazard was added first.
    EXPECT_NE(table.find("| C | easy | 5 | 5 | 1.000 | 3.33 | enemy 1, hazard 4 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| D | easy | 0 | 0 | 0.000 | 0.00 | - |"), std::string::npos) << table;
    // F is the only start kit, so its stretch median is 0 and there is no ratio to show. D gets
    // 0.00 instead because the easy median is 0.3.
    EXPECT_NE(table.find("| F | start | 10 | 0 | 0.000 | - | - |"), std::string::npos) << table;
    const auto json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["kits"].size(), 6u);
    EXPECT_EQ(json["kits"][2]["causes"]["hazard"], 4);
}

TEST(SimReport, CountsTheRoundsOfARunKitByKit) {
    auto parsed = app::ParseSimOptions({"--level", "1", "--report", "beach.md"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.reportPath, "beach.md");
    EXPECT_NE(app::ParseSimOptions({"--report"}).error.find("--report"), std::string::npos);

    testsupport::TempDataDir data("sim-report");
    auto game = testsupport::MakeHeadlessGame(data.path(), 5);
    ASSERT_TRUE(game->Init());
    app::SimOptions options = parsed.options;
    options.seed = 5;
    options.rounds = 4;
    options.maxFrames = 3000;
    app::SimRunner runner(*game, options);
    std::string why;
    ASSERT_EQ(runner.Prepare(why), app::SimRunner::Setup::Ok) << why;
    int deaths = 0;
    std::vector<int> distances;
    for (int r = 0; r < options.rounds; ++r) {
        const app::SimRoundResult round = runner.PlayRound();
        // A continued round holds an extra death, the one before the continue. A round ending in
        // "timeout" adds none for its end, so continued and then timed out gives 0 + 1 = 1.
        deaths += (round.death != "timeout") + (round.continued ? 1 : 0);
        distances.push_back(round.distance);
    }
    runner.Finish();
    const app::SimReport report = runner.Report();
    EXPECT_EQ(report.level, "Beach");
    EXPECT_EQ(report.rounds, options.rounds);

    // The kit manager's lists, each kit once, in order.
    ASSERT_FALSE(report.kits.empty());
    EXPECT_EQ(report.kits.front().stretch, "start");
    EXPECT_EQ(report.kits.back().stretch, "portal");
    int startReached = 0, reachedInAll = 0, counted = 0;
    for (const app::SimKitTally& k : report.kits) {
        EXPECT_EQ(k.kit.rfind("Kits/Beach/", 0), 0u) << k.kit;
        EXPECT_LE(k.reached, options.rounds) << k.kit << " counted more than once a round";
        if (k.stretch == "start") startReached += k.reached;
        reachedInAll += k.reached;
        counted += k.DeathCount();
        for (const auto& [cause, n] : k.deaths) EXPECT_NE(cause, "timeout");
    }
    EXPECT_EQ(startReached, options.rounds) << "every round starts on one start kit";
    // Each round adds one start kit, so a total above 4 means at least one round got past its
    // first kit.
    EXPECT_GT(reachedInAll, options.rounds);
    EXPECT_EQ(counted, deaths) << "every death lies in a kit";

    // Percentiles are ranks in ascending order, rounded up: 10% of 4 is 0.4, so the 1st distance,
    // and 90% is 3.6, so the 4th.
    std::sort(distances.begin(), distances.end());
    EXPECT_EQ(report.distanceP50, distances[1]);  // nearest rank of 4: the 2nd
    EXPECT_EQ(report.distanceP10, distances[0]);
    EXPECT_EQ(report.distanceP90, distances[3]);

    // Written where asked, in the form its name asks for.
    const std::string path = (data.path().parent_path() / "hoprun-sim-report-test.json").string();
    std::string problem;
    ASSERT_TRUE(runner.WriteReport(path, problem)) << problem;
    std::ifstream in(path);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["kits"].size(), report.kits.size());
    // The file lies beside the temporary data folder, not in it, so it is removed here by name.
    std::remove(path.c_str());
    EXPECT_FALSE(runner.WriteReport((data.path() / "no" / "such" / "folder.md").string(), problem));
    EXPECT_NE(problem.find("could not write"), std::string::npos);
}

}  // namespace
