/*
 * Takes every analytics call and drops it, so the manager can run its usual path of queueing,
 * selecting and delivering without a real back end.
 */
#pragma once
/// @class Vantrel::DummyAnalyticsModule
/// DummyAnalyticsModule: the placeholder analytics back end; every call does nothing.

#include "vantrel/analytics/AnalyticsModule.h"
#include "vantrel/core/NoOpModule.h"

namespace Vantrel {

class DummyAnalyticsModule final : public NoOpPrivacyModule<AnalyticsModule> {
public:
    // Both overloads are pure virtual in AnalyticsModule, so each needs its own empty body; a new
    // pure virtual there needs one here too, or the class becomes abstract.
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void LogStartLevel(const std::string&) override {}
    void LogAchieveLevel(const std::string&, double) override {}
    void LogAdImpression(AdType) override {}
    void LogAdClick(AdType) override {}
    void LogPurchase(const IAPMetadata&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetInstallSource(const std::optional<std::string>&) override {}
};

}  // namespace Vantrel
