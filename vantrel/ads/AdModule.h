#pragma once
/// @file
/// AdModule: what the ad manager drives an ad network through. Results come back through
/// callbacks (each may be empty, and is called at most once) and through the listeners the
/// manager hands over; only the readiness checks, the banner size and the two configuration
/// look-ups answer directly.
///
/// A banner size is width and height in density-independent pixels, as a glm::ivec2.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include "vantrel/engine/render/Color.h"

#include "vantrel/ads/AdListener.h"
#include "vantrel/ads/VideoAdListener.h"
#include "vantrel/core/AdType.h"
#include "vantrel/core/AdUnitConfig.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/GDPRPrivacyModule.h"
#include "vantrel/core/ManagerModule.h"
#include "vantrel/core/category/AdCategory.h"

namespace Vantrel {

/// (category, loaded)
using AdLoadCallback = std::function<void(AdCategory, bool)>;
/// (category, shown)
using AdShowCallback = std::function<void(AdCategory, bool)>;
/// (category, shown, rewarded)
using VideoAdShowCallback = std::function<void(AdCategory, bool, bool)>;

/// Every member is called by the ad manager on the main thread. Callbacks may run on another
/// thread (an SDK's) unless the member says otherwise. Only GetAdUnitConfig throws; a failure
/// of the network reaches the caller as a false answer or a listener event.
class AdModule : public ManagerModule, public GDPRPrivacyModule {
public:
    /// Requests the banner of `category`; onLoaded (may be empty) gets whether it loaded.
    virtual void LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) = 0;
    /// Makes the banner of `category` visible; does nothing before it was requested.
    virtual void ShowBannerAd(AdCategory category) = 0;
    /// Hides the banner of `category`, keeping it loaded.
    virtual void HideBannerAd(AdCategory category) = 0;
    /// Shows a plain view of `color` behind the banner of `category`.
    virtual void ShowBannerBack(AdCategory category, const Engine::Color& color) = 0;
    /// Hides the view behind the banner of `category`.
    virtual void HideBannerBack(AdCategory category) = 0;
    /// The listener every banner event goes to; it outlives the module (the manager owns it).
    virtual void SetBannerAdListener(AdListener& listener) = 0;
    /// Aligns the banner of `category` on the screen.
    virtual void SetBannerAdPosition(AdCategory category, BannerAdPosition position) = 0;
    /// The banner's top-left corner, x and y density-independent pixels from the screen's.
    virtual void SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) = 0;
    /// Requests an interstitial of `category`; onLoaded (may be empty) gets whether it loaded.
    virtual void LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) = 0;
    /// With an ad ready: shows it and reports (category, true) once it has closed; without
    /// one: reports (category, false) before returning.
    virtual void ShowInterstitialAd(AdCategory category, AdShowCallback onClosed) = 0;
    /// The listener every interstitial event goes to; it outlives the module.
    virtual void SetInterstitialAdListener(AdListener& listener) = 0;
    /// Whether an interstitial of `category` is loaded and may be shown now.
    virtual bool IsInterstitialAdLoaded(AdCategory category) = 0;
    /// Requests a rewarded video of `category`; onLoaded (may be empty) gets whether it loaded.
    virtual void LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) = 0;
    /// As ShowInterstitialAd; the last argument tells whether the reward was earned during
    /// this showing. Without an ad ready: (category, false, false) before returning.
    virtual void ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) = 0;
    /// The listener every rewarded-video event goes to; it outlives the module.
    virtual void SetRewardBasedVideoAdListener(VideoAdListener& listener) = 0;
    /// Whether a rewarded video of `category` is loaded and may be shown now.
    virtual bool IsRewardBasedVideoAdLoaded(AdCategory category) = 0;
    /// The banner's size in density-independent pixels; (0, 0) for a placement that is not
    /// a banner.
    virtual glm::ivec2 GetBannerViewSize(AdCategory category) = 0;
    /// The configured unit of `category`; std::out_of_range for a placement not configured.
    virtual AdUnitConfig GetAdUnitConfig(AdCategory category) = 0;
    /// Every placement configured with that kind, in configuration order.
    virtual std::vector<AdCategory> GetAdCategories(AdType type) = 0;
};

}  // namespace Vantrel
