#pragma once
// AdModule: what the ad manager drives an ad network through. Results come back through
// callbacks (each may be empty, and is called at most once) and through the listeners the
// manager hands over; only the readiness checks, the banner size and the two configuration
// look-ups answer directly.
//
// A banner size is width and height in density-independent pixels, as a glm::ivec2.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include "engine/Color.h"

#include "core/category/AdCategory.h"
#include "ads/AdListener.h"
#include "core/AdType.h"
#include "core/BannerAdPosition.h"
#include "ads/VideoAdListener.h"
#include "core/AdUnitConfig.h"
#include "core/GDPRPrivacyModule.h"
#include "core/ManagerModule.h"

namespace Vantrel {

// (category, loaded)
using AdLoadCallback = std::function<void(AdCategory, bool)>;
// (category, shown)
using AdShowCallback = std::function<void(AdCategory, bool)>;
// (category, shown, rewarded)
using VideoAdShowCallback = std::function<void(AdCategory, bool, bool)>;

class AdModule : public ManagerModule, public GDPRPrivacyModule {
public:
    virtual void LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) = 0;
    virtual void ShowBannerAd(AdCategory category) = 0;
    virtual void HideBannerAd(AdCategory category) = 0;
    virtual void ShowBannerBack(AdCategory category, const Engine::Color& color) = 0;
    virtual void HideBannerBack(AdCategory category) = 0;
    virtual void SetBannerAdListener(AdListener& listener) = 0;
    virtual void SetBannerAdPosition(AdCategory category, BannerAdPosition position) = 0;
    // The banner's top-left corner, x and y density-independent pixels from the screen's.
    virtual void SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) = 0;
    virtual void LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) = 0;
    // With an ad ready: shows it and reports (category, true) once it has closed; without
    // one: reports (category, false) before returning.
    virtual void ShowInterstitialAd(AdCategory category, AdShowCallback onClosed) = 0;
    virtual void SetInterstitialAdListener(AdListener& listener) = 0;
    virtual bool IsInterstitialAdLoaded(AdCategory category) = 0;
    virtual void LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) = 0;
    // As ShowInterstitialAd; the last argument tells whether the reward was earned during
    // this showing. Without an ad ready: (category, false, false) before returning.
    virtual void ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) = 0;
    virtual void SetRewardBasedVideoAdListener(VideoAdListener& listener) = 0;
    virtual bool IsRewardBasedVideoAdLoaded(AdCategory category) = 0;
    // (0, 0) for a placement that is not a banner.
    virtual glm::ivec2 GetBannerViewSize(AdCategory category) = 0;
    virtual AdUnitConfig GetAdUnitConfig(AdCategory category) = 0;
    // Every placement configured with that kind, in configuration order.
    virtual std::vector<AdCategory> GetAdCategories(AdType type) = 0;
};

}  // namespace Vantrel
