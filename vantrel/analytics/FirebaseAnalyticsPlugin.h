#pragma once
/// @class Vantrel::FirebaseAnalyticsPlugin
/// FirebaseAnalyticsPlugin: the platform side of FirebaseAnalyticsModule.

#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/AnalyticsParameter.h"

namespace Vantrel {

class FirebaseAnalyticsPlugin {
public:
    virtual ~FirebaseAnalyticsPlugin() = default;

    /// Logs a Firebase event without parameters.
    virtual void LogEvent(const std::string& name) = 0;
    /// Logs a Firebase event with parameters.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    /// Sets a Firebase user property.
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    /// Sets the Firebase user identifier.
    virtual void SetUserId(const std::string& userId) = 0;
    /// Sets, or clears, the install source user property.
    virtual void SetInstallSource(const std::optional<std::string>& installSource) = 0;
    /// Starts the Firebase SDK's analytics; main thread.
    virtual void OnInitialize() = 0;
    /// Passes the consent decision to the SDK (analytics collection on or off); main thread.
    virtual void SetPrivacyStatus(bool status) = 0;
};

}  // namespace Vantrel
