// The house-ad network: the remote switch read from the config folder, a
// rewarded ad's load, show, reward and close reported from the network's
// thread and handed to the main thread by the per-frame poll.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/AdManager.h"
#include "support/TestSupport.h"

namespace {

using services::AdManager;
using namespace std::chrono_literals;

// Every test gets a fresh fixture, so the world, the counters and the config folder start clean.
// The usual order is WriteConfig, Start, FetchRewardedAd, then Until to let results from the
// network's thread reach the main thread.
class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test so that tests do not share an ads.cfg. It is emptied first
        // because a config left by an earlier run could switch ads on where a test expects none.
        folder = testsupport::BuildDir() / "ad_manager_test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Call this before Start, which reads the folder. The temporary stream closes at the end of
    // the statement, so the file is complete by then.
    void WriteConfig(const std::string& text) { std::ofstream(folder / "ads.cfg") << text; }
    // Returns only once the switch has been read or the wait has run out, so tests can check
    // AdsEnabled straight away. Only the reward delay varies between tests.
    AdManager& Start(AdManager::Behaviour behaviour, std::chrono::milliseconds rewardAfter = 30ms) {
        AdManager& ads = world.AddService<AdManager>();
        ads.Init(folder, {behaviour, 5ms, 60ms, rewardAfter});
        EXPECT_TRUE(Until([&] { return ads.switchArrived(); }));
        return ads;
    }
    // Polls as the main thread would, each "frame" a millisecond, up to 3 s.
    template <typename Pred>
    bool Until(Pred done) {
        for (int i = 0; i < 3000; ++i) {
            if (AdManager* ads = world.GetService<AdManager>()) ads->Poll(world);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    std::filesystem::path folder;
    engine::World world;
    int successes = 0, failures = 0;
    // The callbacks count instead of setting a flag, so a reward paid twice shows up as 2.
    std::function<void()> success() {
        return [this] { ++successes; };
    }
    std::function<void()> failure() {
        return [this] { ++failures; };
    }
};

TEST_F(AdManagerTest, WithoutTheSwitchAdsStayOffAndAShowFailsAtOnce) {
    // Must exist before Start, so that what Init logs is captured.
    engine::LogCapture log;
    AdManager& ads = Start(AdManager::Behaviour::Ready);
    EXPECT_FALSE(ads.AdsEnabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ads.cfg"));
    ads.FetchRewardedAd();
    // Time enough for a wrongly started load to finish, since the network is set to Ready.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(ads.RewardedAdAvailable());
    ads.ShowRewardedAd(success(), failure());
    // No poll lies between the show and this check: the failure callback has to run inside
    // ShowRewardedAd itself.
    EXPECT_EQ(failures, 1) << "a waiting screen is told at once";
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(world.runSwitch());
}

TEST_F(AdManagerTest, AWatchedAdPausesTheGameAndPaysOnceAnEarlyCloseDoesNot) {
    // Also covers the config format: a comment line, spaces around the equals sign and a
    // capitalised "True" must all be read.
    WriteConfig("# house ads\nAdsEnabled_0.8 = True\nRewardedUnit=house-rewarded\n");
    AdManager& ads = Start(AdManager::Behaviour::Ready);
    ASSERT_TRUE(ads.AdsEnabled());
    EXPECT_EQ(ads.rewardedUnit(), "house-rewarded");
    ads.FetchRewardedAd();
    ASSERT_TRUE(Until([&] { return ads.RewardedAdAvailable(); }));

    ads.ShowRewardedAd(success(), failure());
    EXPECT_TRUE(ads.showing());
    ads.Poll(world);
    EXPECT_FALSE(world.runSwitch()) << "the round waits while the card is up";
    // Closing before this point would count as an early close and pay nothing.
    ASSERT_TRUE(Until([&] { return ads.rewardEarned(); }));
    ads.CloseCard();
    // Waits for either callback, so a wrong one fails the counts below instead of running into the
    // time limit.
    ASSERT_TRUE(Until([&] { return successes + failures > 0; }));
    for (int i = 0; i < 50; ++i) {  // nothing else arrives later
        ads.Poll(world);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(world.runSwitch());
    EXPECT_FALSE(ads.showing());

    // The next ad loads by itself after a close; closing it early pays nothing.
    ASSERT_TRUE(Until([&] { return ads.RewardedAdAvailable(); }));
    ads.ShowRewardedAd(success(), failure());
    ads.CloseCard();
    ASSERT_TRUE(Until([&] { return failures > 0; }));
    // The counters run on from the first ad, so 1 here means the second ad added nothing.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(world.runSwitch());
}

TEST_F(AdManagerTest, ACardClosedLongBeforeItsRewardClosesAtOnceForNothing) {
    // The network waits on the far reward while the close is posted.
    WriteConfig("AdsEnabled_0.8=true\n");
    // The 60 s reward lies far beyond the 3 s limit of Until, so the test passes only if the close
    // interrupts the wait for it.
    AdManager& ads = Start(AdManager::Behaviour::Ready, 60s);
    ads.FetchRewardedAd();
    ASSERT_TRUE(Until([&] { return ads.RewardedAdAvailable(); }));
    ads.ShowRewardedAd(success(), failure());
    ads.Poll(world);
    // Shortly after the show nearly 60 s are left; the bound of 50 leaves room for a slow machine.
    EXPECT_GT(ads.cardSecondsLeft(), 50);
    std::this_thread::sleep_for(5ms);
    ads.CloseCard();
    ASSERT_TRUE(Until([&] { return failures == 1; }));
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(world.runSwitch());
}

// Times from the first show: its timer would end at 300 ms, the second card starts at 150 ms or
// later and earns its own reward 300 ms after that, at 450 ms or later. The check at 380 ms falls
// between the two, where a reward could only come from the first timer.
TEST_F(AdManagerTest, AnEarlierCardsTimerNeverPaysTheNextCard) {
    WriteConfig("AdsEnabled_0.8=true\n");
    AdManager& ads = Start(AdManager::Behaviour::Ready, 300ms);
    ads.FetchRewardedAd();
    ASSERT_TRUE(Until([&] { return ads.RewardedAdAvailable(); }));
    ads.ShowRewardedAd(success(), failure());
    const auto firstShown = std::chrono::steady_clock::now();
    ads.CloseCard();
    ads.CloseCard();  // a second press of the same close
    ASSERT_TRUE(Until([&] { return failures == 1; }));
    ASSERT_TRUE(Until([&] { return ads.RewardedAdAvailable(); }));

    // The next card starts well before the first one's timer runs out.
    std::this_thread::sleep_until(firstShown + 150ms);
    ads.ShowRewardedAd(success(), failure());
    const auto secondShown = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(firstShown + 380ms);
    ads.Poll(world);
    EXPECT_TRUE(ads.showing()) << "the second press closed nothing";
    // The second card is normally about 230 ms old here. From 300 ms on it may rightly have earned
    // its reward, so the checks are skipped when the thread woke too late.
    if (std::chrono::steady_clock::now() - secondShown < 290ms) {  // a stalled machine proves nothing
        EXPECT_FALSE(ads.rewardEarned()) << "the first card's timer paid the second";
        EXPECT_GT(ads.cardSecondsLeft(), 0);
    }
    // The second card's own timer must still work after the first one was cut short.
    ASSERT_TRUE(Until([&] { return ads.rewardEarned(); }));
    ads.CloseCard();
    ASSERT_TRUE(Until([&] { return successes == 1; }));
    EXPECT_EQ(failures, 1);
}

TEST_F(AdManagerTest, AFailingOrAbsentNetworkNeverLoadsAndAShowFailsAtOnce) {
    for (AdManager::Behaviour b : {AdManager::Behaviour::Failing, AdManager::Behaviour::Off}) {
        // Each behaviour gets its own world and manager, so nothing carries over from Failing to
        // Off.
        engine::World w;
        AdManager& ads = w.AddService<AdManager>();
        WriteConfig("AdsEnabled_0.8=true\n");
        ads.Init(folder, {b, 5ms, 60ms, 30ms});
        // Waits by hand because Until polls the fixture's world, not this one. The switch arrives
        // without any poll.
        for (int i = 0; i < 1000 && !ads.switchArrived(); ++i) std::this_thread::sleep_for(1ms);
        // The switch is on, so the missing ad below is due to the network and not to the config.
        ASSERT_TRUE(ads.AdsEnabled());
        ads.FetchRewardedAd();
        std::this_thread::sleep_for(40ms);
        // A second request after the first has had time to fail must not produce an ad either.
        ads.FetchRewardedAd();
        std::this_thread::sleep_for(40ms);
        ads.Poll(w);
        EXPECT_FALSE(ads.RewardedAdAvailable());
        int failed = 0;
        ads.ShowRewardedAd([] {}, [&] { ++failed; });
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(w.runSwitch());
    }
}

}  // namespace
