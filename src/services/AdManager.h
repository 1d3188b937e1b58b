#pragma once
// Rewarded advertisements from the game's own house-ad network, behind the
// remote switch "AdsEnabled_0.8". A World service: each game keeps its own.
//
// Threads: the network runs on a thread of its own and reports load, show,
// reward, close and failure only by setting the atomic flags below; the
// switch is read from the config folder's "ads.cfg" on another thread. The
// main thread reads the flags once per frame in Poll (the session controller
// calls it) and only there runs the screens' actions, pauses and resumes the
// game and mutes sound. No game object is touched off the main thread.
//
// ads.cfg: lines "key=value"; "AdsEnabled_0.8" true/false (absent or the file
// unreadable: false, one log line), "RewardedUnit" the ad unit to load. Ad
// unit names live only there, never in code.
//
// Each card has a number of its own: a reward timer or a close left over
// from an earlier card never counts for the one on screen.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Service.h"

namespace engine {
class World;
}

namespace services {

class AdManager final : public engine::Service {
public:
    // How the house network behaves: ads load after a short delay, after a
    // long one, never (each load fails), or the network is not there.
    enum class Behaviour { Ready, Slow, Failing, Off };
    struct Settings {
        Behaviour behaviour = Behaviour::Ready;
        std::chrono::milliseconds loadDelay{250};
        std::chrono::milliseconds slowLoadDelay{4000};
        // Real seconds the card runs before its reward is earned.
        std::chrono::milliseconds rewardAfter{5000};
    };

    AdManager() = default;
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    static AdManager* Of(const engine::World& world);

    // Starts the network and the switch read (from `configFolder`/ads.cfg).
    // With `switchOverride` set the switch counts as that, whatever ads.cfg
    // says (the command line's --ads, so every path of the network can be
    // seen without writing a config); ads.cfg is still read for the ad unit.
    void Init(const std::filesystem::path& configFolder, Settings settings,
              std::optional<bool> switchOverride = std::nullopt);
    // Starts the network over with other settings (a driver that needs the
    // network to answer at once, the simulator): its threads stop, whatever
    // was loading, loaded or shown is dropped, then Init runs again.
    void Restart(const std::filesystem::path& configFolder, Settings settings,
                 std::optional<bool> switchOverride = std::nullopt);
    bool AdsEnabled() const { return m_adsEnabled.load(); }
    bool RewardedAdAvailable() const { return AdsEnabled() && m_loaded.load() && !m_showing; }
    // Asks the network for the next rewarded ad (nothing while switched off).
    void FetchRewardedAd();
    // Shows the loaded ad. Exactly one of the actions runs later on the main
    // thread (Poll), or at once when nothing can be shown. With the switch
    // off the failure action runs at once, so a waiting screen never waits
    // for an ad that cannot come.
    void ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFailed);
    // The card's close button (main thread): the card closes; the reward
    // counts only if the network reported it before.
    void CloseCard();
    bool showing() const { return m_showing; }
    // Real seconds left until the card's reward (0 once earned).
    float cardSecondsLeft() const;
    // The card on screen has earned its reward.
    bool rewardEarned() const { return m_showing && m_rewardedCard.load() == m_card; }

    // Main thread, once per frame: hands the network's reports over.
    void Poll(engine::World& world);
    // The switch has been read (or found absent).
    bool switchArrived() const { return m_switchArrived.load(); }
    // Nothing the network owes the main thread is still to come: the switch
    // has been read, no load is in flight, and a card that is up has had its
    // reward reported, or its close once the close was asked for.
    // A driver that must not let the threads' timing decide what the game
    // sees (the simulator) waits for this, in real time, before it reads
    // the ad state or lets the next frame hand the reports over.
    bool settled() const;
    // The ad unit from ads.cfg; empty until the switch has arrived (the
    // switch thread writes it before it sets switchArrived).
    const std::string& rewardedUnit() const;
    const Settings& settings() const { return m_settings; }

    // Written by the network thread, read and cleared by the main thread.
    std::atomic<bool> shouldHandleRewardedAdClosed{false};

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        std::function<void()> run;
    };
    void Post(Clock::duration after, std::function<void()> run);
    void NetworkLoop();
    void Stop();
    void ReadSwitch(std::filesystem::path file);

    Settings m_settings;
    std::optional<bool> m_switchOverride;  // set before the switch thread starts
    std::string m_rewardedUnit;  // set by the switch thread before m_switchArrived
    std::atomic<bool> m_adsEnabled{false};
    std::atomic<bool> m_switchArrived{false};
    std::atomic<bool> m_loaded{false};
    // The number of the last card whose reward the network reported.
    std::atomic<unsigned> m_rewardedCard{0};
    std::atomic<bool> m_loading{false};
    // Main-thread state.
    bool m_showing = false;
    bool m_muted = false;
    unsigned m_card = 0;         // the number of the card shown last
    bool m_closeAsked = false;   // this card's close is on its way
    Clock::time_point m_rewardAt{};
    std::function<void()> m_onSuccess, m_onFailed;
    bool m_wasRunning = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Job> m_jobs;
    bool m_stop = false;
    std::thread m_network;
    std::thread m_switchReader;
};

}  // namespace services
