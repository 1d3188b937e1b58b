// The character's landing check pays the level's milestones into the round
// and raises their counters in the live save.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "game/character/Character.h"
#include "game/level/Round.h"
#include "game/level/RoundEvents.h"
#include "game/progression/GameTables.h"
#include "game/progression/SaveGame.h"

namespace charactertest {
namespace {

using game::MilestoneReward;

// Records what the round announces. The -1 starting values differ from any total this test
// expects, so a coin or gem event that never arrives fails the comparison.
struct Heard : game::RoundListener {
    std::vector<int> reached;
    int progressAnims = 0;
    int lastCoins = -1, lastGems = -1;
    void OnMilestoneReached(int index) override { reached.push_back(index); }
    void OnMilestoneProgress(bool) override { ++progressAnims; }
    void OnCoinsChanged(int coins) override { lastCoins = coins; }
    void OnGemsChanged(int gems) override { lastGems = gems; }
};

class MilestonePayTest : public CharacterFixture {};

TEST_F(MilestonePayTest, PaysEachPrizeKindOnceAndCountsItInTheSave) {
    AddPlatform({0, kPlayHeight});
    game::Character& c = SpawnCharacter({0, kPlayHeight + 0.7f, 0});
    Steps(1);
    auto* tables = world().GetService<game::GameTables>();
    auto* saves = world().GetService<game::SaveGame>();
    ASSERT_TRUE(tables && saves);
    // Row order gives the index that listeners and counters use: a is 0, e is 4. Two rows share
    // distance 5 and two share 8, so one landing can pay several prizes.
    const std::string text =
        "Milestone,Distance,Prize,Amount1,Amount2,Amount3,Amount4,Amount5,RepeatableForever\n"
        "a,5,Coins,10,20,30,40,50,True\n"
        "b,5,Gems,3,3,3,3,3,False\n"
        "c,8,StandardKey,1,0,0,0,0,False\n"
        "d,8,SpecialKey,2,0,0,0,0,False\n"
        "e,9,LevelUnlock,1,0,0,0,0,False\n";
    game::CharacterSave::MilestoneArray progress{};
    progress[0] = 1;  // reached once before: pays the second amount
    tables->milestones = game::Milestone::ReadFromString(text, &progress);
    // With level 0 the counts go to homeMilestones; beachMilestones must stay untouched.
    tables->milestoneLevel = 0;
    saves->record().homeMilestones = progress;
    saves->record().levelsUnlocked = {0, 1};  // bought already: listed once

    game::Round* round = game::Round::Of(world());
    Heard heard;
    round->events.Subscribe(c, heard);
    const int coinsBefore = stats().coinsCollected;
    // One short of the nearest milestone distance, 5, so nothing is paid.
    c.CheckForMilestone(4);
    EXPECT_TRUE(heard.reached.empty());
    // Row a has count 1 and pays Amount2, 20 coins; row b has count 0 and pays Amount1, 3 gems.
    c.CheckForMilestone(5);
    EXPECT_EQ(heard.reached, (std::vector<int>{0, 1}));
    EXPECT_EQ(heard.progressAnims, 1) << "one progress animation per landing";
    EXPECT_EQ(stats().coinsCollected, coinsBefore + 20);
    EXPECT_EQ(stats().gemsCollected, 3);
    EXPECT_EQ(heard.lastCoins, stats().coinsCollected);
    EXPECT_EQ(heard.lastGems, 3);
    c.CheckForMilestone(8);
    c.CheckForMilestone(9);
    EXPECT_EQ(stats().keysCollected, 1);
    EXPECT_EQ(stats().specialKeysCollected, 2);
    EXPECT_EQ(saves->record().levelsUnlocked, (std::vector<int>{0, 1}));
    // A reference into the live save, so ApplyProgress below gets the counts raised by these
    // landings.
    const auto& counters = saves->record().homeMilestones;
    EXPECT_EQ(counters[0], 2);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(counters[static_cast<size_t>(i)], 1) << i;
    EXPECT_EQ(saves->record().beachMilestones[0], 0);

    // The next round reads the new counts: keys and the unlock are used up.
    game::Milestone::ApplyProgress(tables->milestones, &counters);
    heard.reached.clear();
    // Row a, now at count 2, pays Amount3, 30 coins. Row b still has 3 gems in Amount2, while c, d
    // and e have 0 there and are not reached again.
    for (int d : {5, 8, 9}) c.CheckForMilestone(d);
    EXPECT_EQ(heard.reached, (std::vector<int>{0, 1}));
    EXPECT_EQ(stats().coinsCollected, coinsBefore + 20 + 30);
    // The listener is a local, so it must leave the round's events before it goes out of scope.
    round->events.Unsubscribe(heard);
}

}  // namespace
}  // namespace charactertest
