/*
 * Answers load and show requests with failure before returning, on the caller's own thread.
 */
#include "vantrel/ads/DummyAdModule.h"

namespace Vantrel {

void DummyAdModule::LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) {
    // Calling an empty std::function throws std::bad_function_call, hence this test in every
    // method here.
    if (onLoaded)
        onLoaded(category, false);
}

void DummyAdModule::LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) {
    if (onLoaded)
        onLoaded(category, false);
}

void DummyAdModule::ShowInterstitialAd(AdCategory category, AdShowCallback onClosed) {
    if (onClosed)
        onClosed(category, false);
}

void DummyAdModule::LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) {
    if (onLoaded)
        onLoaded(category, false);
}

void DummyAdModule::ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) {
    // Shown and rewarded are both false: without a showing no reward can be earned.
    if (onClosed)
        onClosed(category, false, false);
}

}  // namespace Vantrel
