#pragma once
// FirebaseAnalyticsPlugin_Android: Firebase Analytics through the Java bridge. Each event
// goes out with a new parameter bundle, filled in the order of the parameters by their kind.

#include <string_view>

#include "vantrel/analytics/FirebaseAnalyticsPlugin.h"
#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel {

class FirebaseAnalyticsPlugin_Android final : public FirebaseAnalyticsPlugin {
public:
    static constexpr std::string_view ClassName = "com.google.firebase.analytics.FirebaseAnalytics";

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetUserId(const std::string& userId) override;
    void SetInstallSource(const std::optional<std::string>& installSource) override;
    // Takes the Firebase instance of the current activity. It runs before any event can
    // reach the plugin (they all wait for consent), and the handle is not changed again.
    void OnInitialize() override;
    void SetPrivacyStatus(bool status) override;

private:
    Engine::Java::JavaObject firebaseAnalytics;
};

}  // namespace Vantrel
