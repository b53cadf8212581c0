#pragma once
/// @class Vantrel::AnalyticsModule
/// AnalyticsModule: one analytics back end of AnalyticsManager.
///
/// Threads: the manager makes OnInitialize and SetPrivacyStatus on the main thread. The
/// logging calls come on the thread that made the manager's call, or on the main thread for
/// the calls held back until the consent decision; once that queue is delivered, calls from
/// several threads may run at the same time, so an implementation must take them so.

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
    /// Sends an event without parameters.
    virtual void LogEvent(const std::string& name) = 0;
    /// Sends an event with parameters.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    /// A level was started.
    virtual void LogStartLevel(const std::string& level) = 0;
    /// time: the seconds spent in the level.
    virtual void LogAchieveLevel(const std::string& level, double time) = 0;
    /// An ad of the kind was shown.
    virtual void LogAdImpression(AdType adType) = 0;
    /// An ad of the kind was clicked.
    virtual void LogAdClick(AdType adType) = 0;
    /// A purchase completed.
    virtual void LogPurchase(const IAPMetadata& iapMetadata) = 0;
    /// Sets a user property.
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
    /// Sets the user's identifier.
    virtual void SetUserId(const std::string& userId) = 0;
    /// Sets, or with nullopt clears, the install source.
    virtual void SetInstallSource(const std::optional<std::string>& installSource) = 0;
};

}  // namespace Vantrel
