#include "vantrel/analytics/AnalyticsManager.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <utility>

#include "vantrel/device/NativeUtils.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/privacy/GDPRConsentManager.h"

namespace Vantrel {

namespace {

// 1970-01-01T00:00:00Z in ticks since 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

std::int64_t utcNow() {
    return Engine::Runtime::Require().UtcNowTicks();
}

}  // namespace

std::string FormatInstallHour(std::int64_t utcTicks) {
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const sys_time<Ticks> when{Ticks(utcTicks - kUnixEpochTicks)};
    const sys_time<hours> hour = floor<hours>(when);
    const sys_days day = floor<days>(hour);
    const year_month_day date(day);
    return fmt::format("{:04}{:02}{:02}{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       (hour - day).count());
}

void AnalyticsManager::init() {
    MultiModuleManagerBase::init();
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { onConsented(status); });
}

void AnalyticsManager::OnInitialize() {
    Engine::SettingsStore& store = Engine::Runtime::Require().Store();
    if (!store.GetString(InstallVersionKey).empty())
        return;
    const std::string version = NativeUtils::GetVersion();
    store.SetString(InstallVersionKey, version);
    try {
        store.Save();
    } catch (const Engine::SettingsStoreError&) {
        // The key stays pending and goes out with the store's next save (at quit at the
        // latest); the properties below are queued either way.
    }
    setUserProperty("install_version", version, std::nullopt);
    setUserProperty("install_time", FormatInstallHour(utcNow()), std::nullopt);
}

void AnalyticsManager::onConsented(bool status) {
    std::lock_guard lock(gateMutex);
    for (AnalyticsModule* module : Modules)
        module->SetPrivacyStatus(status);
    contented = true;
    std::deque<std::function<void()>> queued;
    queued.swap(waitingActionList);
    // Every queued call goes out even if one fails; the first failure then reaches the
    // caller.
    std::exception_ptr failure;
    for (const std::function<void()>& call : queued) {
        try {
            call();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    gateOpen.store(true, std::memory_order_release);
    if (failure)
        std::rethrow_exception(failure);
}

void AnalyticsManager::dispatch(std::function<void()> call) {
    if (gateOpen.load(std::memory_order_acquire)) {
        call();
        return;
    }
    std::unique_lock lock(gateMutex);
    if (contented) {
        // The queue is being delivered on this thread (a queued call made this one), or
        // was delivered while this thread waited for the lock.
        lock.unlock();
        call();
        return;
    }
    addWaitingActionList(std::move(call));
}

void AnalyticsManager::addWaitingActionList(std::function<void()> call) {
    if (waitingActionList.size() >= MaxWaitingActions)
        waitingActionList.pop_front();
    waitingActionList.push_back(std::move(call));
}

std::vector<AnalyticsModule*> AnalyticsManager::select(const ModuleClass& moduleClass) const {
    std::vector<AnalyticsModule*> selected;
    selected.reserve(Modules.size());
    for (AnalyticsModule* module : Modules) {
        if (module && (!moduleClass || std::type_index(typeid(*module)) == *moduleClass))
            selected.push_back(module);
    }
    return selected;
}

void AnalyticsManager::logEvent(const std::string& name, ModuleClass moduleClass) {
    dispatch([this, name, moduleClass] {
        for (AnalyticsModule* module : select(moduleClass))
            module->LogEvent(name);
    });
}

void AnalyticsManager::logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters,
                                ModuleClass moduleClass) {
    dispatch([this, name, parameters = std::move(parameters), moduleClass] {
        for (AnalyticsModule* module : select(moduleClass))
            module->LogEvent(name, parameters);
    });
}

void AnalyticsManager::setUserProperty(const std::string& name, const std::string& property,
                                       ModuleClass moduleClass) {
    dispatch([this, name, property, moduleClass] {
        for (AnalyticsModule* module : select(moduleClass))
            module->SetUserProperty(name, property);
    });
}

void AnalyticsManager::setUserId(const std::string& userId, ModuleClass moduleClass) {
    dispatch([this, userId, moduleClass] {
        for (AnalyticsModule* module : select(moduleClass))
            module->SetUserId(userId);
    });
}

void AnalyticsManager::LogStartLevel(const std::string& level) {
    dispatch([this, level] {
        for (AnalyticsModule* module : Modules)
            module->LogStartLevel(level);
    });
    currentLevel = level;
    startTime = utcNow();
}

void AnalyticsManager::LogAchieveLevel(const std::string& level) {
    double time = 0.0;
    // startTime 0 means no level is being timed: an empty level name that was never started
    // must not count from the start of the calendar.
    if (level == currentLevel && startTime != 0)
        time = static_cast<double>(utcNow() - startTime) * 1e-7;
    dispatch([this, level, time] {
        for (AnalyticsModule* module : Modules)
            module->LogAchieveLevel(level, time);
    });
    currentLevel.clear();
    startTime = 0;
}

void AnalyticsManager::LogAdImpression(AdType adType) {
    dispatch([this, adType] {
        for (AnalyticsModule* module : Modules)
            module->LogAdImpression(adType);
    });
}

void AnalyticsManager::LogAdClick(AdType adType) {
    dispatch([this, adType] {
        for (AnalyticsModule* module : Modules)
            module->LogAdClick(adType);
    });
}

void AnalyticsManager::LogPurchase(const IAPMetadata& iapMetadata) {
    dispatch([this, iapMetadata] {
        for (AnalyticsModule* module : Modules)
            module->LogPurchase(iapMetadata);
    });
}

void AnalyticsManager::SetInstallSource(const std::optional<std::string>& installSource) {
    dispatch([this, installSource] {
        for (AnalyticsModule* module : Modules)
            module->SetInstallSource(installSource);
    });
}

}  // namespace Vantrel
