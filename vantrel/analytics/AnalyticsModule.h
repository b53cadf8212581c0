#pragma once
/// @class Vantrel::AnalyticsModule
/// AnalyticsModule: one analytics back end of AnalyticsManager.

#include <optional>
#include <string>
#include <vector>

#include "vantrel/analytics/AnalyticsParameter.h"
#include "vantrel/core/AdType.h"
#include "vantrel/core/GDPRPrivacyModule.h"
#include "vantrel/core/ManagerModule.h"
#include "vantrel/device/IAPMetadata.h"

namespace Vantrel {

class AnalyticsModule : public ManagerModule, public GDPRPrivacyModule {
public:
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void LogStartLevel(const std::string& level) = 0;
    /// time: the seconds spent in the level.
    virtual void LogAchieveLevel(const std::string& level, double time) = 0;
    virtual void LogAdImpression(AdType adType) = 0;
    virtual void LogAdClick(AdType adType) = 0;
    virtual void LogPurchase(const IAPMetadata& iapMetadata) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetInstallSource(const std::optional<std::string>& installSource) = 0;
};

}  // namespace Vantrel
