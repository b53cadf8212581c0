/*
 * Passes analytics calls on to a list of modules, but holds them until the consent decision is in.
 * A logging call packs its arguments into a closure and gives it to dispatch, which runs it at
 * once or queues it while consent is unknown. The closure goes through deliver, which calls the
 * modules and then reports to the debug listeners. onConsented, registered in init, tells the
 * modules the status, empties the queue and then opens the gate, all under gateMutex. The level
 * clock runs outside the gate, so a level is timed from the call itself even if that call has to
 * wait.
 */
#include "vantrel/analytics/AnalyticsManager.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <utility>

#include "vantrel/analytics/AnalyticsDelivery.h"
#include "vantrel/device/NativeUtils.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/TypeName.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/privacy/GDPRConsentManager.h"

namespace Vantrel {

namespace {

// 1970-01-01T00:00:00Z in ticks since 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

std::int64_t utcNow() {
    return Engine::Runtime::Require().UtcNowTicks();
}

using Kind = AnalyticsDelivery::Kind;

// Hands the call to each module, then tells the debug views what went to which modules
// (also when a module threw; the record is made only when someone listens).
template <class Call, class Describe>
void deliver(const std::vector<AnalyticsModule*>& modules, Call call, Describe describe) {
    const auto announce = [&] {
        if (AnalyticsDelivery::Delivered().Count() == 0)
            return;
        AnalyticsDelivery delivery = describe();
        for (AnalyticsModule* module : modules)
            delivery.modules.push_back(Engine::FullTypeName(typeid(*module)));
        AnalyticsDelivery::Delivered().Invoke(delivery);
    };
    try {
        for (AnalyticsModule* module : modules)
            call(*module);
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

AnalyticsDelivery named(Kind kind, std::string name,
                        std::vector<AnalyticsParameter> parameters = {}) {
    AnalyticsDelivery d;
    d.kind = kind;
    d.name = std::move(name);
    d.parameters = std::move(parameters);
    return d;
}

// hasValue tells a cleared value from a set one, since the record's value is plain text and cannot
// hold nullopt.
AnalyticsDelivery valued(Kind kind, std::string name, std::optional<std::string> value) {
    AnalyticsDelivery d;
    d.kind = kind;
    d.name = std::move(name);
    d.hasValue = value.has_value();
    d.value = value.value_or("");
    return d;
}

}  // namespace

std::string FormatInstallHour(std::int64_t utcTicks) {
    using namespace std::chrono;
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // One hour is 36,000,000,000 ticks, so 54,000,000,000 ticks past the epoch is 01:30 and gives
    // "1970010101". floor rounds down for times before 1970 too, where a plain cast would round
    // towards zero into the next hour.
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
    // The callback captures this, so the manager must still be alive whenever consent is reported.
    GDPRConsentManager::RegisterConsentedCallback([this](bool status) { onConsented(status); });
}

void AnalyticsManager::OnInitialize() {
    Engine::SettingsStore& store = Engine::Runtime::Require().Store();
    // The stored version doubles as the mark of a finished first run, so later runs stop here and
    // the install properties are not sent again.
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
    // The hour is taken now, not when the queue goes out, so a late consent decision does not
    // shift it.
    setUserProperty("install_time", FormatInstallHour(utcNow()), std::nullopt);
}

// Runs the queue for either status; the modules hear the status first, so they know it before any
// queued call reaches them. A later decision finds the queue empty and only passes on the new
// status.
void AnalyticsManager::onConsented(bool status) {
    std::lock_guard lock(gateMutex);
    for (AnalyticsModule* module : Modules)
        module->SetPrivacyStatus(status);
    // Must be set before the queue runs: a queued call that logs again re-enters dispatch on this
    // thread and would otherwise be put in a queue that has already been taken.
    contented = true;
    std::deque<std::function<void()>> queued;
    // The loop below walks a local deque, so nothing a queued call does can change it underneath.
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
    // Opened last, so that other threads wait on gateMutex and cannot overtake the queue, yet
    // before the rethrow, so that a failed call does not leave later ones on the locked path.
    gateOpen.store(true, std::memory_order_release);
    if (failure)
        std::rethrow_exception(failure);
}

void AnalyticsManager::dispatch(std::function<void()> call) {
    // The acquire pairs with the release in onConsented: a thread that sees the gate open also
    // sees what the delivery wrote.
    if (gateOpen.load(std::memory_order_acquire)) {
        call();
        return;
    }
    std::unique_lock lock(gateMutex);
    if (contented) {
        // The queue is being delivered on this thread (a queued call made this one), or
        // was delivered while this thread waited for the lock.
        lock.unlock();
        // Runs without this function's hold on the lock, so a slow module does not block other
        // threads. In a nested call the outer hold of onConsented remains.
        call();
        return;
    }
    // Still under gateMutex, which addWaitingActionList relies on.
    addWaitingActionList(std::move(call));
}

// With 100 calls waiting, the 101st pushes out the oldest, so the queue stays bounded if consent
// never comes.
void AnalyticsManager::addWaitingActionList(std::function<void()> call) {
    if (waitingActionList.size() >= MaxWaitingActions)
        waitingActionList.pop_front();
    waitingActionList.push_back(std::move(call));
}

std::vector<AnalyticsModule*> AnalyticsManager::select(const ModuleClass& moduleClass) const {
    std::vector<AnalyticsModule*> selected;
    selected.reserve(Modules.size());
    for (AnalyticsModule* module : Modules) {
        // typeid of the dereferenced pointer gives the object's own class, so a class derived from
        // the requested one does not match.
        if (module && (!moduleClass || std::type_index(typeid(*module)) == *moduleClass))
            selected.push_back(module);
    }
    return selected;
}

void AnalyticsManager::logEvent(const std::string& name, ModuleClass moduleClass) {
    // The closure owns copies because it may run long after the caller's strings are gone. The
    // inner lambdas can capture by reference, as deliver is done with them before it returns.
    // select runs inside the closure, so a queued call goes to the modules listed at delivery
    // time.
    dispatch([this, name, moduleClass] {
        deliver(
            select(moduleClass), [&](AnalyticsModule& m) { m.LogEvent(name); },
            [&] { return named(Kind::Event, name); });
    });
}

void AnalyticsManager::logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters,
                                ModuleClass moduleClass) {
    dispatch([this, name, parameters = std::move(parameters), moduleClass] {
        deliver(
            select(moduleClass), [&](AnalyticsModule& m) { m.LogEvent(name, parameters); },
            [&] { return named(Kind::Event, name, parameters); });
    });
}

void AnalyticsManager::setUserProperty(const std::string& name, const std::string& property,
                                       ModuleClass moduleClass) {
    dispatch([this, name, property, moduleClass] {
        deliver(
            select(moduleClass), [&](AnalyticsModule& m) { m.SetUserProperty(name, property); },
            [&] { return valued(Kind::UserProperty, name, property); });
    });
}

void AnalyticsManager::setUserId(const std::string& userId, ModuleClass moduleClass) {
    dispatch([this, userId, moduleClass] {
        deliver(
            select(moduleClass), [&](AnalyticsModule& m) { m.SetUserId(userId); },
            [&] { return valued(Kind::UserId, "", userId); });
    });
}

void AnalyticsManager::LogStartLevel(const std::string& level) {
    dispatch([this, level] {
        deliver(
            Modules, [&](AnalyticsModule& m) { m.LogStartLevel(level); },
            [&] { return named(Kind::StartLevel, level); });
    });
    // Set on every start, queued or not; a second start replaces the first level and its time.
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
        deliver(
            Modules, [&](AnalyticsModule& m) { m.LogAchieveLevel(level, time); },
            [&] { return named(Kind::AchieveLevel, level, {AnalyticsParameter("time", time)}); });
    });
    // Cleared whichever level was reported, so a repeated report of the same level sends 0
    // seconds.
    currentLevel.clear();
    startTime = 0;
}

void AnalyticsManager::LogAdImpression(AdType adType) {
    dispatch([this, adType] {
        deliver(
            Modules, [&](AnalyticsModule& m) { m.LogAdImpression(adType); },
            [&] { return named(Kind::AdImpression, AdTypeName(adType)); });
    });
}

void AnalyticsManager::LogAdClick(AdType adType) {
    dispatch([this, adType] {
        deliver(
            Modules, [&](AnalyticsModule& m) { m.LogAdClick(adType); },
            [&] { return named(Kind::AdClick, AdTypeName(adType)); });
    });
}

void AnalyticsManager::LogPurchase(const IAPMetadata& iapMetadata) {
    dispatch([this, iapMetadata] {
        deliver(
            Modules, [&](AnalyticsModule& m) { m.LogPurchase(iapMetadata); },
            [&] {
                // Only the debug record is cut down to id, price text and currency; the modules
                // receive the whole metadata.
                return named(Kind::Purchase, iapMetadata.ProductId,
                             {AnalyticsParameter("price", iapMetadata.LocalizedPrice.ToString()),
                              AnalyticsParameter("currency", iapMetadata.CurrencyCode)});
            });
    });
}

void AnalyticsManager::SetInstallSource(const std::optional<std::string>& installSource) {
    dispatch([this, installSource] {
        deliver(
            Modules, [&](AnalyticsModule& m) { m.SetInstallSource(installSource); },
            [&] { return valued(Kind::InstallSource, "", installSource); });
    });
}

}  // namespace Vantrel
