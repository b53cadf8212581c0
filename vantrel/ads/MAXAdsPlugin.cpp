/*
 * Turns a plugin's per-kind callback codes into listener events and looks up configured ad units.
 * A platform plugin calls adListenerInvoker, which picks the listener and failure text by ad kind
 * and raises the event at once on the calling thread. Events the kinds share go through one
 * helper, while the reward is handled apart. The listeners must have been made before the first
 * callback arrives. The two lookups keep no state here and read the configured unit list on each
 * call.
 */
#include "vantrel/ads/MAXAdsPlugin.h"

#include <stdexcept>
#include <string>

#include "vantrel/ads/MAXAdsAdUnits.h"

namespace Vantrel {
namespace {

// Checks before dereferencing, so a callback that arrives too early becomes an exception naming
// the kind, such as "the banner listener has not been made yet", and not a null access.
template <class Listener>
Listener& require(const std::unique_ptr<Listener>& listener, const char* which) {
    if (!listener) {
        throw std::logic_error(std::string("MAXAdsPlugin: the ") + which +
                               " listener has not been made yet");
    }
    return *listener;
}

// The events every kind shares.
void raise(const AdListener& listener, AdCategory category, MAXAdsPlugin::CallbackType type,
           const std::string& failureMessage) {
    using CallbackType = MAXAdsPlugin::CallbackType;
    switch (type) {
        case CallbackType::AdLoaded:
            listener.InvokeAdLoaded(category);
            break;
        case CallbackType::AdFailedToLoad:
            listener.InvokeAdFailedToLoad(category, failureMessage);
            break;
        case CallbackType::AdOpening:
            listener.InvokeAdOpening(category);
            break;
        case CallbackType::AdClosed:
            listener.InvokeAdClosed(category);
            break;
        case CallbackType::AdLeavingApplication:
            listener.InvokeAdLeavingApplication(category);
            break;
        // AdListener has no reward event, so a reward reported for a banner or an interstitial
        // ends here without effect.
        case CallbackType::AdRewarded:
            break;
    }
}

}  // namespace

AdUnitConfig MAXAdsPlugin::GetAdUnitConfig(AdCategory category) const {
    return MAXAdsAdUnits::Find(category);
}

std::vector<AdCategory> MAXAdsPlugin::GetAdCategories(AdType type) const {
    return MAXAdsAdUnits::CategoriesOf(type);
}

void MAXAdsPlugin::adListenerInvoker(AdCategory category, AdType adType,
                                     CallbackType callbackType) {
    // The SDK's own error details are not passed on: each kind has its fixed text (the
    // rewarded one without a final full stop).
    static const std::string bannerFailed = "Failed to load banner ad.";
    static const std::string interstitialFailed = "Failed to load interstitial ad.";
    static const std::string rewardedFailed = "Failed to load rewarded video ad";
    switch (adType) {
        case AdType::BannerView:
            raise(require(BannerAdListener, "banner"), category, callbackType, bannerFailed);
            break;
        case AdType::Interstitial:
            raise(require(InterstitialAdListener, "interstitial"), category, callbackType,
                  interstitialFailed);
            break;
        case AdType::RewardBasedVideo: {
            VideoAdListener& listener = require(RewardedVideoAdListener, "rewarded video");
            // The reward is caught before raise, which sees the listener as a plain AdListener and
            // would drop it.
            if (callbackType == CallbackType::AdRewarded) {
                listener.InvokeAdRewarded(category);
            } else {
                raise(listener, category, callbackType, rewardedFailed);
            }
            break;
        }
    }
}

}  // namespace Vantrel
