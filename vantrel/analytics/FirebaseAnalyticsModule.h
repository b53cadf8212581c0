#pragma once
/// @class Vantrel::FirebaseAnalyticsModule
/// FirebaseAnalyticsModule: the app's analytics back end. It turns each analytics call into
/// Firebase events and user properties with a fixed vocabulary and hands them to its plugin:
/// FirebaseAnalyticsPlugin_Android when the runtime has a Java VM and an activity,
/// FirebaseAnalyticsPlugin_Stub otherwise.

#include <memory>
#include <optional>
#include <string>

#include "vantrel/analytics/AnalyticsModule.h"
#include "vantrel/analytics/FirebaseAnalyticsPlugin.h"

namespace Vantrel {

class FirebaseAnalyticsModule final : public AnalyticsModule {
public:
    FirebaseAnalyticsModule();
    /// A module over the given plugin (for hosts and tests that bring their own).
    explicit FirebaseAnalyticsModule(std::unique_ptr<FirebaseAnalyticsPlugin> plugin);

    void OnInitialize() override;
    void OnPause() override {}
    void OnResume() override {}
    void OnQuit() override {}
    void SetPrivacyStatus(bool status) override;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void LogStartLevel(const std::string& level) override;
    void LogAchieveLevel(const std::string& level, double time) override;
    void LogAdImpression(AdType adType) override;
    void LogAdClick(AdType adType) override;
    void LogPurchase(const IAPMetadata& iapMetadata) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetUserId(const std::string& userId) override;
    void SetInstallSource(const std::optional<std::string>& installSource) override;

    /// The plugin the module chose.
    FirebaseAnalyticsPlugin& Plugin() const { return *plugin; }

private:
    // The general event with "ad_type", then the per-type event without parameters.
    void logAdEvent(const char* event, AdType adType);

    std::unique_ptr<FirebaseAnalyticsPlugin> plugin;
};

}  // namespace Vantrel
