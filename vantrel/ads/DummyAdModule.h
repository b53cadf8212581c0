#pragma once
/// @class Vantrel::DummyAdModule
/// DummyAdModule: an ad module without a network. Every request is answered at once as if
/// no ad were available; it raises no listener event and holds no state.

#include "vantrel/ads/AdModule.h"
#include "vantrel/core/NoOpModule.h"

namespace Vantrel {

class DummyAdModule final : public NoOpPrivacyModule<AdModule> {
public:
    void LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) override;
    void ShowBannerAd(AdCategory) override {}
    void HideBannerAd(AdCategory) override {}
    void ShowBannerBack(AdCategory, const Engine::Color&) override {}
    void HideBannerBack(AdCategory) override {}
    void SetBannerAdListener(AdListener&) override {}
    void SetBannerAdPosition(AdCategory, BannerAdPosition) override {}
    void SetBannerAdPosition(AdCategory, std::int32_t, std::int32_t) override {}
    void LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) override;
    void ShowInterstitialAd(AdCategory category, AdShowCallback onClosed) override;
    void SetInterstitialAdListener(AdListener&) override {}
    bool IsInterstitialAdLoaded(AdCategory) override { return false; }
    void LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) override;
    void ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) override;
    void SetRewardBasedVideoAdListener(VideoAdListener&) override {}
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return false; }
    glm::ivec2 GetBannerViewSize(AdCategory) override { return {0, 0}; }
    /// A new record with its defaults on every call.
    AdUnitConfig GetAdUnitConfig(AdCategory) override { return AdUnitConfig(); }
    std::vector<AdCategory> GetAdCategories(AdType) override { return {}; }
};

}  // namespace Vantrel
