#pragma once
// MAXAdsModule: the ad module that serves ads through the AppLovin MAX mediation SDK. It
// starts the SDK, makes one SDK ad object per configured unit and auto-loads the units
// marked for it once the SDK is ready; it turns the plugin's per-kind events into the
// manager's per-request callbacks and forwards every event to the manager's listeners; it
// reloads interstitial and rewarded units after a close, and 3 s after a failed load.
//
// Threads: the manager calls in on the main thread; the plugin reports loads, opening,
// clicks, rewards and banner closes on the SDK's thread, and interstitial and rewarded
// closes on the main thread. The four per-placement maps sit behind one lock, held only to
// read or change them: no callback, listener or plugin call runs while it is held.

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ads/AdModule.h"
#include "ads/MAXAdsPlugin.h"
#include "engine/Routine.h"

namespace Vantrel {

class MAXAdsModule : public AdModule {
public:
    // Takes the platform's plugin.
    MAXAdsModule();
    ~MAXAdsModule() override;

    void OnInitialize() override;
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override;

    void LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) override;
    void ShowBannerAd(AdCategory category) override;
    void HideBannerAd(AdCategory category) override;
    void ShowBannerBack(AdCategory category, const Engine::Color& color) override;
    void HideBannerBack(AdCategory category) override;
    void SetBannerAdListener(AdListener& listener) override;
    void SetBannerAdPosition(AdCategory category, BannerAdPosition position) override;
    void SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) override;
    void LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) override;
    void ShowInterstitialAd(AdCategory category, AdShowCallback onClosed) override;
    void SetInterstitialAdListener(AdListener& listener) override;
    bool IsInterstitialAdLoaded(AdCategory category) override;
    void LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) override;
    void ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) override;
    void SetRewardBasedVideoAdListener(VideoAdListener& listener) override;
    bool IsRewardBasedVideoAdLoaded(AdCategory category) override;
    glm::ivec2 GetBannerViewSize(AdCategory category) override;
    AdUnitConfig GetAdUnitConfig(AdCategory category) override;
    std::vector<AdCategory> GetAdCategories(AdType type) override;

    void ShowMediationDebugger();

    // The plugin the module chose (for a host's report of which one serves).
    const MAXAdsPlugin& Plugin() const { return *plugin; }

protected:
    // For a host (or a test) that brings a plugin of its own.
    explicit MAXAdsModule(std::unique_ptr<MAXAdsPlugin> plugin);

private:
    void initBannerAdListener();
    void initInterstitialAdListener();
    void initRewardBasedVideoAdListener();
    Engine::Routine loadInterstitialAdWithWait(AdCategory category, float waitTime);
    Engine::Routine loadRewardBasedVideoAdWithWait(AdCategory category, float waitTime);

    // Takes the placement's pending load callback out of the map and calls it with loaded.
    void completeLoadCallback(AdCategory category, bool loaded);
    void startReloadRoutine(Engine::Routine routine);

    std::unique_ptr<MAXAdsPlugin> plugin;
    // The manager's listeners, set on the main thread and read on the SDK's.
    std::atomic<AdListener*> parentBannerAdListener{nullptr};
    std::atomic<AdListener*> parentInterstitialAdListener{nullptr};
    std::atomic<VideoAdListener*> parentRewardedVideoAdListener{nullptr};

    std::mutex mapsLock;  // guards the four maps
    std::unordered_map<AdCategory, AdLoadCallback> onLoadedCallbackDict;
    std::unordered_map<AdCategory, AdShowCallback> onClosedCallbackDict;
    std::unordered_map<AdCategory, VideoAdShowCallback> onVideoClosedCallbackDict;
    std::unordered_map<AdCategory, bool> videoRewardedDict;
};

}  // namespace Vantrel
