/*
 * Plays the ad network behind the ad manager, with the test deciding when and how each request
 * ends. Requests come in through the AdModule overrides, which log a line of text and store the
 * callback under its placement. The test then finishes them with CompleteLoad, CloseInterstitial
 * or CloseVideo. Nothing is locked, so the manager and the test must use it from one thread.
 */
#pragma once
// RecordingAdModule: an ad module for the ad manager's tests. It writes every call it gets to
// Calls(), answers the readiness checks as the test says, keeps the show callbacks until the
// test closes the ad, and serves look-ups from the units the test configures.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/ads/AdModule.h"

namespace Vantrel::Testing {

class RecordingAdModule final : public AdModule {
public:
    std::vector<std::string> Calls() const { return calls; }
    // Hands over the log and leaves it empty, so the next check sees only later calls; Calls
    // copies it and leaves it as it was.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    // What the module answers.
    std::map<AdCategory, AdUnitConfig> units;
    // The readiness flags are set by the test alone. Completing a load with true does not change
    // them.
    bool interstitialReady = false;
    bool videoReady = false;

    // The listeners the manager handed over.
    AdListener* banner = nullptr;
    // The listener pointers do not own anything and stay null until the matching Set call, so the
    // listeners must outlive their use here.
    AdListener* interstitial = nullptr;
    VideoAdListener* video = nullptr;

    // Ends the show of the placement as the network would after the ad closed.
    void CloseInterstitial(AdCategory c, bool result = true) {
        // Throws std::out_of_range if no show is pending for the placement. The entry is removed
        // before the callback runs, so a callback that shows the same placement again keeps its
        // new entry.
        AdShowCallback cb = std::move(showCallbacks.at(c));
        showCallbacks.erase(c);
        if (cb)
            cb(c, result);
    }
    // Reports the video as shown in every case; only the reward is up to the test. A video that
    // was not shown is answered in ShowRewardBasedVideoAd.
    void CloseVideo(AdCategory c, bool rewarded) {
        VideoAdShowCallback cb = std::move(videoCallbacks.at(c));
        videoCallbacks.erase(c);
        if (cb)
            cb(c, true, rewarded);
    }
    // Completes the placement's pending load with `loaded`.
    void CompleteLoad(AdCategory c, bool loaded) {
        // Loads of all three kinds share one map, so the placement alone picks the request to
        // complete.
        AdLoadCallback cb = std::move(loadCallbacks.at(c));
        loadCallbacks.erase(c);
        if (cb)
            cb(c, loaded);
    }
    bool HasLoadCallback(AdCategory c) const {
        auto it = loadCallbacks.find(c);
        // A load made without a callback still leaves an entry, so the stored function is tested
        // as well as the key.
        return it != loadCallbacks.end() && it->second;
    }

    void OnInitialize() override { note("OnInitialize"); }
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override {
        note(std::string("SetPrivacyStatus ") + (status ? "true" : "false"));
    }
    void LoadBannerAd(AdCategory c, AdLoadCallback cb) override {
        note("LoadBannerAd " + text(c));
        // A second load of the same placement replaces the callback of the first, which is then
        // never called.
        loadCallbacks[c] = std::move(cb);
    }
    void ShowBannerAd(AdCategory c) override { note("ShowBannerAd " + text(c)); }
    void HideBannerAd(AdCategory c) override { note("HideBannerAd " + text(c)); }
    void ShowBannerBack(AdCategory c, const Engine::Color& color) override {
        note("ShowBannerBack " + text(c) + " " + colour(color));
    }
    void HideBannerBack(AdCategory c) override { note("HideBannerBack " + text(c)); }
    void SetBannerAdListener(AdListener& l) override {
        note("SetBannerAdListener");
        banner = &l;
    }
    void SetBannerAdPosition(AdCategory c, BannerAdPosition p) override {
        note("SetBannerAdPosition " + text(c) + " " + std::to_string(static_cast<int>(p)));
    }
    void SetBannerAdPosition(AdCategory c, std::int32_t x, std::int32_t y) override {
        note("SetBannerAdPosition " + text(c) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void LoadInterstitialAd(AdCategory c, AdLoadCallback cb) override {
        note("LoadInterstitialAd " + text(c));
        loadCallbacks[c] = std::move(cb);
    }
    void ShowInterstitialAd(AdCategory c, AdShowCallback cb) override {
        note("ShowInterstitialAd " + text(c));
        // When not ready, the answer false comes inside the call and nothing is stored, so closing
        // the placement afterwards would throw.
        if (!interstitialReady) {
            if (cb)
                cb(c, false);
            return;
        }
        showCallbacks[c] = std::move(cb);
    }
    void SetInterstitialAdListener(AdListener& l) override {
        note("SetInterstitialAdListener");
        interstitial = &l;
    }
    // Readiness checks and unit look-ups are not logged, so a test's expected call list does not
    // depend on how often the manager asks.
    bool IsInterstitialAdLoaded(AdCategory) override { return interstitialReady; }
    void LoadRewardBasedVideoAd(AdCategory c, AdLoadCallback cb) override {
        note("LoadRewardBasedVideoAd " + text(c));
        loadCallbacks[c] = std::move(cb);
    }
    void ShowRewardBasedVideoAd(AdCategory c, VideoAdShowCallback cb) override {
        note("ShowRewardBasedVideoAd " + text(c));
        if (!videoReady) {
            if (cb)
                cb(c, false, false);
            return;
        }
        videoCallbacks[c] = std::move(cb);
    }
    void SetRewardBasedVideoAdListener(VideoAdListener& l) override {
        note("SetRewardBasedVideoAdListener");
        video = &l;
    }
    bool IsRewardBasedVideoAdLoaded(AdCategory) override { return videoReady; }
    glm::ivec2 GetBannerViewSize(AdCategory c) override {
        note("GetBannerViewSize " + text(c));
        return {320, 50};
    }
    AdUnitConfig GetAdUnitConfig(AdCategory c) override {
        auto it = units.find(c);
        if (it == units.end())
            throw std::out_of_range("no unit for placement " + text(c));
        return it->second;
    }
    std::vector<AdCategory> GetAdCategories(AdType type) override {
        std::vector<AdCategory> found;
        // The result follows the order of the map's keys, not the order in which the test added
        // the units.
        for (const auto& [c, unit] : units) {
            if (unit.AdType == type)
                found.push_back(c);
        }
        return found;
    }

private:
    static std::string text(AdCategory c) { return std::to_string(static_cast<int>(c)); }
    static std::string colour(const Engine::Color& c) {
        // Gives hundredths and cuts off the rest, so that the text holds no long fractions: 0.256
        // becomes 25, and the colour 1, 0, 0, 1 becomes "100,0,0,100".
        auto f = [](float v) { return std::to_string(static_cast<int>(v * 100)); };
        return f(c.r) + "," + f(c.g) + "," + f(c.b) + "," + f(c.a);
    }
    void note(std::string call) { calls.push_back(std::move(call)); }

    std::vector<std::string> calls;
    std::map<AdCategory, AdLoadCallback> loadCallbacks;
    std::map<AdCategory, AdShowCallback> showCallbacks;
    std::map<AdCategory, VideoAdShowCallback> videoCallbacks;
};

}  // namespace Vantrel::Testing
