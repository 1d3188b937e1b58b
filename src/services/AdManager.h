#pragma once
// Rewarded and interstitial advertisements behind a remote on/off switch.
// All state is process-wide. The ad network reports on its own threads; those
// reports only set the hand-over flags below, and GameLogic runs the real
// handlers on the main thread in its per-frame poll.
//
// Only the operations the session calls are declared here; the house-ad
// network, the remote switch and the show/close handling land with the ads
// issue. Until then no advertisement is ever loaded.
#include <atomic>

namespace services {

class AdManager {
public:
    // Hand-over flags, written from the network's threads.
    static std::atomic<bool> shouldHandleInterstitialAdClosed;
    static std::atomic<bool> shouldHandleRewardedAdClosed;

    static void Init();
    static bool RewardedAdAvailable();
    static bool AdsEnabled();
    static void FetchRewardedAd();
    // Main-thread ends of a closed advertisement (they clear their flag).
    static void MainThreadHandleRewardedAdClosed();
    static void MainThreadHandleInterstitialAdClosed();
};

}  // namespace services
