#include "services/AdManager.h"

namespace services {

std::atomic<bool> AdManager::shouldHandleInterstitialAdClosed{false};
std::atomic<bool> AdManager::shouldHandleRewardedAdClosed{false};

// The network, the switch and the handlers are written by the ads issue; with
// the switch off (its default) nothing is loaded, so no ad is ever available.
void AdManager::Init() {}
bool AdManager::RewardedAdAvailable() {
    return false;
}
bool AdManager::AdsEnabled() {
    return false;
}
void AdManager::FetchRewardedAd() {}
void AdManager::MainThreadHandleRewardedAdClosed() {
    shouldHandleRewardedAdClosed.store(false);
}
void AdManager::MainThreadHandleInterstitialAdClosed() {
    shouldHandleInterstitialAdClosed.store(false);
}

}  // namespace services
