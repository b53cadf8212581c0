#pragma once
// ThreadedTestPlugin: a mediation plugin of our own that behaves like the SDK does on a
// device, without Android. The module calls it on the main thread (each call is written to
// Calls()); it reports loads, displays, clicks and rewards from its own "SDK" thread, and
// the end of a full-screen ad by handing the close to the main-thread dispatcher, the way
// the Android plugin does. The test plays the user: Click, EarnReward, Dismiss.
//
// TestAdsModule is the mediation module working through one.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "vantrel/ads/MAXAdsModule.h"
#include "vantrel/ads/MAXAdsPlugin.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/engine/Runtime.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/SdkThread.h"

namespace Vantrel::Testing {

class ThreadedTestPlugin final : public MAXAdsPlugin {
public:
    // The main-thread calls the module made, in order, with their arguments.
    std::vector<std::string> Calls() const { return calls.Lines(); }
    std::vector<std::string> TakeCalls() { return calls.Take(); }
    // The runtime's real time at each load request of the placement.
    std::vector<double> LoadTimes(AdCategory c) const {
        std::lock_guard lock(mutex);
        auto it = loadTimes.find(c);
        return it == loadTimes.end() ? std::vector<double>{} : it->second;
    }

    // Whether the next loads of the placement succeed (they do unless told otherwise).
    void SetLoadSucceeds(AdCategory c, bool succeeds) {
        std::lock_guard lock(mutex);
        loadFails[c] = !succeeds;
    }

    // The user's side, reported from the SDK thread.
    void Click(AdCategory c) {
        sdk.Post(
            [this, c] { adListenerInvoker(c, typeOf(c), CallbackType::AdLeavingApplication); });
    }
    void EarnReward(AdCategory c) {
        sdk.Post([this, c] { adListenerInvoker(c, typeOf(c), CallbackType::AdRewarded); });
    }
    // The ad goes away (or failed to display): a banner reports on the SDK thread, a
    // full-screen ad hands the close to the main thread.
    void Dismiss(AdCategory c) {
        sdk.Post([this, c] {
            const AdType type = typeOf(c);
            if (type == AdType::BannerView) {
                adListenerInvoker(c, type, CallbackType::AdClosed);
                return;
            }
            if (const auto dispatcher = MAXAdsModuleBehaviour::Instance()) {
                dispatcher->RunOnMainThread(
                    [this, c, type] { adListenerInvoker(c, type, CallbackType::AdClosed); });
            }
        });
    }

    SdkThread& Sdk() { return sdk; }

    // Called with each main-thread call as it is made (set it before the module runs).
    std::function<void(const std::string&)> OnCall;

    void Initialize() override { note("Initialize"); }
    void InitializeAd(AdCategory c, const MAXAdsAdUnitConfig& unit) override {
        note("InitializeAd " + text(c) + " " + unit.AdUnitId);
        std::lock_guard lock(mutex);
        types[c] = unit.AdType;
    }
    void LoadBannerAd(AdCategory c) override { load("LoadBannerAd", c); }
    void ShowBannerAd(AdCategory c) override {
        note("ShowBannerAd " + text(c));
        sdk.Post([this, c] { adListenerInvoker(c, AdType::BannerView, CallbackType::AdOpening); });
    }
    void HideBannerAd(AdCategory c) override { note("HideBannerAd " + text(c)); }
    void ShowBannerBack(AdCategory c, const Engine::Color& color) override {
        note("ShowBannerBack " + text(c) + " " + std::to_string(color.r) + "," +
             std::to_string(color.g) + "," + std::to_string(color.b) + "," +
             std::to_string(color.a));
    }
    void HideBannerBack(AdCategory c) override { note("HideBannerBack " + text(c)); }
    void SetBannerAdPosition(AdCategory c, BannerAdPosition position) override {
        note("SetBannerAdPosition " + text(c) + " " + std::to_string(static_cast<int>(position)));
    }
    void SetBannerAdPosition(AdCategory c, std::int32_t x, std::int32_t y) override {
        note("SetBannerAdPosition " + text(c) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void LoadInterstitialAd(AdCategory c) override { load("LoadInterstitialAd", c); }
    void ShowInterstitialAd(AdCategory c) override { show("ShowInterstitialAd", c); }
    bool IsInterstitialAdLoaded(AdCategory c) override { return isReady(c); }
    void LoadRewardBasedVideoAd(AdCategory c) override { load("LoadRewardBasedVideoAd", c); }
    void ShowRewardBasedVideoAd(AdCategory c) override { show("ShowRewardBasedVideoAd", c); }
    bool IsRewardBasedVideoAdLoaded(AdCategory c) override { return isReady(c); }
    void SetPrivacyStatus(bool status) override {
        note(std::string("SetPrivacyStatus ") + (status ? "true" : "false"));
    }
    void ShowMediationDebugger() override { note("ShowMediationDebugger"); }
    glm::ivec2 GetBannerViewSize(AdCategory c) override {
        return typeOf(c) == AdType::BannerView ? glm::ivec2{320, 50} : glm::ivec2{0, 0};
    }

private:
    static std::string text(AdCategory c) { return std::to_string(static_cast<int>(c)); }

    void note(std::string call) {
        if (OnCall)
            OnCall(call);
        calls.Add(std::move(call));
    }

    AdType typeOf(AdCategory c) const {
        std::lock_guard lock(mutex);
        auto it = types.find(c);
        return it == types.end() ? static_cast<AdType>(-1) : it->second;
    }

    bool isReady(AdCategory c) const {
        std::lock_guard lock(mutex);
        auto it = ready.find(c);
        return it != ready.end() && it->second;
    }

    void load(const char* what, AdCategory c) {
        note(std::string(what) + " " + text(c));
        bool fails;
        {
            std::lock_guard lock(mutex);
            loadTimes[c].push_back(Engine::Runtime::Require().RealTime());
            fails = loadFails[c];
        }
        sdk.Post([this, c, fails] {
            const AdType type = typeOf(c);
            if (!fails) {
                std::lock_guard lock(mutex);
                ready[c] = true;
            }
            adListenerInvoker(c, type,
                              fails ? CallbackType::AdFailedToLoad : CallbackType::AdLoaded);
        });
    }

    void show(const char* what, AdCategory c) {
        note(std::string(what) + " " + text(c));
        {
            std::lock_guard lock(mutex);
            ready[c] = false;  // a shown ad is used up
        }
        sdk.Post([this, c] { adListenerInvoker(c, typeOf(c), CallbackType::AdOpening); });
    }

    Journal calls;
    mutable std::mutex mutex;  // guards the maps
    std::map<AdCategory, AdType> types;
    std::map<AdCategory, bool> ready;
    std::map<AdCategory, bool> loadFails;
    std::map<AdCategory, std::vector<double>> loadTimes;
    SdkThread sdk;  // last: its thread may use everything above
};

class TestAdsModule final : public MAXAdsModule {
public:
    TestAdsModule() : TestAdsModule(std::make_unique<ThreadedTestPlugin>()) {}
    explicit TestAdsModule(std::unique_ptr<ThreadedTestPlugin>&& p)
        : TestAdsModule(p.get(), std::move(p)) {}
    ThreadedTestPlugin& Plugin() { return *testPlugin; }

private:
    // By reference, so that the raw pointer is read before the plugin moves to the module.
    TestAdsModule(ThreadedTestPlugin* raw, std::unique_ptr<ThreadedTestPlugin>&& p)
        : MAXAdsModule(std::move(p)), testPlugin(raw) {}
    ThreadedTestPlugin* testPlugin;
};

}  // namespace Vantrel::Testing
