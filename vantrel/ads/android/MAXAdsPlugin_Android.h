#pragma once
// MAXAdsPlugin_Android: the mediation plugin over the AppLovin MAX Android SDK. It creates one
// SDK ad object per configured unit (banner views with their container and back view, on
// top of the game's view; interstitial and rewarded ads), loads and shows them, and turns the
// SDK's listener callbacks into the listeners' events. Every step that touches a view or an
// ad object runs on the Android UI thread; the close and the display failure of a full-screen
// ad are handed to the main thread, every other event is raised on the SDK's thread.
//
// It lives beside MAXAdsPlugin (not in ads/android) because MAXAdsModule chooses it and
// ads/android sits below the ad module.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vantrel/ads/MAXAdsPlugin.h"
#include "vantrel/core/BannerAdSize.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/JavaProxy.h"

namespace Vantrel {

class MAXAdsPlugin_Android final : public MAXAdsPlugin {
public:
    // The listener proxies, one per ad object.
    class MAXAdsListenerProxy : public Engine::Java::JavaProxy {
    public:
        MAXAdsListenerProxy(std::string interfaceName, AdType kind, MAXAdsPlugin_Android* plugin,
                            AdCategory adCategory, MAXAdsAdUnitConfig adUnitConfig);

        // The kind of ad object this proxy listens to (it decides the mapping).
        const AdType kind;
        MAXAdsPlugin_Android* const plugin;
        const AdCategory adCategory;
        const MAXAdsAdUnitConfig adUnitConfig;

    protected:
        // Maps the callback; whatever the kit throws is logged here, never passed to Java.
        Engine::Java::JavaValue Invoke(const std::string& method,
                                       const Engine::Java::JavaArguments& args) override;
    };
    // "com.applovin.mediation.MaxAdViewAdListener"
    class MAXAdsBannerAdListener final : public MAXAdsListenerProxy {
    public:
        MAXAdsBannerAdListener(MAXAdsPlugin_Android* plugin, AdCategory category,
                               MAXAdsAdUnitConfig unit);
    };
    // "com.applovin.mediation.MaxAdListener"
    class MAXAdsInterstitialAdListener final : public MAXAdsListenerProxy {
    public:
        MAXAdsInterstitialAdListener(MAXAdsPlugin_Android* plugin, AdCategory category,
                                     MAXAdsAdUnitConfig unit);
    };
    // "com.applovin.mediation.MaxRewardedAdListener"
    class MAXAdsRewardedAdListener final : public MAXAdsListenerProxy {
    public:
        MAXAdsRewardedAdListener(MAXAdsPlugin_Android* plugin, AdCategory category,
                                 MAXAdsAdUnitConfig unit);
    };
    // "android.view.View$OnTouchListener": consumes every touch on the banner's back.
    class BannerBackViewOnTouchListener final : public Engine::Java::JavaProxy {
    public:
        BannerBackViewOnTouchListener();

    protected:
        Engine::Java::JavaValue Invoke(const std::string& method,
                                       const Engine::Java::JavaArguments& args) override;
    };

    // Reads the activity and the view constants; needs a Java VM with a current activity.
    MAXAdsPlugin_Android();

    void Initialize() override {}
    void InitializeAd(AdCategory category, const MAXAdsAdUnitConfig& adUnitConfig) override;
    void LoadBannerAd(AdCategory category) override;
    void ShowBannerAd(AdCategory category) override;
    void HideBannerAd(AdCategory category) override;
    void ShowBannerBack(AdCategory category, const Engine::Color& color) override;
    void HideBannerBack(AdCategory category) override;
    void SetBannerAdPosition(AdCategory category, BannerAdPosition position) override;
    void SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) override;
    void LoadInterstitialAd(AdCategory category) override;
    void ShowInterstitialAd(AdCategory category) override;
    bool IsInterstitialAdLoaded(AdCategory category) override;
    void LoadRewardBasedVideoAd(AdCategory category) override;
    void ShowRewardBasedVideoAd(AdCategory category) override;
    bool IsRewardBasedVideoAdLoaded(AdCategory category) override;
    void SetPrivacyStatus(bool status) override;
    void ShowMediationDebugger() override;
    // (0, 0) for a placement that is not a configured banner.
    glm::ivec2 GetBannerViewSize(AdCategory category) override;

private:
    struct AdInstance {
        Engine::Java::JavaObject object;
        AdType type = AdType::BannerView;
    };

    // A step on the Android UI thread; what it throws is logged there.
    void runOnUiThread(const char* what, std::function<void()> step) const;
    // The category's ad object of that kind, looked up under the map lock; null when none.
    Engine::Java::JavaObject adObject(AdCategory category, AdType type);
    // A UI step that calls `method` on the placement's object of that type, if it has one.
    void callAdOnUiThread(const char* what, AdCategory category, AdType type, const char* method);
    // Whether the placement's full-screen ad of that type is ready (any thread).
    bool isAdReady(AdCategory category, AdType type);
    Engine::Java::JavaObject bannerBack(AdCategory category);
    void store(AdCategory category, AdInstance instance, Engine::Java::JavaObject back = {});
    // From a listener proxy: raise the event now, or on the main thread for the end of a
    // full-screen ad.
    void report(AdCategory category, AdType type, CallbackType callbackType, bool onMainThread);

    void newBannerView(AdCategory category, const MAXAdsAdUnitConfig& unit);
    void newInterstitialAd(AdCategory category, const MAXAdsAdUnitConfig& unit);
    void newRewardedAd(AdCategory category, const MAXAdsAdUnitConfig& unit);

    glm::ivec2 GetBannerViewSize(BannerAdSize adSize) const;
    Engine::Java::JavaObject createLayoutParams(BannerAdPosition position) const;
    Engine::Java::JavaObject createLayoutParams(std::int32_t x, std::int32_t y) const;
    Engine::Java::JavaObject createLayoutParamsForAdView(BannerAdSize adSize) const;
    float density() const;

    const Engine::Java::JavaObject jActivity;
    const std::int32_t jViewVisible;
    const std::int32_t jViewGone;
    const std::int32_t jWrapContent;
    const std::int32_t jMatchParent;

    std::mutex mapLock;  // guards both maps; never held across a Java call
    std::map<AdCategory, AdInstance> jAdInstanceDict;
    std::map<AdCategory, Engine::Java::JavaObject> jBannerBackInstanceDict;
};

}  // namespace Vantrel
