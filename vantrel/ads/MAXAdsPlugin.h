#pragma once
/// @class Vantrel::MAXAdsPlugin
/// MAXAdsPlugin: the platform half of the mediation ad module. A plugin owns the SDK's ad
/// objects and turns the SDK's callbacks into events on three listeners, one per ad kind,
/// through adListenerInvoker. Platform plugins: MAXAdsPlugin_Android, MAXAdsPlugin_Stub.
///
/// Thread rule for every plugin: the AdClosed of an interstitial or a rewarded video is
/// reported on the engine's main thread; every other event may come on the SDK's thread.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include "vantrel/engine/render/Color.h"

#include "vantrel/ads/AdListener.h"
#include "vantrel/ads/VideoAdListener.h"
#include "vantrel/core/AdType.h"
#include "vantrel/core/AdUnitConfig.h"
#include "vantrel/core/BannerAdPosition.h"
#include "vantrel/core/MAXAdsAdUnitConfig.h"
#include "vantrel/core/category/AdCategory.h"

namespace Vantrel {

class MAXAdsModule;

class MAXAdsPlugin {
public:
    /// The SDK events a plugin reports, one listener event each.
    enum class CallbackType : std::int32_t {
        AdLoaded = 0,
        AdFailedToLoad = 1,
        AdOpening = 2,
        AdClosed = 3,
        AdLeavingApplication = 4,
        AdRewarded = 5
    };

    virtual ~MAXAdsPlugin() = default;
    MAXAdsPlugin(const MAXAdsPlugin&) = delete;
    MAXAdsPlugin& operator=(const MAXAdsPlugin&) = delete;

    /// The module that owns this plugin, set at the module's initialisation.
    MAXAdsModule* Module = nullptr;
    /// Made and subscribed to by the module before it creates any ad object; the plugin only
    /// raises their events.
    std::unique_ptr<AdListener> BannerAdListener;
    std::unique_ptr<AdListener> InterstitialAdListener;        ///< interstitial events
    std::unique_ptr<VideoAdListener> RewardedVideoAdListener;  ///< rewarded-video events

    /// Platform set-up, once, after the SDK's initialisation has been started.
    virtual void Initialize() = 0;
    /// Creates the SDK's ad object for one configured unit (of the unit's kind, for its
    /// AdUnitId); from then on its events are reported with this category.
    virtual void InitializeAd(AdCategory category, const MAXAdsAdUnitConfig& adUnitConfig) = 0;
    /// Requests the banner's ad; AdLoaded or AdFailedToLoad follow.
    virtual void LoadBannerAd(AdCategory category) = 0;
    /// Makes the banner visible.
    virtual void ShowBannerAd(AdCategory category) = 0;
    /// Hides the banner, keeping it loaded.
    virtual void HideBannerAd(AdCategory category) = 0;
    /// Shows a plain view of `color` behind the banner.
    virtual void ShowBannerBack(AdCategory category, const Engine::Color& color) = 0;
    /// Hides the view behind the banner.
    virtual void HideBannerBack(AdCategory category) = 0;
    /// Aligns the banner on the screen.
    virtual void SetBannerAdPosition(AdCategory category, BannerAdPosition position) = 0;
    /// Puts the banner's top-left corner at (x, y) density-independent pixels.
    virtual void SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) = 0;
    /// Requests an interstitial; AdLoaded or AdFailedToLoad follow.
    virtual void LoadInterstitialAd(AdCategory category) = 0;
    /// Reports AdOpening when displayed, AdLeavingApplication on a click, AdClosed when
    /// dismissed or when it fails to display.
    virtual void ShowInterstitialAd(AdCategory category) = 0;
    /// False when the placement has no ad object.
    virtual bool IsInterstitialAdLoaded(AdCategory category) = 0;
    /// Requests a rewarded video; AdLoaded or AdFailedToLoad follow.
    virtual void LoadRewardBasedVideoAd(AdCategory category) = 0;
    /// As ShowInterstitialAd, and AdRewarded when the reward is earned, before AdClosed.
    virtual void ShowRewardBasedVideoAd(AdCategory category) = 0;
    /// False when the placement has no ad object.
    virtual bool IsRewardBasedVideoAdLoaded(AdCategory category) = 0;
    /// Passes the user's consent (true: consented) to the SDK.
    virtual void SetPrivacyStatus(bool status) = 0;
    /// Opens the SDK's mediation debugger.
    virtual void ShowMediationDebugger() = 0;
    /// Density-independent pixels; (0, 0) when the placement is not a banner.
    virtual glm::ivec2 GetBannerViewSize(AdCategory category) = 0;

    /// The configured unit of the placement (the first unit of the Android ad-unit list whose
    /// category name converts to it). Throws for a name that does not convert and for a
    /// placement that no unit has.
    AdUnitConfig GetAdUnitConfig(AdCategory category) const;
    /// The placements of every unit of that kind, in list order, duplicates kept.
    std::vector<AdCategory> GetAdCategories(AdType type) const;

protected:
    MAXAdsPlugin() = default;

    /// Raises the event for callbackType on the listener of adType. A combination that has no
    /// event (a reward for a banner, an unknown value) raises nothing. Throws
    /// std::logic_error when the chosen listener has not been made yet.
    void adListenerInvoker(AdCategory category, AdType adType, CallbackType callbackType);
};

}  // namespace Vantrel
