#pragma once
// FirebaseAnalyticsPlugin_Stub: Firebase where there is no Java bridge. Nothing is sent
// anywhere; a host that wants to see what analytics would have sent (the session simulator)
// subscribes to Calls().

#include <optional>
#include <string>

#include "vantrel/analytics/FirebaseAnalyticsPlugin.h"
#include "vantrel/engine/base/Event.h"

namespace Vantrel {

class FirebaseAnalyticsPlugin_Stub final : public FirebaseAnalyticsPlugin {
public:
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;
    void SetUserId(const std::string& userId) override;
    void SetInstallSource(const std::optional<std::string>& installSource) override;
    void OnInitialize() override {}
    void SetPrivacyStatus(bool status) override;

    // Raised on the calling thread with each call as text, as the Android plugin would make
    // it: logEvent("level_start", {level="1"}), setUserProperty("install_source", "x"),
    // setAnalyticsCollectionEnabled(false). Process-wide; no handlers by default.
    static Engine::Event<const std::string&>& Calls();
};

}  // namespace Vantrel
