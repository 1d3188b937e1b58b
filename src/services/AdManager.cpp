/*
 * Simulates an ad network with a job list on its own thread and turns its reports into game
 * actions on the main thread. Init starts that thread and a second one that reads the switch.
 * FetchRewardedAd, ShowRewardedAd and CloseCard post timed jobs, and these jobs only set atomic
 * flags. Poll picks up the close, restores sound and the round, and runs the caller's success or
 * failure action. The mutex guards the job list and the stop flag; the card state belongs to the
 * main thread and needs no lock.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace services {

namespace {
// For a string of blanks the first erase already empties it and the second then has nothing to
// remove.
std::string Trimmed(std::string s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
    return s;
}
bool IsTrue(std::string v) {
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v == "true" || v == "1";
}
}  // namespace

AdManager* AdManager::Of(const engine::World& world) { return world.GetService<AdManager>(); }

// Both threads use this object, so they are joined before its members go. A card still up at that
// point would otherwise leave the sound muted.
AdManager::~AdManager() {
    Stop();
    if (m_muted) engine::audio::Audio::MuteSound(false);
}

void AdManager::Stop() {
    {
        // Set under the lock so that the network loop cannot test the flag, miss the notification
        // and then sleep for good. Jobs still waiting are dropped, not run.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_network.joinable()) m_network.join();
    if (m_switchReader.joinable()) m_switchReader.join();
}

void AdManager::Restart(const std::filesystem::path& configFolder, Settings settings,
                        std::optional<bool> switchOverride) {
    Stop();
    // Nothing of the old network survives: no job, no loaded ad, no card.
    m_jobs.clear();
    // Has to be cleared before Init, or the new network thread would leave its loop at once. With
    // both threads joined, these members can be reset without the lock. The card counter is not
    // reset, so the next card's number differs from any reward reported earlier.
    m_stop = false;
    m_adsEnabled.store(false);
    m_switchArrived.store(false);
    m_loaded.store(false);
    m_loading.store(false);
    shouldHandleRewardedAdClosed.store(false);
    m_rewardedUnit.clear();
    m_showing = false;
    m_closeAsked = false;
    m_onSuccess = nullptr;
    m_onFailed = nullptr;
    if (m_muted) engine::audio::Audio::MuteSound(false);
    m_muted = false;
    m_wasRunning = false;
    Init(configFolder, settings, switchOverride);
}

const std::string& AdManager::rewardedUnit() const {
    static const std::string kNone;
    return m_switchArrived.load() ? m_rewardedUnit : kNone;
}

void AdManager::Init(const std::filesystem::path& configFolder, Settings settings,
                     std::optional<bool> switchOverride) {
    if (m_network.joinable()) return;  // once per game
    // Written before the threads start, which is why the switch thread can read the override
    // without a lock.
    m_settings = settings;
    m_switchOverride = switchOverride;
    m_network = std::thread([this] { NetworkLoop(); });
    m_switchReader = std::thread([this, file = configFolder / "ads.cfg"] { ReadSwitch(file); });
}

void AdManager::ReadSwitch(std::filesystem::path file) {
    std::ifstream in(file);
    bool enabled = false;
    bool found = false;
    const std::optional<bool> forced = m_switchOverride;
    if (!in) {
        if (!forced)
            engine::Log::Infof("Ads: no readable '{}'; advertisements stay off", file.filename().string());
    } else {
        std::string line;
        while (std::getline(in, line)) {
            // The first '=' splits the line, so a value may contain more of them: "RewardedUnit =
            // a=b" yields "a=b". Lines without one are skipped, and a repeated key takes its last
            // value.
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = Trimmed(line.substr(0, eq));
            const std::string value = Trimmed(line.substr(eq + 1));
            if (key == "AdsEnabled_0.8") {
                enabled = IsTrue(value);
                found = true;
            } else if (key == "RewardedUnit") {
                m_rewardedUnit = value;
            }
        }
        if (!found && !forced) engine::Log::Info("Ads: the config has no AdsEnabled_0.8; advertisements stay off");
    }
    if (forced) {
        enabled = *forced;
        engine::Log::Infof("Ads: the remote switch is set {} from the command line", enabled ? "on" : "off");
    }
    m_adsEnabled.store(enabled);
    // Set last: a reader that sees this flag also sees the finished ad unit and switch value.
    m_switchArrived.store(true);
}

void AdManager::Post(Clock::duration after, std::function<void()> run) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({Clock::now() + after, std::move(run)});
    }
    m_wake.notify_all();
}

// Runs the job that falls due first, one at a time. A new job wakes the wait, so the choice is
// made afresh: while a reward is five seconds away, a close posted with no delay still runs at
// once.
void AdManager::NetworkLoop() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_jobs.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto next = std::min_element(m_jobs.begin(), m_jobs.end(),
                                     [](const Job& a, const Job& b) { return a.due < b.due; });
        // A copy: while this thread waits, Post may grow the list and move
        // its jobs.
        const Clock::time_point due = next->due;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        // Moved out before the erase destroys the job, then run without the lock, so the main
        // thread can post meanwhile.
        std::function<void()> run = std::move(next->run);
        m_jobs.erase(next);
        lock.unlock();
        run();  // network-side work: flags only
        lock.lock();
    }
}

void AdManager::FetchRewardedAd() {
    // The exchange stands last so that the loading flag is raised only when a load is really
    // posted; raised on an earlier exit, it would block later loads.
    if (!AdsEnabled() || m_settings.behaviour == Behaviour::Off || m_loaded.load() || m_loading.exchange(true)) return;
    const auto delay =
        m_settings.behaviour == Behaviour::Slow ? m_settings.slowLoadDelay : m_settings.loadDelay;
    const bool fails = m_settings.behaviour == Behaviour::Failing;
    Post(delay, [this, fails] {
        if (fails) {
            engine::Log::Warning("Ads: the house network could not load a rewarded ad");
        } else {
            m_loaded.store(true);
        }
        // Cleared after the loaded flag is set, so settled() cannot report the load as finished
        // before its result is visible.
        m_loading.store(false);
    });
}

void AdManager::ShowRewardedAd(std::function<void()> onSuccess, std::function<void()> onFailed) {
    if (!AdsEnabled() || m_showing || !m_loaded.load()) {
        if (AdsEnabled()) engine::Log::Error("[HOUSE] NO REWARDED AD LOADED");
        if (onFailed) onFailed();
        return;
    }
    m_onSuccess = std::move(onSuccess);
    m_onFailed = std::move(onFailed);
    m_loaded.store(false);
    m_showing = true;
    m_closeAsked = false;
    // The timer keeps its card's number. If card 3 is closed after two seconds and card 4 opens,
    // card 3's timer still stores 3, which does not match 4 and earns nothing.
    const unsigned card = ++m_card;
    m_rewardAt = Clock::now() + m_settings.rewardAfter;
    engine::audio::Audio::MuteSound(true);
    m_muted = true;
    Post(m_settings.rewardAfter, [this, card] { m_rewardedCard.store(card); });
}

float AdManager::cardSecondsLeft() const {
    if (!m_showing || rewardEarned()) return 0;
    const auto left = std::chrono::duration<float>(m_rewardAt - Clock::now()).count();
    // The clock can pass the due time shortly before the network thread reports the reward, so
    // zero here does not yet prove that it was earned.
    return std::max(0.0f, left);
}

bool AdManager::settled() const {
    if (!switchArrived() || m_loading.load()) return false;
    if (!m_showing) return true;
    // A close asked for is owed its report; otherwise the card owes its
    // reward. (A close asked before the reward can still meet a reward that
    // falls due before the next Poll: drivers close after the reward.)
    return m_closeAsked ? shouldHandleRewardedAdClosed.load() : rewardEarned();
}

void AdManager::CloseCard() {
    if (!m_showing || m_closeAsked) return;
    m_closeAsked = true;
    // The close is reported by the network like any other event.
    Post(Clock::duration::zero(), [this] { shouldHandleRewardedAdClosed.store(true); });
}

void AdManager::Poll(engine::World& world) {
    if (m_showing && world.runSwitch()) {
        m_wasRunning = true;
        world.SetRunSwitch(false);  // the round waits while the card is up
    }
    if (!shouldHandleRewardedAdClosed.exchange(false)) return;
    if (!m_showing) return;
    // Read before the showing flag is cleared, because rewardEarned is false without a card on
    // screen.
    const bool rewarded = rewardEarned();
    m_showing = false;
    m_closeAsked = false;
    // The actions move to locals and the card state is reset before either runs, so an action may
    // itself call ShowRewardedAd without its new actions being wiped here.
    std::function<void()> success = std::move(m_onSuccess);
    std::function<void()> failed = std::move(m_onFailed);
    m_onSuccess = nullptr;
    m_onFailed = nullptr;
    if (m_muted) engine::audio::Audio::MuteSound(false);
    m_muted = false;
    if (m_wasRunning) world.SetRunSwitch(true);
    m_wasRunning = false;
    FetchRewardedAd();
    if (rewarded) {
        if (success) success();
    } else if (failed) {
        failed();
    }
}

}  // namespace services
