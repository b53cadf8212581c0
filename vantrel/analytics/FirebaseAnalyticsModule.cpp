/*
 * Translates analytics calls into named events and passes them to the one plugin chosen at
 * construction. Plain events, user properties, the user id and the install source go through
 * unchanged, while levels, ads and purchases get fixed event and parameter names. The module keeps
 * no queue and no consent state of its own: SetPrivacyStatus just hands the status to the plugin.
 */
#include "vantrel/analytics/FirebaseAnalyticsModule.h"

#include <mutex>
#include <utility>

#include "vantrel/analytics/Firebase.h"
#include "vantrel/analytics/android/FirebaseAnalyticsPlugin_Android.h"
#include "vantrel/analytics/stub/FirebaseAnalyticsPlugin_Stub.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaVm.h"

namespace Vantrel {

namespace {

// Decided once per module, when it is constructed; the plugin is not swapped later.
std::unique_ptr<FirebaseAnalyticsPlugin> platformPlugin() {
    if (Engine::Java::TakesAndroidPlugin("FirebaseAnalyticsModule",
                                         "analytics events go to FirebaseAnalyticsPlugin_Stub"))
        return std::make_unique<FirebaseAnalyticsPlugin_Android>();
    return std::make_unique<FirebaseAnalyticsPlugin_Stub>();
}

// The per-type suffix of the follow-up ad events; nullptr for a value without one.
const char* adTypeSuffix(AdType adType) {
    switch (adType) {
        case AdType::BannerView:
            return "banner";
        case AdType::Interstitial:
            return "inter";
        case AdType::RewardBasedVideo:
            return "reward";
    }
    return nullptr;
}

}  // namespace

FirebaseAnalyticsModule::FirebaseAnalyticsModule() : plugin(platformPlugin()) {}

FirebaseAnalyticsModule::FirebaseAnalyticsModule(std::unique_ptr<FirebaseAnalyticsPlugin> plugin)
    : plugin(std::move(plugin)) {}

void FirebaseAnalyticsModule::OnInitialize() {
    // The flag is set first, so anything the plugin runs while starting already finds Firebase
    // marked as initialised.
    Firebase::Initialize();
    plugin->OnInitialize();
}

void FirebaseAnalyticsModule::SetPrivacyStatus(bool status) {
    plugin->SetPrivacyStatus(status);
}

void FirebaseAnalyticsModule::LogEvent(const std::string& name) {
    plugin->LogEvent(name);
}

void FirebaseAnalyticsModule::LogEvent(const std::string& name,
                                       const std::vector<AnalyticsParameter>& parameters) {
    plugin->LogEvent(name, parameters);
}

void FirebaseAnalyticsModule::LogStartLevel(const std::string& level) {
    plugin->LogEvent("level_start", {AnalyticsParameter("level", level)});
}

void FirebaseAnalyticsModule::LogAchieveLevel(const std::string& level, double time) {
    plugin->LogEvent("level_end",
                     {AnalyticsParameter("level", level), AnalyticsParameter("time", time)});
}

// A click on an interstitial sends "ad_click" with the type as "ad_type", then "ad_click_inter"
// with no parameters. A type without a suffix sends only the first event.
void FirebaseAnalyticsModule::logAdEvent(const char* event, AdType adType) {
    plugin->LogEvent(event, {AnalyticsParameter("ad_type", AdTypeName(adType))});
    if (const char* suffix = adTypeSuffix(adType))
        plugin->LogEvent(std::string(event) + "_" + suffix);
}

void FirebaseAnalyticsModule::LogAdImpression(AdType adType) {
    logAdEvent("ad_impression", adType);
}

void FirebaseAnalyticsModule::LogAdClick(AdType adType) {
    logAdEvent("ad_click", adType);
}

// The price goes out as a Double, unlike the text in the manager's debug record. The quantity is
// fixed at 1, and the explicit std::int32_t makes it an Int parameter.
void FirebaseAnalyticsModule::LogPurchase(const IAPMetadata& iapMetadata) {
    plugin->LogEvent("purchase",
                     {
                         AnalyticsParameter("content_id", iapMetadata.ProductId),
                         AnalyticsParameter("content_type", "inapp"),
                         AnalyticsParameter("price", iapMetadata.LocalizedPrice.ToDouble()),
                         AnalyticsParameter("quantity", std::int32_t{1}),
                         AnalyticsParameter("currency", iapMetadata.CurrencyCode),
                     });
}

void FirebaseAnalyticsModule::SetUserProperty(const std::string& name,
                                              const std::string& property) {
    plugin->SetUserProperty(name, property);
}

void FirebaseAnalyticsModule::SetUserId(const std::string& userId) {
    plugin->SetUserId(userId);
}

void FirebaseAnalyticsModule::SetInstallSource(const std::optional<std::string>& installSource) {
    plugin->SetInstallSource(installSource);
}

}  // namespace Vantrel
