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

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetInstallSource(const std::optional<std::string>& installSource) = 0;
    virtual void OnInitialize() = 0;
    virtual void SetPrivacyStatus(bool status) = 0;
};

}  // namespace Vantrel
