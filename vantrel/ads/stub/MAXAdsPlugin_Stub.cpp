/*
 * Raises each outcome through adListenerInvoker before the call returns, so a listener that loads
 * again straight from AdFailedToLoad would recurse.
 */
#include "vantrel/ads/stub/MAXAdsPlugin_Stub.h"

namespace Vantrel {

void MAXAdsPlugin_Stub::LoadBannerAd(AdCategory category) {
    adListenerInvoker(category, AdType::BannerView, CallbackType::AdFailedToLoad);
}

void MAXAdsPlugin_Stub::LoadInterstitialAd(AdCategory category) {
    adListenerInvoker(category, AdType::Interstitial, CallbackType::AdFailedToLoad);
}

// AdClosed comes without a preceding load success, and the rewarded show below likewise raises no
// reward event.
void MAXAdsPlugin_Stub::ShowInterstitialAd(AdCategory category) {
    adListenerInvoker(category, AdType::Interstitial, CallbackType::AdClosed);
}

void MAXAdsPlugin_Stub::LoadRewardBasedVideoAd(AdCategory category) {
    adListenerInvoker(category, AdType::RewardBasedVideo, CallbackType::AdFailedToLoad);
}

void MAXAdsPlugin_Stub::ShowRewardBasedVideoAd(AdCategory category) {
    adListenerInvoker(category, AdType::RewardBasedVideo, CallbackType::AdClosed);
}

}  // namespace Vantrel
