#pragma once
// MAXAdsPlugin_Stub: the mediation plugin on platforms without the SDK. Every load fails at
// once and every interstitial or rewarded show closes at once, synchronously, on the
// calling thread.

#include "vantrel/ads/MAXAdsPlugin.h"

namespace Vantrel {

class MAXAdsPlugin_Stub final : public MAXAdsPlugin {
public:
    void Initialize() override {}
    void InitializeAd(AdCategory, const MAXAdsAdUnitConfig&) override {}
    void LoadBannerAd(AdCategory category) override;
    void ShowBannerAd(AdCategory) override {}
    void HideBannerAd(AdCategory) override {}
    void ShowBannerBack(AdCategory, const Engine::Color&) override {}
    void HideBannerBack(AdCategory) override {}
    void SetBannerAdPosition(AdCategory, BannerAdPosition) override {}
    void SetBannerAdPosition(AdCategory, std::int32_t, std::int32_t) override {}
    void LoadInterstitialAd(AdCategory category) override;
    void ShowInterstitialAd(AdCategory category) override;
    bool IsInterstitialAdLoaded(AdCategory) override { return false; }
    void LoadRewardBasedVideoAd(AdCategory category) override;
    void ShowRewardBasedVideoAd(AdCategory category) override;
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return false; }
    void SetPrivacyStatus(bool) override {}
    void ShowMediationDebugger() override {}
    glm::ivec2 GetBannerViewSize(AdCategory) override { return {0, 0}; }
};

}  // namespace Vantrel
