/*
 * Follows milestone tables from CSV text to payout. ReadFromString turns rows into milestones and
 * gives each the count stored at its own index in the save's counters; MilestonesReachedAt then
 * lists what a landing at a given distance pays. The payout tests skip the parser and build their
 * rows through ApplyProgress, so stored counts are still clamped and used-up rows recognised. The
 * last test reads the shipped Home table from the asset folder, so editing that CSV can make it
 * fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/progression/Milestone.h"
#include "support/TestSupport.h"

using namespace game;

namespace {

// The first line is not taken as data: it yields no row and no warning, and counter 0 belongs to
// the line after it.
const std::string kHeader = "Milestone,Distance,Prize,Amount1,Amount2,Amount3,Amount4,Amount5,RepeatableForever\n";

// Builds one milestone as if the save had recorded `times` visits. The count goes through
// ApplyProgress instead of straight into timesAchieved, because that call also clamps it and
// settles whether the row is used up.
Milestone Row(MilestoneReward reward, int step, std::array<int, 5> amounts, bool repeat, int times) {
    Milestone m;
    m.reward = reward;
    m.stepCount = step;
    m.rewardValue = amounts;
    m.repeatableForever = repeat;
    std::vector<Milestone> one{m};
    CharacterSave::MilestoneArray progress{};
    // The row is alone in its table, so its counter is slot 0 wherever the caller places the
    // result later.
    progress[0] = times;
    Milestone::ApplyProgress(one, &progress);
    return one[0];
}

}  // namespace

TEST(Milestone, ReadsRowsSkippingBlankLinesAndAnyLetterCase) {
    CharacterSave::MilestoneArray progress{};
    progress[1] = 3;
    // Mixes CRLF and LF endings, letter cases, and blank lines with and without spaces. A carriage
    // return left on the last field would make "true" unreadable as a flag.
    const std::string text = kHeader +
                             "A,10,coins,10,20,30,40,50,true\r\n"
                             "\n"
                             "B,25,GEMS,1,2,3,4,5,False\r\n"
                             "C,40,LevelUnlock,2,0,0,0,0,FALSE\n"
                             "  \n";
    const std::vector<Milestone> table = Milestone::ReadFromString(text, &progress);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].reward, MilestoneReward::Coins);
    EXPECT_EQ(table[0].stepCount, 10);
    EXPECT_EQ(table[0].rewardValue, (std::array<int, 5>{10, 20, 30, 40, 50}));
    EXPECT_TRUE(table[0].repeatableForever);
    EXPECT_EQ(table[1].reward, MilestoneReward::Gems);
    // The counter is the row's own index, whatever blank lines lie above it.
    EXPECT_EQ(table[1].timesAchieved, 3);
    EXPECT_FALSE(table[1].repeatableForever);
    EXPECT_EQ(table[2].reward, MilestoneReward::LevelUnlock);
    EXPECT_EQ(table[2].rewardValue[0], 2);
    EXPECT_EQ(table[2].timesAchieved, 0);
}

TEST(Milestone, BadRowsAreLeftOutWithALineAndTheTableStopsAtTheSavesCounters) {
    engine::LogCapture log;
    const std::string text = kHeader +
                             "short,10,Coins,1\n"
                             "nan,ten,Coins,1,2,3,4,5,True\n"
                             "none,10,None,1,2,3,4,5,True\n"
                             "what,10,Hats,1,2,3,4,5,True\n"
                             "rep,10,Coins,1,2,3,4,5,Maybe\n"
                             "ok,10,Coins,1,2,3,4,5,True\n";
    const std::vector<Milestone> table = Milestone::ReadFromString(text);
    // Each of the first five rows has one fault: too few fields, a distance that is no number, the
    // reward None, an unknown reward, an unreadable flag. None is a real enum value but still not
    // accepted in a table.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].rewardValue[0], 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);

    std::string many = kHeader;
    for (int i = 0; i < Milestone::kMaxRows + 3; ++i) many += "m," + std::to_string(i) + ",Coins,1,1,1,1,1,True\n";
    // Three rows too many are offered and left out, since a row past the save's counters would
    // have no place to keep its count.
    EXPECT_EQ(Milestone::ReadFromString(many).size(), static_cast<size_t>(Milestone::kMaxRows));
    EXPECT_TRUE(Milestone::ReadFromString("").empty());
}

// What one landing at the milestone's distance pays, by the times it was
// reached before (timesAchieved from the save).
TEST(Milestone, PaysByTimesReachedRepeatsForeverOrIsUsedUp) {
    struct Case {
        MilestoneReward reward;
        bool repeat;
        int times;
        int paid;  // -1: nothing
    };
    // With amounts 10 to 50, coins reached once before pay the second amount, 20. A repeatable row
    // stays at 50 from then on, even after 12 visits; a non-repeatable one pays 50 after 4 visits
    // and nothing after 5. Keys and level unlocks pay the first amount once, and the special key
    // row shows that the repeat flag does not change this.
    const Case cases[] = {
        {MilestoneReward::Coins, true, 0, 10},        {MilestoneReward::Coins, true, 1, 20},
        {MilestoneReward::Coins, true, 4, 50},        {MilestoneReward::Coins, true, 5, 50},
        {MilestoneReward::Coins, true, 12, 50},       {MilestoneReward::Coins, false, 4, 50},
        {MilestoneReward::Coins, false, 5, -1},       {MilestoneReward::Gems, false, 2, 30},
        {MilestoneReward::StandardKey, false, 0, 10}, {MilestoneReward::StandardKey, false, 1, -1},
        {MilestoneReward::SpecialKey, true, 1, -1},   {MilestoneReward::LevelUnlock, false, 0, 10},
        {MilestoneReward::LevelUnlock, false, 3, -1},
    };
    for (const Case& c : cases) {
        std::vector<Milestone> table{Row(c.reward, 30, {10, 20, 30, 40, 50}, c.repeat, c.times)};
        const auto paid = MilestonesReachedAt(table, 30);
        SCOPED_TRACE(::testing::Message() << "reward " << static_cast<int>(c.reward) << " repeat " << c.repeat
                                          << " times " << c.times);
        if (c.paid < 0) {
            EXPECT_TRUE(paid.empty());
        } else {
            ASSERT_EQ(paid.size(), 1u);
            EXPECT_EQ(paid[0].amount, c.paid);
            EXPECT_EQ(paid[0].reward, c.reward);
        }
        EXPECT_TRUE(MilestonesReachedAt(table, 31).empty()) << "only at its own distance";
    }
}

TEST(Milestone, SameDistanceBothPayUnlessAUsedUpOneEndsTheLanding) {
    std::vector<Milestone> both{Row(MilestoneReward::Coins, 20, {5, 5, 5, 5, 5}, true, 0),
                                Row(MilestoneReward::Gems, 20, {2, 2, 2, 2, 2}, false, 0)};
    const auto paid = MilestonesReachedAt(both, 20);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].index, 0);
    // Both rows were built in slot 0 of their own small table, so the index reported is the
    // position in the table passed in.
    EXPECT_EQ(paid[1].index, 1);

    std::vector<Milestone> blocked{Row(MilestoneReward::Coins, 20, {5, 5, 5, 5, 5}, false, 5),
                                   Row(MilestoneReward::Gems, 20, {2, 2, 2, 2, 2}, false, 0)};
    // The gems are still due, but the used-up coin row stands before them and ends the landing, so
    // row order matters at a shared distance.
    EXPECT_TRUE(MilestonesReachedAt(blocked, 20).empty());
    // A count of 5 becomes 4, the index of the last amount. A row with one payment left also holds
    // 4, so timesAchieved alone does not tell whether a row is used up.
    EXPECT_EQ(blocked[0].timesAchieved, 4) << "clamped to the last amount";
}

TEST(Milestone, ShippedHomeTableIsPacedAndUnlocksTheBeach) {
    std::ifstream in(testsupport::AssetDir() / "CSVs/Milestones/Home.csv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<Milestone> table = Milestone::ReadFromString(text.str());
    ASSERT_GE(table.size(), 5u);
    int previous = 0;
    bool unlocksBeach = false;
    for (const Milestone& m : table) {
        // Strictly greater than the row before, starting from 0, so no two rows share a distance
        // and a used-up row cannot block another one here.
        EXPECT_GT(m.stepCount, previous) << "rows in distance order";
        // Up to distance 60 the gaps must be 10 to 20 steps, which puts the first milestone
        // between 10 and 20.
        if (m.stepCount <= 60) {
            EXPECT_EQ(m.reward, MilestoneReward::Coins) << "the first milestones pay coins";
            EXPECT_GE(m.stepCount - previous, 10);
            EXPECT_LE(m.stepCount - previous, 20);
        }
        // For a level unlock the first amount is the level's index, and 1 is the beach.
        if (m.reward == MilestoneReward::LevelUnlock && m.rewardValue[0] == 1) {
            unlocksBeach = true;
            EXPECT_EQ(m.stepCount, 150) << "the game scene's distance for the beach";
        }
        previous = m.stepCount;
    }
    EXPECT_TRUE(unlocksBeach);
}
