/*
 * Passes the game's ad calls to an ad module, which is started only once the consent callback
 * arrives. Until OnInitialize has set the initialized flag, banner requests are recorded per
 * placement and replayed later, while interstitial and video requests are answered with false at
 * once. Two sets of disabled types and placements gate loading and showing, and interstitials must
 * also wait out an interval measured from prevAdShowTime. Closing callbacks resume the music,
 * inform the game and restart that interval. Listener events are passed on to analytics by free
 * functions subscribed during initialisation.
 */
#include "vantrel/ads/AdManager.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "vantrel/analytics/AnalyticsManager.h"
#include "vantrel/audio/AudioManager.h"
#include "vantrel/core/AppConfig.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/privacy/GDPRConsentManager.h"

namespace Vantrel {
namespace {

// Read on every use, so that a configuration reloaded meanwhile takes effect.
const AdManagerConfig& config() {
    // The result refers into the asset itself, so callers read one field at a time and keep no
    // reference. Without the asset this throws, also out of the closing callbacks that call it.
    const AppConfig* app = AppConfig::Instance();
    if (!app)
        throw std::runtime_error("AdManager: " + MissingAssetMessage("AppConfig"));
    return app->AdManager;
}

// Ticks count 10,000,000 to the second, the factor the interval arithmetic in
// canShowInterstitialAd relies on.
std::int64_t utcNow() {
    return Engine::Runtime::Require().UtcNowTicks();
}

void pauseMusic() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PauseBGM();
}

void resumeMusic() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->ResumeBGM();
}

// The analytics handlers: one each per process, without state; nothing when there is no
// analytics manager.
void logImpression(AdType type) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogAdImpression(type);
}

void logClick(AdType type) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogAdClick(type);
}

// The events carry only the placement, so each ad kind has its own pair of handlers to supply the
// type.
void bannerImpression(AdCategory) {
    logImpression(AdType::BannerView);
}
// A click is taken from OnAdLeavingApplication, an impression from OnAdOpening; loading an ad
// counts as neither.
void bannerClick(AdCategory) {
    logClick(AdType::BannerView);
}
void interstitialImpression(AdCategory) {
    logImpression(AdType::Interstitial);
}
void interstitialClick(AdCategory) {
    logClick(AdType::Interstitial);
}
void videoImpression(AdCategory) {
    logImpression(AdType::RewardBasedVideo);
}
void videoClick(AdCategory) {
    logClick(AdType::RewardBasedVideo);
}

}  // namespace

AdManager::AdManager() = default;

// Only registers the start; nothing is loaded here. The callback captures this, so the manager
// must still exist when the decision arrives.
void AdManager::init() {
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) {
        // The decision may arrive inside start-up, before analytics and attribution exist:
        // a module that cannot start (a bad ad-unit name) must not stop them. The manager
        // then stays uninitialised and only records banner requests.
        try {
            // The qualified name is needed: a plain init() would call this class's version and
            // register another callback instead of starting the module.
            ModuleManagerBase<AdManager, AdModule>::init();
        } catch (...) {
            ServiceFailures::Report("AdManager", "the ad module failed to initialise (" +
                                                     CurrentExceptionMessage() + "); ads stay off");
            // Leaves before SetPrivacyStatus, which needs a module that has started.
            return;
        }
        // The decision does not choose whether the module starts; either value is simply handed on
        // to it.
        Module->SetPrivacyStatus(status);
    });
}

// The module gets its listeners first and the waiting banners last, so events raised by replayed
// requests already have a listener and its analytics handlers.
void AdManager::OnInitialize() {
    Module->SetBannerAdListener(BannerAdListener);
    Module->SetInterstitialAdListener(InterstitialAdListener);
    Module->SetRewardBasedVideoAdListener(RewardBasedVideoAdListener);
    // Set before the replay, so a load callback that calls back into the manager during it reaches
    // the module instead of the waiting list.
    initialized = true;
    BannerAdListener.OnAdOpening.Subscribe(&bannerImpression);
    BannerAdListener.OnAdLeavingApplication.Subscribe(&bannerClick);
    InterstitialAdListener.OnAdOpening.Subscribe(&interstitialImpression);
    InterstitialAdListener.OnAdLeavingApplication.Subscribe(&interstitialClick);
    RewardBasedVideoAdListener.OnAdOpening.Subscribe(&videoImpression);
    RewardBasedVideoAdListener.OnAdLeavingApplication.Subscribe(&videoClick);
    // The first interstitial waits a full interval after initialisation.
    UpdateInterstitialIntervalTime();
    replayWaitingBanners();
}

void AdManager::replayWaitingBanners() {
    // The disable sets are not consulted again: each request was accepted when it was made.
    std::vector<std::pair<AdCategory, WaitingBannerStatus>> waiting;
    // Emptying the member first means that no request is replayed twice and that nothing a
    // callback adds can disturb the vector being walked.
    waiting.swap(waitingBannerStatusDict);
    for (auto& [category, status] : waiting) {
        // The steps are independent: a banner that was only shown is not loaded here, and one
        // hidden again before the start is loaded but not shown.
        if (status.IsLoad)
            Module->LoadBannerAd(category, std::move(status.LoadCallback));
        if (status.IsShow)
            Module->ShowBannerAd(category);
        if (status.IsShowBack)
            Module->ShowBannerBack(category, status.BackColor);
        // PositionType holds one kind at a time, so only the latest position request is replayed.
        if (status.PositionType == WaitingBannerPositionType::PositionAlignment)
            Module->SetBannerAdPosition(category, status.Position);
        if (status.PositionType == WaitingBannerPositionType::PositionXY)
            Module->SetBannerAdPosition(category, status.x, status.y);
    }
}

// Finds the placement's record or appends a default one, so replay follows the order of first
// requests: calls for 3, 1, 3 replay as 3, then 1. The reference points into a vector and is good
// only until the next append, so callers use it at once.
AdManager::WaitingBannerStatus& AdManager::GetCurrentWaitingBannerStatus(AdCategory category) {
    for (auto& [c, status] : waitingBannerStatusDict) {
        if (c == category)
            return status;
    }
    return waitingBannerStatusDict.emplace_back(category, WaitingBannerStatus()).second;
}

// Either set is enough, so enabling a type again does not lift a disable made for a single
// placement.
bool AdManager::disabled(AdType type, AdCategory category) const {
    return disableAdTypes.contains(type) || disableAdCategories.contains(category);
}

// A disabled banner is dropped without calling onLoaded, unlike the interstitial and video loads,
// which report false.
void AdManager::LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) {
    if (disabled(AdType::BannerView, category))
        return;
    if (initialized) {
        Module->LoadBannerAd(category, std::move(onLoaded));
        return;
    }
    WaitingBannerStatus& status = GetCurrentWaitingBannerStatus(category);
    status.IsLoad = true;
    status.LoadCallback = std::move(onLoaded);  // an earlier one is never called
}

void AdManager::ShowBannerAd(AdCategory category) {
    if (disabled(AdType::BannerView, category))
        return;
    if (initialized) {
        Module->ShowBannerAd(category);
        return;
    }
    // Only the wish is noted; whether the placement is disabled is decided now, not at replay.
    GetCurrentWaitingBannerStatus(category).IsShow = true;
}

// Does not consult the disable sets: DisableAds fills them first and then calls this, so a check
// here would keep the banner on screen.
void AdManager::HideBannerAd(AdCategory category) {
    if (initialized) {
        Module->HideBannerAd(category);
        return;
    }
    // Clears only the show request, so a recorded load, colour or position is still replayed.
    GetCurrentWaitingBannerStatus(category).IsShow = false;
}

// Accepted for disabled placements too. Before the start, the last call of either overload wins.
void AdManager::SetBannerAdPosition(AdCategory category, BannerAdPosition position) {
    if (initialized) {
        Module->SetBannerAdPosition(category, position);
        return;
    }
    WaitingBannerStatus& status = GetCurrentWaitingBannerStatus(category);
    status.PositionType = WaitingBannerPositionType::PositionAlignment;
    status.Position = position;
}

void AdManager::SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) {
    if (initialized) {
        Module->SetBannerAdPosition(category, x, y);
        return;
    }
    WaitingBannerStatus& status = GetCurrentWaitingBannerStatus(category);
    // The tag decides which fields replay reads, so an alignment recorded earlier may stay in
    // Position unused.
    status.PositionType = WaitingBannerPositionType::PositionXY;
    status.x = x;
    status.y = y;
}

// Repeats the colour of the last accepted call, whichever placement that was for.
void AdManager::ShowBannerBack(AdCategory category) {
    ShowBannerBack(category, bannerBackColor);
}

void AdManager::ShowBannerBack(AdCategory category, const Engine::Color& color) {
    if (disabled(AdType::BannerView, category))
        return;
    const Engine::Color chosen = color;  // color may be bannerBackColor itself
    if (initialized) {
        Module->ShowBannerBack(category, chosen);
    } else {
        WaitingBannerStatus& status = GetCurrentWaitingBannerStatus(category);
        status.IsShowBack = true;
        status.BackColor = chosen;
    }
    // Remembered before and after initialisation alike, but not for a disabled placement, which
    // returned above.
    bannerBackColor = chosen;
}

void AdManager::HideBannerBack(AdCategory category) {
    if (disabled(AdType::BannerView, category))
        return;
    if (initialized) {
        Module->HideBannerBack(category);
        return;
    }
    GetCurrentWaitingBannerStatus(category).IsShowBack = false;
}

// Nothing is queued here: before initialisation or when disabled, the callback gets false before
// this method returns.
void AdManager::LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) {
    if (initialized && !disabled(AdType::Interstitial, category)) {
        Module->LoadInterstitialAd(category, std::move(onLoaded));
        return;
    }
    if (onLoaded)
        onLoaded(category, false);
}

bool AdManager::IsInterstitialAdLoaded(AdCategory category) {
    // The flag is tested first so that the module is not touched before it has started.
    return initialized && Module->IsInterstitialAdLoaded(category);
}

std::string InterstitialCheck::ToString() const {
    switch (refusal) {
        case InterstitialRefusal::None:
            return "can be shown";
        case InterstitialRefusal::NotInitialized:
            return "the ad manager is not initialised (consent not decided yet, or the ad module "
                   "failed to start)";
        case InterstitialRefusal::TypeDisabled:
            return "interstitials are disabled";
        case InterstitialRefusal::PlacementDisabled:
            return "the placement is disabled";
        case InterstitialRefusal::IntervalNotElapsed: {
            char left[32];
            // One decimal: 12.34 seconds reads as "(12.3 s left)". snprintf cannot write past the
            // buffer.
            std::snprintf(left, sizeof left, "%.1f", secondsLeft);
            return std::string("the interval has not elapsed (") + left + " s left)";
        }
        case InterstitialRefusal::NotLoaded:
            return "no interstitial is loaded for the placement";
    }
    // Reached only by a value that none of the cases names; its number is printed instead.
    return "unknown refusal " + std::to_string(static_cast<std::int32_t>(refusal));
}

// The order decides which reason is given when several apply, and the first check also spares
// later ones the configuration and the clock. Whether an ad is loaded is left to the callers.
InterstitialCheck AdManager::canShowInterstitialAd(AdCategory category) {
    if (!initialized)
        return {InterstitialRefusal::NotInitialized};
    if (disableAdTypes.contains(AdType::Interstitial))
        return {InterstitialRefusal::TypeDisabled};
    if (disableAdCategories.contains(category))
        return {InterstitialRefusal::PlacementDisabled};
    // Widened before multiplying: 300 s is 3,000,000,000 ticks, more than a signed 32-bit integer
    // can hold.
    const std::int64_t interval =
        static_cast<std::int64_t>(config().InterstitialAdIntervalTimeSec) * 10'000'000;
    const std::int64_t elapsed = utcNow() - prevAdShowTime;
    // An elapsed time equal to the interval is enough. With a 30 s interval and 12 s elapsed,
    // 180,000,000 ticks remain, reported as 18.0 seconds.
    if (elapsed < interval)
        return {InterstitialRefusal::IntervalNotElapsed,
                static_cast<double>(interval - elapsed) / 10'000'000.0};
    return {};
}

InterstitialCheck AdManager::CheckInterstitial(AdCategory category) {
    InterstitialCheck check = canShowInterstitialAd(category);
    // The module is asked only once the other checks have passed, which also guarantees that it
    // has started.
    if (check.CanShow() && !Module->IsInterstitialAdLoaded(category))
        check.refusal = InterstitialRefusal::NotLoaded;
    return check;
}

// A refusal by the checks ends here with false for the game. A missing ad is only logged, and the
// module still receives the call and the callback.
void AdManager::ShowInterstitial(AdCategory category, AdShowCallback onClosed) {
    const InterstitialCheck check = canShowInterstitialAd(category);
    if (!check.CanShow()) {
        Engine::EngineLog::Info("AdManager: interstitial " +
                                std::to_string(static_cast<std::int32_t>(category)) +
                                " not shown: " + check.ToString());
        if (onClosed)
            onClosed(category, false);
        return;
    }
    const bool loaded = Module->IsInterstitialAdLoaded(category);
    if (!loaded) {
        Engine::EngineLog::Info(
            "AdManager: interstitial " + std::to_string(static_cast<std::int32_t>(category)) +
            " not shown: " + InterstitialCheck{InterstitialRefusal::NotLoaded}.ToString());
    }
    // Pauses only when an ad is ready to appear, so a show without one does not silence the music.
    if (loaded && config().AudioMute)
        pauseMusic();
    // On closing, the music resumes before the game's callback runs, and the interval restarts
    // last. It therefore counts from the close, not the opening, and restarts whatever the result.
    // The mute setting is read again at that moment.
    Module->ShowInterstitialAd(category,
                               [this, onClosed = std::move(onClosed)](AdCategory c, bool result) {
                                   if (config().AudioMute)
                                       resumeMusic();
                                   if (onClosed)
                                       onClosed(c, result);
                                   UpdateInterstitialIntervalTime();
                               });
}

void AdManager::LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) {
    if (initialized && !disabled(AdType::RewardBasedVideo, category)) {
        Module->LoadRewardBasedVideoAd(category, std::move(onLoaded));
        return;
    }
    if (onLoaded)
        onLoaded(category, false);
}

bool AdManager::IsRewardBasedVideoAdLoaded(AdCategory category) {
    return initialized && Module->IsRewardBasedVideoAdLoaded(category);
}

// Unlike interstitials, videos have no interval to wait for.
bool AdManager::canShowRewardedVideolAd(AdCategory category) {
    return initialized && !disabled(AdType::RewardBasedVideo, category);
}

void AdManager::ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) {
    if (!canShowRewardedVideolAd(category)) {
        // Both flags are false: the video was not shown and no reward was earned.
        if (onClosed)
            onClosed(category, false, false);
        return;
    }
    if (Module->IsRewardBasedVideoAdLoaded(category) && config().AudioMute)
        pauseMusic();
    Module->ShowRewardBasedVideoAd(
        category, [this, onClosed = std::move(onClosed)](AdCategory c, bool result, bool rewarded) {
            if (config().AudioMute)
                resumeMusic();
            if (onClosed)
                onClosed(c, result, rewarded);
            // When this setting is off, a video leaves the interstitial clock alone, so an
            // interstitial may follow it directly.
            if (config().UpdateIntervalWhenPlayingVideoAd)
                UpdateInterstitialIntervalTime();
        });
}

// Banners stay on screen, so they are hidden at once. For the other kinds, the set only stops
// later loads and shows; an ad already open is not closed here.
void AdManager::DisableAds(const std::vector<AdType>& types) {
    for (AdType type : types) {
        disableAdTypes.insert(type);
        if (type == AdType::BannerView) {
            for (AdCategory category : Module->GetAdCategories(AdType::BannerView))
                HideBannerAd(category);
        }
    }
}

void AdManager::DisableAds(const std::vector<AdCategory>& categories) {
    for (AdCategory category : categories) {
        disableAdCategories.insert(category);
        // A placement can be of any kind, so its configured type is looked up to hide banners
        // only.
        if (Module->GetAdUnitConfig(category).AdType == AdType::BannerView)
            HideBannerAd(category);
    }
}

// Lifts the block and nothing more: a banner hidden by DisableAds stays hidden until it is shown
// again. Types that were not disabled are ignored.
void AdManager::EnableAds(const std::vector<AdType>& types) {
    for (AdType type : types)
        disableAdTypes.erase(type);
}

void AdManager::EnableAds(const std::vector<AdCategory>& categories) {
    for (AdCategory category : categories)
        disableAdCategories.erase(category);
}

glm::ivec2 AdManager::GetBannerViewSize(AdCategory category) {
    return Module->GetBannerViewSize(category);
}

std::optional<AdUnitConfig> AdManager::GetAdUnitConfig(AdCategory category) {
    // An empty result means that the manager has not started, so callers must test it before
    // reading the configuration.
    if (!initialized)
        return std::nullopt;
    return Module->GetAdUnitConfig(category);
}

// Makes the next interstitial wait a full interval from now. Initialisation, a closed interstitial
// and, if configured, a closed video all come through here.
void AdManager::UpdateInterstitialIntervalTime() {
    prevAdShowTime = utcNow();
}

}  // namespace Vantrel
