#pragma once
/// @class Vantrel::AnalyticsManager
/// AnalyticsManager: the one entry point for analytics. It forwards every call to its
/// modules, holding each call back (the newest 100) until the consent decision is known,
/// times levels on the UTC clock and, on the first run after installation, records the
/// installed version and the install hour as user properties.
///
/// Calls may come from any thread. Before the decision they queue up; the decision tells
/// every module the result and then delivers the queue in order. A call from another thread
/// made while the queue is being delivered waits for it and goes out after it. The level
/// clock belongs to the main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "vantrel/analytics/AnalyticsModule.h"
#include "vantrel/analytics/AnalyticsParameter.h"
#include "vantrel/core/AdType.h"
#include "vantrel/core/ManagerBase.h"
#include "vantrel/device/IAPMetadata.h"

namespace Vantrel {

class AnalyticsManager final : public MultiModuleManagerBase<AnalyticsManager, AnalyticsModule> {
public:
    /// Settings-store key of the version recorded on the first run.
    static constexpr std::string_view InstallVersionKey = "vantrelkit_install_version";
    /// Calls kept while consent is unknown; older ones are dropped.
    static constexpr std::size_t MaxWaitingActions = 100;

    /// Sends an event without parameters to every module.
    void LogEvent(const std::string& name) { logEvent(name, std::nullopt); }
    /// Only to the modules whose class is exactly M.
    template <class M>
    void LogEvent(const std::string& name) {
        logEvent(name, std::type_index(typeid(M)));
    }
    /// Sends an event with parameters to every module.
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
        logEvent(name, std::move(parameters), std::nullopt);
    }
    /// Only to the modules whose class is exactly M.
    template <class M>
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
        logEvent(name, std::move(parameters), std::type_index(typeid(M)));
    }

    /// Starts the level clock (a second start restarts it).
    void LogStartLevel(const std::string& level);
    /// Sends the seconds since the start of `level` (0 when another level, or none, is
    /// being timed) and stops the clock.
    void LogAchieveLevel(const std::string& level);

    /// Records that an ad of the kind was shown.
    void LogAdImpression(AdType adType);
    /// Records a click on an ad of the kind.
    void LogAdClick(AdType adType);
    /// Records a completed purchase.
    void LogPurchase(const IAPMetadata& iapMetadata);

    /// Sets a user property in every module.
    void SetUserProperty(const std::string& name, const std::string& property) {
        setUserProperty(name, property, std::nullopt);
    }
    /// Only in the modules whose class is exactly M.
    template <class M>
    void SetUserProperty(const std::string& name, const std::string& property) {
        setUserProperty(name, property, std::type_index(typeid(M)));
    }
    /// Sets the user's identifier in every module.
    void SetUserId(const std::string& userId) { setUserId(userId, std::nullopt); }
    /// Only in the modules whose class is exactly M.
    template <class M>
    void SetUserId(const std::string& userId) {
        setUserId(userId, std::type_index(typeid(M)));
    }
    /// Sets or, with nullopt, clears where the install came from (the attribution network).
    void SetInstallSource(const std::optional<std::string>& installSource);

    /// On the first run after installation: records the version under InstallVersionKey and
    /// queues the "install_version" and "install_time" user properties.
    void OnInitialize() override;

    /// The level being timed ("" when none) and its start in UTC ticks (0 when none).
    const std::string& CurrentLevel() const { return currentLevel; }
    std::int64_t StartTime() const { return startTime; }  ///< UTC ticks

protected:
    /// The base initialisation, then the consent callback that opens the gate.
    void init() override;

private:
    // Made only by the base's Initialize, so that every instance is initialised.
    friend class ManagerBase<AnalyticsManager>;
    AnalyticsManager() = default;
    using ModuleClass = std::optional<std::type_index>;

    void logEvent(const std::string& name, ModuleClass moduleClass);
    void logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters,
                  ModuleClass moduleClass);
    void setUserProperty(const std::string& name, const std::string& property,
                         ModuleClass moduleClass);
    void setUserId(const std::string& userId, ModuleClass moduleClass);

    // Performs the call now once consent is known, or queues it until then.
    void dispatch(std::function<void()> call);
    void addWaitingActionList(std::function<void()> call);
    void onConsented(bool status);
    // The modules of exactly that class, or all of them, in list order.
    std::vector<AnalyticsModule*> select(const ModuleClass& moduleClass) const;

    // Guards contented and waitingActionList; re-entrant so that a queued call may make
    // another call while the queue is delivered.
    std::recursive_mutex gateMutex;
    bool contented = false;
    // Set once the queue has been delivered: calls then go straight out without the lock.
    std::atomic<bool> gateOpen{false};
    std::deque<std::function<void()>> waitingActionList;

    std::string currentLevel;
    std::int64_t startTime = 0;
};

/// UTC ticks (100 ns since 0001-01-01) as "yyyyMMddHH".
std::string FormatInstallHour(std::int64_t utcTicks);

}  // namespace Vantrel
