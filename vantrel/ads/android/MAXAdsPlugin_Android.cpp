/*
 * Drives the AppLovin MAX SDK on Android through Java calls. Each configured unit gets a Java ad
 * object and a listener proxy, built in a step posted to the UI thread and then stored in maps
 * behind mapLock. Later load, show and layout requests post steps that look the object up again,
 * so they rely on the creation step having been posted first. SDK callbacks come back through the
 * proxies to report, which raises them on the calling thread or hands full-screen closes to the
 * main-thread dispatcher. Sizes are kept in density-independent pixels and converted to pixels
 * when layout parameters are built.
 */
#include "vantrel/ads/android/MAXAdsPlugin_Android.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "vantrel/ads/MAXAdsAdUnits.h"
#include "vantrel/ads/MAXAdsBannerLayout.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaRunnable.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"

namespace Vantrel {

using Engine::EngineLog;
using Engine::Java::JavaArguments;
using Engine::Java::JavaObject;
using Engine::Java::JavaValue;

namespace {

// These are binary class names as Java's class lookup expects them: a nested class follows its
// outer class after a dollar sign, not a dot.
constexpr const char* kView = "android.view.View";
constexpr const char* kLayoutParams = "android.view.ViewGroup$LayoutParams";
constexpr const char* kFrameLayout = "android.widget.FrameLayout";
constexpr const char* kFrameLayoutParams = "android.widget.FrameLayout$LayoutParams";
constexpr const char* kGravity = "android.view.Gravity";

// Reads one android.view.Gravity constant by its field name. The values are bit flags, so callers
// can join a vertical and a horizontal one with a bitwise or.
std::int32_t gravity(const char* name) {
    return JavaObject::GetStatic<std::int32_t>(kGravity, name);
}

// Gives the placement's enum number as text for log lines.
std::string describe(AdCategory category) {
    return std::to_string(static_cast<std::int32_t>(category));
}

// Rethrows the captured exception to recover its type, so one helper serves each catch-all block:
// a std::exception is logged with its message, anything else as unknown. Nothing leaves this
// function from the failure it was given.
void logFailure(const std::string& where, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        EngineLog::Error("MAXAdsPlugin_Android: " + where + " failed: " + e.what());
    } catch (...) {
        EngineLog::Error("MAXAdsPlugin_Android: " + where + " failed: unknown exception");
    }
}

}  // namespace

// ---- listener proxies -----------------------------------------------------------------------

MAXAdsPlugin_Android::MAXAdsListenerProxy::MAXAdsListenerProxy(std::string interfaceName,
                                                               AdType kind,
                                                               MAXAdsPlugin_Android* plugin,
                                                               AdCategory adCategory,
                                                               MAXAdsAdUnitConfig adUnitConfig)
    : JavaProxy(std::move(interfaceName)),
      kind(kind),
      plugin(plugin),
      adCategory(adCategory),
      adUnitConfig(std::move(adUnitConfig)) {}

// Called for each method of the Java listener interface, on whatever thread the SDK uses. It maps
// the method name to an event and a thread choice, then passes both to report. An unmapped name
// leaves the event empty and returns without reporting.
JavaValue MAXAdsPlugin_Android::MAXAdsListenerProxy::Invoke(const std::string& method,
                                                            const JavaArguments&) {
    // The SDK's arguments (the ad, error codes, the reward) are not used.
    const bool fullScreen = kind != AdType::BannerView;
    std::optional<CallbackType> event;
    bool onMainThread = false;
    if (method == "onAdLoaded") {
        event = CallbackType::AdLoaded;
    } else if (method == "onAdLoadFailed") {
        event = CallbackType::AdFailedToLoad;
    } else if (method == "onAdDisplayed") {
        event = CallbackType::AdOpening;
    } else if (method == "onAdHidden") {
        event = CallbackType::AdClosed;
        // A full-screen close goes to the main thread, while a banner's close stays on the SDK's
        // thread. This keeps the thread rule that MAXAdsPlugin sets for its listeners.
        onMainThread = fullScreen;
    } else if (method == "onAdClicked") {
        event = CallbackType::AdLeavingApplication;
    } else if (method == "onAdDisplayFailed" && fullScreen) {
        // A full-screen ad that cannot be displayed reaches the game as a close.
        event = CallbackType::AdClosed;
        // Sent to the main thread like onAdHidden, so the close handler sees the same thread
        // whether the ad was shown or not.
        onMainThread = true;
    } else if (method == "onUserRewarded" && kind == AdType::RewardBasedVideo) {
        event = CallbackType::AdRewarded;
    }
    // onAdExpanded, onAdCollapsed, onRewardedVideoStarted, onRewardedVideoCompleted and a
    // banner's onAdDisplayFailed map to nothing.
    if (!event)
        return {};
    // This call was entered from Java, so an exception raised by a listener that runs inside
    // report is logged here and does not unwind into the SDK.
    try {
        plugin->report(adCategory, adUnitConfig.AdType, *event, onMainThread);
    } catch (...) {
        logFailure("the listener of placement " + describe(adCategory) + " (" + method + ")",
                   std::current_exception());
    }
    return {};
}

MAXAdsPlugin_Android::MAXAdsBannerAdListener::MAXAdsBannerAdListener(MAXAdsPlugin_Android* plugin,
                                                                     AdCategory category,
                                                                     MAXAdsAdUnitConfig unit)
    : MAXAdsListenerProxy("com.applovin.mediation.MaxAdViewAdListener", AdType::BannerView, plugin,
                          category, std::move(unit)) {}

MAXAdsPlugin_Android::MAXAdsInterstitialAdListener::MAXAdsInterstitialAdListener(
    MAXAdsPlugin_Android* plugin, AdCategory category, MAXAdsAdUnitConfig unit)
    : MAXAdsListenerProxy("com.applovin.mediation.MaxAdListener", AdType::Interstitial, plugin,
                          category, std::move(unit)) {}

MAXAdsPlugin_Android::MAXAdsRewardedAdListener::MAXAdsRewardedAdListener(
    MAXAdsPlugin_Android* plugin, AdCategory category, MAXAdsAdUnitConfig unit)
    : MAXAdsListenerProxy("com.applovin.mediation.MaxRewardedAdListener", AdType::RewardBasedVideo,
                          plugin, category, std::move(unit)) {}

MAXAdsPlugin_Android::BannerBackViewOnTouchListener::BannerBackViewOnTouchListener()
    : JavaProxy("android.view.View$OnTouchListener") {}

JavaValue MAXAdsPlugin_Android::BannerBackViewOnTouchListener::Invoke(const std::string&,
                                                                      const JavaArguments&) {
    // For an Android touch listener, true means the event is consumed.
    return true;  // the touch stops here: it never reaches the game below the banner
}

// ---- the plugin -----------------------------------------------------------------------------

MAXAdsPlugin_Android::MAXAdsPlugin_Android()
    : jActivity(MAXAdsAndroidHelper::GetCurrentActivity()),
      jViewVisible(JavaObject::GetStatic<std::int32_t>(kView, "VISIBLE")),
      jViewGone(JavaObject::GetStatic<std::int32_t>(kView, "GONE")),
      jWrapContent(JavaObject::GetStatic<std::int32_t>(kLayoutParams, "WRAP_CONTENT")),
      jMatchParent(JavaObject::GetStatic<std::int32_t>(kLayoutParams, "MATCH_PARENT")) {
    // The layout, creation and UI-thread code all work through this activity, so construction
    // fails here and no plugin exists without one.
    if (jActivity.IsNull())
        throw std::logic_error("MAXAdsPlugin_Android: the player has no current activity");
}

// Android runs the step at once if the caller is already on the UI thread and queues it otherwise,
// so callers must not count on its effect after this returns. The label is kept as a bare pointer
// and must outlive the step; the callers here pass string literals. Steps also capture the plugin,
// which must still exist when they run.
void MAXAdsPlugin_Android::runOnUiThread(const char* what, std::function<void()> step) const {
    jActivity.Call("runOnUiThread", Engine::Java::MakeRunnable([what, step = std::move(step)] {
                       try {
                           // The step runs as a Java Runnable on the UI thread, so a failure is
                           // caught and logged under its label; it can no longer reach the method
                           // that posted it.
                           step();
                       } catch (...) {
                           logFailure(std::string("the UI step ") + what, std::current_exception());
                       }
                   }));
}

// Returns the stored object, or a null one if the placement has none or holds another kind. Asking
// for the interstitial of a banner placement therefore gives null, and callers skip the Java call.
// The lock covers the lookup alone, so no Java method runs while it is held.
JavaObject MAXAdsPlugin_Android::adObject(AdCategory category, AdType type) {
    std::lock_guard lock(mapLock);
    auto it = jAdInstanceDict.find(category);
    if (it == jAdInstanceDict.end() || it->second.type != type)
        return {};
    return it->second.object;
}

// Null for a placement whose banner has not been built and for a full-screen placement, which
// stores no back view.
JavaObject MAXAdsPlugin_Android::bannerBack(AdCategory category) {
    std::lock_guard lock(mapLock);
    auto it = jBannerBackInstanceDict.find(category);
    return it == jBannerBackInstanceDict.end() ? JavaObject() : it->second;
}

// Puts the ad object and its back view in under one lock, so another thread cannot see a new
// banner without its back. A second store for the same category replaces the earlier ad object.
void MAXAdsPlugin_Android::store(AdCategory category, AdInstance instance, JavaObject back) {
    std::lock_guard lock(mapLock);
    jAdInstanceDict[category] = std::move(instance);
    // Full-screen ads pass no back view, and the check keeps empty entries out of the map.
    if (!back.IsNull())
        jBannerBackInstanceDict[category] = std::move(back);
}

void MAXAdsPlugin_Android::report(AdCategory category, AdType type, CallbackType callbackType,
                                  bool onMainThread) {
    // Raised directly, so the listener's handlers have finished, or thrown, before the SDK's
    // callback returns.
    if (!onMainThread) {
        adListenerInvoker(category, type, callbackType);
        return;
    }
    // The dispatcher is fetched for each close and held in a local until the work is queued, and
    // it may be missing, in which case the close is logged and not raised on the wrong thread.
    const auto dispatcher = MAXAdsModuleBehaviour::Instance();
    if (!dispatcher) {
        EngineLog::Error("MAXAdsPlugin_Android: the close of placement " + describe(category) +
                         " found no main-thread dispatcher; it is dropped");
        return;
    }
    // The values are captured by copy because this runs after the SDK's callback may have
    // returned. The plugin itself is captured by pointer and must outlive the queued work.
    dispatcher->RunOnMainThread(
        [this, category, type, callbackType] { adListenerInvoker(category, type, callbackType); });
}

void MAXAdsPlugin_Android::InitializeAd(AdCategory category, const MAXAdsAdUnitConfig& unit) {
    // Each step takes its own copy of the unit, because the caller's reference may be gone by the
    // time the UI thread runs it. The switch picks the builder by the unit's kind; a value outside
    // these three creates nothing.
    switch (unit.AdType) {
        case AdType::BannerView:
            runOnUiThread("newBannerView",
                          [this, category, unit] { newBannerView(category, unit); });
            break;
        case AdType::Interstitial:
            runOnUiThread("newInterstitialAd",
                          [this, category, unit] { newInterstitialAd(category, unit); });
            break;
        case AdType::RewardBasedVideo:
            runOnUiThread("newRewardedAd",
                          [this, category, unit] { newRewardedAd(category, unit); });
            break;
    }
}

// Builds an activity-level container holding a back view and the ad view, both of the same size.
// Later steps reach the container through the ad view's getParent, so the ad view must stay its
// direct child. Position and banner visibility are set on the container, while the back view has
// its own visibility.
void MAXAdsPlugin_Android::newBannerView(AdCategory category, const MAXAdsAdUnitConfig& unit) {
    JavaObject adView("com.applovin.mediation.ads.MaxAdView", unit.AdUnitId, jActivity);
    adView.Call("setListener", std::make_shared<MAXAdsBannerAdListener>(this, category, unit));
    adView.Call("setLayoutParams", createLayoutParamsForAdView(unit.AdSize));
    // A new banner starts at the top until SetBannerAdPosition replaces these parameters.
    const JavaObject positionParams = createLayoutParams(BannerAdPosition::Top);
    JavaObject back(kFrameLayout, jActivity);
    back.Call("setBackgroundColor",
              JavaObject::GetStatic<std::int32_t>("android.graphics.Color", "WHITE"));
    // The back view starts hidden on its own account, so showing the banner does not bring it up;
    // ShowBannerBack does.
    back.Call("setVisibility", jViewGone);
    back.Call("setOnTouchListener", std::make_shared<BannerBackViewOnTouchListener>());
    const JavaObject container(kFrameLayout, jActivity);
    back.Call("setLayoutParams", createLayoutParamsForAdView(unit.AdSize));
    // A FrameLayout draws later children above earlier ones, so the back view has to be added
    // before the ad view or it would cover the ad.
    container.Call("addView", back);
    container.Call("addView", adView);
    jActivity.Call("addContentView", container, positionParams);
    // The banner is attached but stays invisible until ShowBannerAd.
    container.Call("setVisibility", jViewGone);
    // Refreshing is off while the banner is hidden; ShowBannerAd and HideBannerAd switch it
    // together with the visibility.
    adView.Call("stopAutoRefresh");
    // Stored last: if an earlier call throws, the placement has no object, and later steps for it
    // do nothing instead of using a half-built view.
    store(category, {adView, AdType::BannerView}, back);
}

void MAXAdsPlugin_Android::newInterstitialAd(AdCategory category, const MAXAdsAdUnitConfig& unit) {
    JavaObject ad("com.applovin.mediation.ads.MaxInterstitialAd", unit.AdUnitId, jActivity);
    // The listener is set before the object is stored, so no load can be started through this
    // plugin without a listener to report it.
    ad.Call("setListener", std::make_shared<MAXAdsInterstitialAdListener>(this, category, unit));
    store(category, {ad, AdType::Interstitial});
}

void MAXAdsPlugin_Android::newRewardedAd(AdCategory category, const MAXAdsAdUnitConfig& unit) {
    // The SDK hands out rewarded ads through a static factory, one instance per ad unit id, so
    // there is no constructor call as for the interstitial. Two placements that share an id would
    // share the instance, and the later setListener would take over its events.
    const auto ad = JavaObject::CallStatic<JavaObject>("com.applovin.mediation.ads.MaxRewardedAd",
                                                       "getInstance", unit.AdUnitId, jActivity);
    ad.Call("setListener", std::make_shared<MAXAdsRewardedAdListener>(this, category, unit));
    store(category, {ad, AdType::RewardBasedVideo});
}

// Each UI step looks its object up when it runs: the creation step posted before it has run
// by then, and a placement without an object does nothing.

void MAXAdsPlugin_Android::callAdOnUiThread(const char* what, AdCategory category, AdType type,
                                            const char* method) {
    // The method name is captured as a bare pointer, like the label, so both must be string
    // literals.
    runOnUiThread(what, [this, category, type, method] {
        if (const JavaObject ad = adObject(category, type))
            ad.Call(method);
    });
}

// Unlike the load and show calls, this asks the SDK on the caller's thread, because the answer is
// needed at once. It is false as long as the creation step has not run, even for a configured
// placement.
bool MAXAdsPlugin_Android::isAdReady(AdCategory category, AdType type) {
    const JavaObject ad = adObject(category, type);
    return ad && ad.Call<bool>("isReady");
}

void MAXAdsPlugin_Android::LoadBannerAd(AdCategory category) {
    callAdOnUiThread("loadAd (banner)", category, AdType::BannerView, "loadAd");
}

void MAXAdsPlugin_Android::ShowBannerAd(AdCategory category) {
    runOnUiThread("show banner", [this, category] {
        if (const JavaObject view = adObject(category, AdType::BannerView)) {
            view.Call("startAutoRefresh");
            // Visibility is set on the container, so the back view appears with the ad if it was
            // made visible before.
            view.Call<JavaObject>("getParent").Call("setVisibility", jViewVisible);
        }
    });
}

void MAXAdsPlugin_Android::HideBannerAd(AdCategory category) {
    runOnUiThread("hide banner", [this, category] {
        if (const JavaObject view = adObject(category, AdType::BannerView)) {
            view.Call("stopAutoRefresh");
            // Hiding the container hides the back view too, without changing the back view's own
            // setting, so both return on the next show.
            view.Call<JavaObject>("getParent").Call("setVisibility", jViewGone);
        }
    });
}

void MAXAdsPlugin_Android::ShowBannerBack(AdCategory category, const Engine::Color& color) {
    // The colour is packed before posting, so the step carries a plain integer and not a reference
    // to the caller's colour.
    const std::int32_t packed = MAXAdsBannerLayout::PackColor(color);
    runOnUiThread("show banner back", [this, category, packed] {
        if (const JavaObject back = bannerBack(category)) {
            back.Call("setBackgroundColor", packed);
            // The back view sits in the banner's container, so it is seen on screen once the
            // banner itself is shown as well.
            back.Call("setVisibility", jViewVisible);
        }
    });
}

void MAXAdsPlugin_Android::HideBannerBack(AdCategory category) {
    runOnUiThread("hide banner back", [this, category] {
        if (const JavaObject back = bannerBack(category))
            back.Call("setVisibility", jViewGone);
    });
}

void MAXAdsPlugin_Android::SetBannerAdPosition(AdCategory category, BannerAdPosition position) {
    // New parameters replace the container's old ones entirely, so an alignment set here drops any
    // earlier coordinates.
    runOnUiThread("position banner", [this, category, position] {
        if (const JavaObject view = adObject(category, AdType::BannerView))
            view.Call<JavaObject>("getParent")
                .Call("setLayoutParams", createLayoutParams(position));
    });
}

void MAXAdsPlugin_Android::SetBannerAdPosition(AdCategory category, std::int32_t x,
                                               std::int32_t y) {
    // Replaces an earlier alignment in the same way. The conversion to pixels happens inside the
    // step, with the density read at that time.
    runOnUiThread("place banner", [this, category, x, y] {
        if (const JavaObject view = adObject(category, AdType::BannerView))
            view.Call<JavaObject>("getParent").Call("setLayoutParams", createLayoutParams(x, y));
    });
}

void MAXAdsPlugin_Android::LoadInterstitialAd(AdCategory category) {
    callAdOnUiThread("loadAd (interstitial)", category, AdType::Interstitial, "loadAd");
}

void MAXAdsPlugin_Android::ShowInterstitialAd(AdCategory category) {
    // The outcome comes back through the listener proxy; a failure to display is reported as a
    // close too, so a request that reaches the SDK can still end in AdClosed.
    callAdOnUiThread("showAd (interstitial)", category, AdType::Interstitial, "showAd");
}

bool MAXAdsPlugin_Android::IsInterstitialAdLoaded(AdCategory category) {
    return isAdReady(category, AdType::Interstitial);
}

void MAXAdsPlugin_Android::LoadRewardBasedVideoAd(AdCategory category) {
    callAdOnUiThread("loadAd (rewarded)", category, AdType::RewardBasedVideo, "loadAd");
}

void MAXAdsPlugin_Android::ShowRewardBasedVideoAd(AdCategory category) {
    callAdOnUiThread("showAd (rewarded)", category, AdType::RewardBasedVideo, "showAd");
}

bool MAXAdsPlugin_Android::IsRewardBasedVideoAdLoaded(AdCategory category) {
    return isAdReady(category, AdType::RewardBasedVideo);
}

// A static SDK call made directly on the caller's thread. It needs no ad object, so it can come
// before any unit has been created.
void MAXAdsPlugin_Android::SetPrivacyStatus(bool status) {
    JavaObject::CallStatic("com.applovin.sdk.AppLovinPrivacySettings", "setHasUserConsent", status,
                           jActivity);
}

void MAXAdsPlugin_Android::ShowMediationDebugger() {
    MAXAdsAndroidHelper::GetApplovinSdk().Call("showMediationDebugger");
}

// ---- layout ---------------------------------------------------------------------------------

float MAXAdsPlugin_Android::density() const {
    return jActivity.Call<JavaObject>("getResources")
        .Call<JavaObject>("getDisplayMetrics")
        .Get<float>("density");
}

// Gives a size in density-independent pixels, except that a width equal to jMatchParent is
// Android's marker for full width and must not be scaled. A smart banner depends on the device's
// smallest width: 599 gives full width by 50, 600 gives 728 by 90.
glm::ivec2 MAXAdsPlugin_Android::GetBannerViewSize(BannerAdSize adSize) const {
    switch (adSize) {
        case BannerAdSize::Size_LargeBanner:
            return {728, 90};
        case BannerAdSize::Size_Rectangle:
            return {300, 250};
        case BannerAdSize::Size_SmartBanner: {
            const auto smallestWidth = jActivity.Call<JavaObject>("getApplicationContext")
                                           .Call<JavaObject>("getResources")
                                           .Call<JavaObject>("getConfiguration")
                                           .Get<std::int32_t>("smallestScreenWidthDp");
            return smallestWidth < 600 ? glm::ivec2{jMatchParent, 50} : glm::ivec2{728, 90};
        }
        case BannerAdSize::Size_Banner:
            break;
    }
    // Reached by the standard banner and by any size value the switch does not know.
    return {jMatchParent, 50};
}

// Answers from the configured unit and the display, not from the live view, so it works before the
// banner is created or loaded. The full-width marker is replaced by the real display width, so
// callers get a usable number.
glm::ivec2 MAXAdsPlugin_Android::GetBannerViewSize(AdCategory category) {
    const MAXAdsAdUnitConfig* unit = nullptr;
    try {
        unit = &MAXAdsAdUnits::Find(category);
    } catch (const std::out_of_range&) {
        return {0, 0};  // no configured unit: not a banner placement
    }
    if (unit->AdType != AdType::BannerView)
        return {0, 0};
    glm::ivec2 size = GetBannerViewSize(unit->AdSize);
    const auto matchParent = JavaObject::GetStatic<std::int32_t>(kLayoutParams, "MATCH_PARENT");
    const JavaObject metrics =
        jActivity.Call<JavaObject>("getResources").Call<JavaObject>("getDisplayMetrics");
    const auto d = metrics.Get<float>("density");
    // Display metrics are in pixels, hence the division by density: a display 1080 pixels wide at
    // density 3 gives 360, so a standard banner reports (360, 50).
    if (size.x == matchParent)
        size.x = MAXAdsBannerLayout::PixelsToDp(metrics.Get<std::int32_t>("widthPixels"), d);
    if (size.y == matchParent)
        size.y = MAXAdsBannerLayout::PixelsToDp(metrics.Get<std::int32_t>("heightPixels"), d);
    return size;
}

// Layout parameters take pixels, so fixed sizes are scaled by density: 300 by 250 at density 2
// becomes 600 by 500. The full-width marker is a negative constant and is passed on unscaled, or
// Android would no longer recognise it.
JavaObject MAXAdsPlugin_Android::createLayoutParamsForAdView(BannerAdSize adSize) const {
    glm::ivec2 size = GetBannerViewSize(adSize);
    const float d = density();
    if (size.x != jMatchParent)
        size.x = MAXAdsBannerLayout::DpToPixels(d, size.x);
    if (size.y != jMatchParent)
        size.y = MAXAdsBannerLayout::DpToPixels(d, size.y);
    return JavaObject(kFrameLayoutParams, size.x, size.y);
}

// Builds the container's parameters: full width, height by content, placed by gravity flags. TOP
// is 48 and CENTER_HORIZONTAL is 1, so Top gives 49. A position outside the enum leaves g at 0,
// with no gravity flags set.
JavaObject MAXAdsPlugin_Android::createLayoutParams(BannerAdPosition position) const {
    std::int32_t g = 0;
    switch (position) {
        case BannerAdPosition::Top:
            g = gravity("TOP") | gravity("CENTER_HORIZONTAL");
            break;
        case BannerAdPosition::Bottom:
            g = gravity("BOTTOM") | gravity("CENTER_HORIZONTAL");
            break;
        case BannerAdPosition::TopLeft:
            g = gravity("TOP") | gravity("LEFT");
            break;
        case BannerAdPosition::TopRight:
            g = gravity("TOP") | gravity("RIGHT");
            break;
        case BannerAdPosition::BottomLeft:
            g = gravity("BOTTOM") | gravity("LEFT");
            break;
        case BannerAdPosition::BottomRight:
            g = gravity("BOTTOM") | gravity("RIGHT");
            break;
        case BannerAdPosition::Center:
            g = gravity("CENTER");
            break;
    }
    return JavaObject(kFrameLayoutParams, jMatchParent, jWrapContent, g);
}

// Places the container by margins from the top-left corner, which is why the gravity must be TOP
// and LEFT. Margins are in pixels: (10, 20) at density 2 becomes 20 and 40. Both dimensions wrap
// the content, so the container is no wider than the banner it holds.
JavaObject MAXAdsPlugin_Android::createLayoutParams(std::int32_t x, std::int32_t y) const {
    const JavaObject params(kFrameLayoutParams, jWrapContent, jWrapContent,
                            gravity("TOP") | gravity("LEFT"));
    const float d = density();
    params.Call("setMargins", MAXAdsBannerLayout::DpToPixels(d, x),
                MAXAdsBannerLayout::DpToPixels(d, y), 0, 0);
    return params;
}

}  // namespace Vantrel
