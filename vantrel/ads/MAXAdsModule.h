#pragma once
/// @class Vantrel::MAXAdsModule
/// MAXAdsModule: the ad module that serves ads through the AppLovin MAX mediation SDK. It
/// starts the SDK, makes one SDK ad object per configured unit and auto-loads the units
/// marked for it once the SDK is ready; it turns the plugin's per-kind events into the
/// manager's per-request callbacks and forwards every event to the manager's listeners; it
/// reloads interstitial and rewarded units after a close, and 3 s after a failed load (at
/// most one delayed reload waits per placement, however many loads fail meanwhile).
///
/// Threads: the manager calls in on the main thread; the plugin reports loads, opening,
/// clicks, rewards and banner closes on the SDK's thread, and interstitial and rewarded
/// closes on the main thread. The four per-placement maps sit behind one lock, held only to
/// read or change them: no callback, listener or plugin call runs while it is held.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "vantrel/ads/AdModule.h"
#include "vantrel/ads/MAXAdsPlugin.h"
#include "vantrel/engine/Routine.h"

namespace Vantrel {

class MAXAdsModule : public AdModule {
public:
    /// Takes the platform's plugin.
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

    /// Opens the SDK's mediation debugger over the game (main thread).
    void ShowMediationDebugger();

    /// The plugin the module chose (for a host's report of which one serves).
    const MAXAdsPlugin& Plugin() const { return *plugin; }

protected:
    /// For a host (or a test) that brings a plugin of its own.
    explicit MAXAdsModule(std::unique_ptr<MAXAdsPlugin> plugin);

private:
    // The claim of a placement's one delayed reload. It travels inside the reload routine
    // and gives the placement back when the routine loads, or when it is dropped unrun (a
    // runtime that goes away, a dispatcher that is missing), so a lost routine never blocks
    // the placement's later reloads.
    class ReloadSlot {
    public:
        ReloadSlot() = default;
        ReloadSlot(MAXAdsModule& module, AdCategory category)
            : module(&module), category(category) {}
        ReloadSlot(ReloadSlot&& other) noexcept
            : module(std::exchange(other.module, nullptr)), category(other.category) {}
        ReloadSlot& operator=(ReloadSlot&&) = delete;
        ~ReloadSlot() { Release(); }
        void Release();

    private:
        MAXAdsModule* module = nullptr;
        AdCategory category{};
    };

    void initBannerAdListener();
    void initInterstitialAdListener();
    void initRewardBasedVideoAdListener();
    // A new plugin listener of the kind whose every event is handled and forwarded to parent.
    template <class Listener>
    std::unique_ptr<Listener> makeListener(const std::atomic<Listener*>& parent, AdType type);
    void onLoadFailed(AdCategory category, AdType type);
    // Fails the load at once when the placement has no unit of that kind; true then.
    template <class Listener>
    bool refuseUnconfigured(AdCategory category, AdType type, const std::atomic<Listener*>& parent,
                            AdLoadCallback& onLoaded);
    void onFullScreenClosed(AdCategory category, AdType type);

    Engine::Routine loadInterstitialAdWithWait(AdCategory category, float waitTime,
                                               ReloadSlot slot);
    Engine::Routine loadRewardBasedVideoAdWithWait(AdCategory category, float waitTime,
                                                   ReloadSlot slot);

    // Takes the placement's pending load callback out of the map and calls it with loaded.
    void completeLoadCallback(AdCategory category, bool loaded);
    // Whether the placement's unit is marked for automatic loading. A placement that has no
    // unit (or whose list cannot be read) is not reloaded: logged, never thrown into the
    // SDK's thread or into the game's request that led here.
    bool autoLoads(AdCategory category);
    // Starts the placement's delayed reload unless one is already waiting.
    void scheduleReload(AdCategory category, AdType type);

    std::unique_ptr<MAXAdsPlugin> plugin;
    // The manager's listeners, set on the main thread and read on the SDK's.
    std::atomic<AdListener*> parentBannerAdListener{nullptr};
    std::atomic<AdListener*> parentInterstitialAdListener{nullptr};
    std::atomic<VideoAdListener*> parentRewardedVideoAdListener{nullptr};

    std::mutex mapsLock;  // guards the four maps and pendingReloads
    std::unordered_map<AdCategory, AdLoadCallback> onLoadedCallbackDict;
    std::unordered_map<AdCategory, AdShowCallback> onClosedCallbackDict;
    std::unordered_map<AdCategory, VideoAdShowCallback> onVideoClosedCallbackDict;
    std::unordered_map<AdCategory, bool> videoRewardedDict;
    std::unordered_set<AdCategory> pendingReloads;  // placements whose delayed reload waits

    // What an earlier OnInitialize already did, when it stopped at a bad unit and the manager
    // tries again (main thread). The plugin's listeners are made once: an SDK thread may be
    // raising them, so they are never replaced.
    bool listenersMade = false;
    bool pluginInitialized = false;
    std::size_t unitsMade = 0;  // units of the list that have an ad object
};

}  // namespace Vantrel
