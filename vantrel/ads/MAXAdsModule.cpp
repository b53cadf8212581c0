#include "vantrel/ads/MAXAdsModule.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "vantrel/ads/MAXAdsAdUnits.h"
#include "vantrel/ads/android/MAXAdsPlugin_Android.h"
#include "vantrel/ads/stub/MAXAdsPlugin_Stub.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"

namespace Vantrel {
namespace {

// The platform's plugin. This is the one place where the choice is made: the Android plugin
// whenever a Java VM runs and the player has an activity (a device, or the simulated one);
// the stub everywhere else, with a warning when a VM runs without an activity.
std::unique_ptr<MAXAdsPlugin> createPlatformPlugin() {
    if (Engine::Java::TakesAndroidPlugin("MAXAdsModule", "ads go to MAXAdsPlugin_Stub"))
        return std::make_unique<MAXAdsPlugin_Android>();
    return std::make_unique<MAXAdsPlugin_Stub>();
}

// Calls the parent listener's event when the manager has handed one over.
template <class Listener, class Raise>
void forward(const std::atomic<Listener*>& parent, Raise raise) {
    if (Listener* listener = parent.load(std::memory_order_acquire))
        raise(*listener);
}

// Takes the entry of category out of map (under lock), so that it can be called without
// the lock; an empty result when there is none.
template <class Map>
typename Map::mapped_type take(std::mutex& lock, Map& map, AdCategory category) {
    std::lock_guard guard(lock);
    auto it = map.find(category);
    if (it == map.end())
        return {};
    typename Map::mapped_type value = std::move(it->second);
    map.erase(it);
    return value;
}

// Why a placement cannot be loaded as `type` (no unit of that kind has its category, or the
// list cannot be read), or nothing when it is configured.
std::optional<std::string> unconfigured(AdCategory category, AdType type) {
    const std::string number = std::to_string(static_cast<std::int32_t>(category));
    try {
        const MAXAdsAdUnitConfig& unit = MAXAdsAdUnits::Find(category);
        if (unit.AdType == type)
            return std::nullopt;
        return "Placement " + number + " is not configured as " + AdTypeName(type) +
               ": its unit in AppConfig's Android ad-unit list is " + AdTypeName(unit.AdType);
    } catch (const std::out_of_range&) {
        return "Placement " + number + " is not configured: no unit of AppConfig's Android " +
               "ad-unit list has the category " + number;
    } catch (const std::exception& e) {
        return "Placement " + number + " cannot be loaded: " + e.what();
    }
}

}  // namespace

// A load of a placement without a unit of its kind never reaches the SDK: it fails at once,
// with a message of its own (not the SDK's no-fill text), logged at error level.
template <class Listener>
bool MAXAdsModule::refuseUnconfigured(AdCategory category, AdType type,
                                      const std::atomic<Listener*>& parent,
                                      AdLoadCallback& onLoaded) {
    const std::optional<std::string> why = unconfigured(category, type);
    if (!why)
        return false;
    Engine::EngineLog::Error("MAXAdsModule: " + *why);
    if (onLoaded)
        onLoaded(category, false);
    forward(parent, [&](Listener& l) { l.InvokeAdFailedToLoad(category, *why); });
    return true;
}

MAXAdsModule::MAXAdsModule() : MAXAdsModule(createPlatformPlugin()) {}

MAXAdsModule::MAXAdsModule(std::unique_ptr<MAXAdsPlugin> p) : plugin(std::move(p)) {
    if (!plugin)
        throw std::invalid_argument("MAXAdsModule: the plugin is null");
}

MAXAdsModule::~MAXAdsModule() = default;

void MAXAdsModule::OnInitialize() {
    plugin->Module = this;
    if (!listenersMade) {
        initBannerAdListener();
        initInterstitialAdListener();
        initRewardBasedVideoAdListener();
        listenersMade = true;
    }
    MAXAdsInitializer::Initialize();
    if (!pluginInitialized) {
        plugin->Initialize();
        pluginInitialized = true;
    }
    // A unit whose category does not convert stops here; a later attempt goes on from it.
    const std::vector<MAXAdsAdUnitConfig>& units = MAXAdsAdUnits::List();
    if (units.empty()) {
        // A missing Android section reads as an empty one: say so, or ads never come and
        // nothing tells why.
        Engine::EngineLog::Warning(
            "MAXAdsModule: the app configuration has no Android ad units (\"MAXAds\" "
            "\"Android\" \"AdUnitList\" is missing or empty); no ad will load");
    }
    for (; unitsMade < units.size(); ++unitsMade)
        plugin->InitializeAd(ToAdCategory(units[unitsMade].Category), units[unitsMade]);
    MAXAdsInitializer::InvokeAfterInitialize([this] {
        // These loads register no callback; their results still pass through the handlers.
        for (const MAXAdsAdUnitConfig& unit : MAXAdsAdUnits::List()) {
            const AdCategory category = ToAdCategory(unit.Category);
            if (!unit.AutoLoad)
                continue;
            switch (unit.AdType) {
                case AdType::RewardBasedVideo:
                    plugin->LoadRewardBasedVideoAd(category);
                    break;
                case AdType::Interstitial:
                    plugin->LoadInterstitialAd(category);
                    break;
                case AdType::BannerView:
                    plugin->LoadBannerAd(category);
                    break;
            }
        }
    });
}

template <class Listener>
std::unique_ptr<Listener> MAXAdsModule::makeListener(const std::atomic<Listener*>& parent,
                                                     AdType type) {
    // In every handler the request's own callback runs before the parent's event.
    auto listener = std::make_unique<Listener>();
    listener->OnAdLoaded.Subscribe([this, &parent](AdCategory c) {
        completeLoadCallback(c, true);
        forward(parent, [&](Listener& l) { l.InvokeAdLoaded(c); });
    });
    listener->OnAdFailedToLoad.Subscribe(
        [this, &parent, type](AdCategory c, const std::string& message) {
            completeLoadCallback(c, false);
            forward(parent, [&](Listener& l) { l.InvokeAdFailedToLoad(c, message); });
            onLoadFailed(c, type);
        });
    listener->OnAdOpening.Subscribe(
        [&parent](AdCategory c) { forward(parent, [&](Listener& l) { l.InvokeAdOpening(c); }); });
    listener->OnAdClosed.Subscribe([this, &parent, type](AdCategory c) {
        if (type == AdType::BannerView) {
            forward(parent, [&](Listener& l) { l.InvokeAdClosed(c); });
            return;
        }
        onFullScreenClosed(c, type);
    });
    listener->OnAdLeavingApplication.Subscribe([&parent](AdCategory c) {
        forward(parent, [&](Listener& l) { l.InvokeAdLeavingApplication(c); });
    });
    return listener;
}

void MAXAdsModule::initBannerAdListener() {
    plugin->BannerAdListener = makeListener(parentBannerAdListener, AdType::BannerView);
}

void MAXAdsModule::initInterstitialAdListener() {
    plugin->InterstitialAdListener =
        makeListener(parentInterstitialAdListener, AdType::Interstitial);
}

void MAXAdsModule::initRewardBasedVideoAdListener() {
    auto listener = makeListener(parentRewardedVideoAdListener, AdType::RewardBasedVideo);
    listener->OnAdRewarded.Subscribe([this](AdCategory c) {
        forward(parentRewardedVideoAdListener, [&](VideoAdListener& l) { l.InvokeAdRewarded(c); });
        std::lock_guard guard(mapsLock);
        videoRewardedDict[c] = true;
    });
    plugin->RewardedVideoAdListener = std::move(listener);
}

void MAXAdsModule::onLoadFailed(AdCategory category, AdType type) {
    // A failed banner is not retried here.
    if (type != AdType::BannerView && autoLoads(category))
        scheduleReload(category, type);
}

void MAXAdsModule::onFullScreenClosed(AdCategory c, AdType type) {
    if (type == AdType::Interstitial) {
        if (AdShowCallback onClosed = take(mapsLock, onClosedCallbackDict, c))
            onClosed(c, true);
        forward(parentInterstitialAdListener, [&](AdListener& l) { l.InvokeAdClosed(c); });
        if (autoLoads(c))
            LoadInterstitialAd(c, {});
        return;
    }
    // The callback and the reward flag are read together: a reward reported on the SDK's
    // thread up to this moment counts for this showing.
    VideoAdShowCallback onClosed;
    bool rewarded = false;
    {
        std::lock_guard guard(mapsLock);
        if (auto it = onVideoClosedCallbackDict.find(c); it != onVideoClosedCallbackDict.end()) {
            onClosed = std::move(it->second);
            onVideoClosedCallbackDict.erase(it);
            rewarded = videoRewardedDict[c];
        }
    }
    if (onClosed)
        onClosed(c, true, rewarded);
    forward(parentRewardedVideoAdListener, [&](VideoAdListener& l) { l.InvokeAdClosed(c); });
    if (autoLoads(c))
        LoadRewardBasedVideoAd(c, {});
    std::lock_guard guard(mapsLock);
    videoRewardedDict[c] = false;
}

void MAXAdsModule::completeLoadCallback(AdCategory category, bool loaded) {
    // Taken out before the call: a callback that asks for the next load registers a new
    // callback, which must survive this one.
    if (AdLoadCallback onLoaded = take(mapsLock, onLoadedCallbackDict, category))
        onLoaded(category, loaded);
}

bool MAXAdsModule::autoLoads(AdCategory category) {
    try {
        return GetAdUnitConfig(category).AutoLoad;
    } catch (const std::exception& e) {
        Engine::EngineLog::Warning(std::string("MAXAdsModule: placement ") +
                                   std::to_string(static_cast<int>(category)) +
                                   " is not reloaded: " + e.what());
        return false;
    }
}

void MAXAdsModule::ReloadSlot::Release() {
    if (!module)
        return;
    std::lock_guard guard(module->mapsLock);
    module->pendingReloads.erase(category);
    module = nullptr;
}

void MAXAdsModule::scheduleReload(AdCategory category, AdType type) {
    {
        std::lock_guard guard(mapsLock);
        if (!pendingReloads.insert(category).second)
            return;  // a reload of this placement is already waiting
    }
    ReloadSlot slot(*this, category);
    const auto dispatcher = MAXAdsModuleBehaviour::Instance();
    if (!dispatcher) {
        Engine::EngineLog::Error(
            "MAXAdsModule: no main-thread dispatcher to run the delayed reload on");
        return;  // the slot is given back
    }
    dispatcher->StartRoutineOnMainThread(
        type == AdType::Interstitial
            ? loadInterstitialAdWithWait(category, 3.0f, std::move(slot))
            : loadRewardBasedVideoAdWithWait(category, 3.0f, std::move(slot)));
}

Engine::Routine MAXAdsModule::loadInterstitialAdWithWait(AdCategory category, float waitTime,
                                                         ReloadSlot slot) {
    co_await Engine::WaitForSecondsRealtime{waitTime};
    slot.Release();  // before the load: a failure reported at once may wait again
    LoadInterstitialAd(category, {});
}

Engine::Routine MAXAdsModule::loadRewardBasedVideoAdWithWait(AdCategory category, float waitTime,
                                                             ReloadSlot slot) {
    co_await Engine::WaitForSecondsRealtime{waitTime};
    slot.Release();
    LoadRewardBasedVideoAd(category, {});
}

void MAXAdsModule::SetPrivacyStatus(bool status) {
    plugin->SetPrivacyStatus(status);
}

void MAXAdsModule::LoadBannerAd(AdCategory category, AdLoadCallback onLoaded) {
    if (refuseUnconfigured(category, AdType::BannerView, parentBannerAdListener, onLoaded))
        return;
    if (onLoaded) {
        std::lock_guard guard(mapsLock);
        onLoadedCallbackDict[category] = std::move(onLoaded);
    }
    MAXAdsInitializer::InvokeAfterInitialize([this, category] { plugin->LoadBannerAd(category); });
}

void MAXAdsModule::ShowBannerAd(AdCategory category) {
    MAXAdsInitializer::InvokeAfterInitialize([this, category] { plugin->ShowBannerAd(category); });
}

void MAXAdsModule::HideBannerAd(AdCategory category) {
    MAXAdsInitializer::InvokeAfterInitialize([this, category] { plugin->HideBannerAd(category); });
}

void MAXAdsModule::ShowBannerBack(AdCategory category, const Engine::Color& color) {
    MAXAdsInitializer::InvokeAfterInitialize(
        [this, category, color] { plugin->ShowBannerBack(category, color); });
}

void MAXAdsModule::HideBannerBack(AdCategory category) {
    MAXAdsInitializer::InvokeAfterInitialize(
        [this, category] { plugin->HideBannerBack(category); });
}

void MAXAdsModule::SetBannerAdListener(AdListener& listener) {
    parentBannerAdListener.store(&listener, std::memory_order_release);
}

void MAXAdsModule::SetBannerAdPosition(AdCategory category, BannerAdPosition position) {
    MAXAdsInitializer::InvokeAfterInitialize(
        [this, category, position] { plugin->SetBannerAdPosition(category, position); });
}

void MAXAdsModule::SetBannerAdPosition(AdCategory category, std::int32_t x, std::int32_t y) {
    MAXAdsInitializer::InvokeAfterInitialize(
        [this, category, x, y] { plugin->SetBannerAdPosition(category, x, y); });
}

void MAXAdsModule::LoadInterstitialAd(AdCategory category, AdLoadCallback onLoaded) {
    if (refuseUnconfigured(category, AdType::Interstitial, parentInterstitialAdListener, onLoaded))
        return;
    if (onLoaded) {
        std::lock_guard guard(mapsLock);
        onLoadedCallbackDict[category] = std::move(onLoaded);
    }
    plugin->LoadInterstitialAd(category);
}

void MAXAdsModule::ShowInterstitialAd(AdCategory category, AdShowCallback onClosed) {
    if (!plugin->IsInterstitialAdLoaded(category)) {
        if (onClosed)
            onClosed(category, false);
        return;
    }
    if (onClosed) {
        std::lock_guard guard(mapsLock);
        onClosedCallbackDict[category] = std::move(onClosed);
    }
    plugin->ShowInterstitialAd(category);
}

void MAXAdsModule::SetInterstitialAdListener(AdListener& listener) {
    parentInterstitialAdListener.store(&listener, std::memory_order_release);
}

bool MAXAdsModule::IsInterstitialAdLoaded(AdCategory category) {
    return plugin->IsInterstitialAdLoaded(category);
}

void MAXAdsModule::LoadRewardBasedVideoAd(AdCategory category, AdLoadCallback onLoaded) {
    if (refuseUnconfigured(category, AdType::RewardBasedVideo, parentRewardedVideoAdListener,
                           onLoaded))
        return;
    if (onLoaded) {
        std::lock_guard guard(mapsLock);
        onLoadedCallbackDict[category] = std::move(onLoaded);
    }
    plugin->LoadRewardBasedVideoAd(category);
}

void MAXAdsModule::ShowRewardBasedVideoAd(AdCategory category, VideoAdShowCallback onClosed) {
    if (!plugin->IsRewardBasedVideoAdLoaded(category)) {
        if (onClosed)
            onClosed(category, false, false);
        return;
    }
    {
        std::lock_guard guard(mapsLock);
        if (onClosed)
            onVideoClosedCallbackDict[category] = std::move(onClosed);
        videoRewardedDict[category] = false;
    }
    plugin->ShowRewardBasedVideoAd(category);
}

void MAXAdsModule::SetRewardBasedVideoAdListener(VideoAdListener& listener) {
    parentRewardedVideoAdListener.store(&listener, std::memory_order_release);
}

bool MAXAdsModule::IsRewardBasedVideoAdLoaded(AdCategory category) {
    return plugin->IsRewardBasedVideoAdLoaded(category);
}

glm::ivec2 MAXAdsModule::GetBannerViewSize(AdCategory category) {
    return plugin->GetBannerViewSize(category);
}

AdUnitConfig MAXAdsModule::GetAdUnitConfig(AdCategory category) {
    return MAXAdsAdUnits::Find(category);
}

std::vector<AdCategory> MAXAdsModule::GetAdCategories(AdType type) {
    return MAXAdsAdUnits::CategoriesOf(type);
}

void MAXAdsModule::ShowMediationDebugger() {
    plugin->ShowMediationDebugger();
}

}  // namespace Vantrel
