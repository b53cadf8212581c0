/*
 * Reads remotely set variables through a platform plugin and falls back to the caller's default
 * when the SDK has not initialised, throws a JavaException or gives text that does not parse.
 * LoadVariables puts the fetch off until the SDK is ready; the plugin's update event then reaches
 * onPluginUpdate, which records the names, tells the subscribers and saves the fetched flag. The
 * numeric reads share typedRead, which is built on GetStringVariable. The record is guarded by
 * recordMutex, while the current service is published through an atomic.
 */
#include "vantrel/remoteconfig/MAXRemoteConfig.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/remoteconfig/DeviceNumberFormat.h"
#include "vantrel/remoteconfig/android/MAXRemoteConfigPlugin_Android.h"
#include "vantrel/remoteconfig/stub/MAXRemoteConfigPlugin_Stub.h"
#include "vantrel/remoteconfig/NumberText.h"

namespace Vantrel {
namespace {

struct ServiceState {
    // Read without the mutex, so Instance never waits for a thread that is inside Initialize.
    std::atomic<MAXRemoteConfig*> instance{nullptr};
    std::mutex mutex;
    // Every service ever made, the replaced ones included: a thread may still hold one.
    std::vector<std::unique_ptr<MAXRemoteConfig>> made;
};

ServiceState& state() {
    static auto* s = new ServiceState();  // process-wide, never destroyed
    return *s;
}

std::unique_ptr<MAXRemoteConfigPlugin> platformPlugin() {
    if (Engine::Java::TakesAndroidPlugin(
            "MAXRemoteConfig", "remote variables read their defaults (MAXRemoteConfigPlugin_Stub)"))
        return std::make_unique<MAXRemoteConfigPlugin_Android>();
    return std::make_unique<MAXRemoteConfigPlugin_Stub>();
}

// The pointer must not be null, since rethrowing a null one is undefined; the callers here pass
// std::current_exception() from inside a catch block.
std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

void MAXRemoteConfig::Initialize() {
    Initialize(nullptr);
}

void MAXRemoteConfig::Initialize(std::unique_ptr<MAXRemoteConfigPlugin> plugin) {
    // Made before the lock is taken: if the plugin or the constructor throws, the previous
    // Instance stays in place.
    auto made = std::make_unique<MAXRemoteConfig>(plugin ? std::move(plugin) : platformPlugin());
    ServiceState& s = state();
    std::lock_guard lock(s.mutex);
    // The release store pairs with the acquire load in Instance, so a thread that sees the pointer
    // also sees the finished object behind it.
    s.instance.store(made.get(), std::memory_order_release);
    s.made.push_back(std::move(made));
}

MAXRemoteConfig* MAXRemoteConfig::Instance() {
    return state().instance.load(std::memory_order_acquire);
}

MAXRemoteConfig::MAXRemoteConfig(std::unique_ptr<MAXRemoteConfigPlugin> plugin)
    : plugin(std::move(plugin)) {
    if (!this->plugin)
        throw std::invalid_argument("MAXRemoteConfig: the plugin is null");
    pluginSubscription = this->plugin->OnVariableUpdate().Subscribe(
        [this](const VariableNames& names) { onPluginUpdate(names); });
}

MAXRemoteConfig::~MAXRemoteConfig() {
    // The handler captured this, so it has to leave the plugin's event before the members are
    // destroyed.
    plugin->OnVariableUpdate().Unsubscribe(pluginSubscription);
}

void MAXRemoteConfig::onPluginUpdate(const VariableNames& names) {
    {
        // Held for the record alone. A handler below may therefore call GetFetchRecord without
        // deadlock, and finds this update already counted.
        std::lock_guard lock(recordMutex);
        ++record.updates;
        record.lastUpdate = names;
    }
    // This runs on the SDK's thread on Android: nothing may be thrown back into Java.
    for (const auto& handler : onVariableUpdate.Snapshot()) {
        try {
            handler(names);
        } catch (...) {
            Engine::EngineLog::Error("MAXRemoteConfig: an OnVariableUpdate handler failed: " +
                                     describe(std::current_exception()));
        }
    }
    // Becomes true only when Save fails after SetInt has succeeded. If Require throws because
    // there is no runtime, nothing was written, so it stays false and the failure is just logged.
    // A later successful save clears an earlier true.
    bool pending = false;
    try {
        Engine::SettingsStore& store = Engine::Runtime::Require().Store();
        store.SetInt(prefKey, 1);
        try {
            store.Save();
        } catch (const Engine::SettingsStoreError&) {
            pending = true;  // the flag is written; the next save takes it
            // Passed on to the outer catch, so that a failed save is logged in the same place as
            // the other failures.
            throw;
        }
    } catch (...) {
        Engine::EngineLog::Error("MAXRemoteConfig: the fetched flag could not be saved: " +
                                 describe(std::current_exception()));
    }
    // A second, separate lock: until this point flagSavePending still tells about the update
    // before, which is what a handler reading the record sees.
    std::lock_guard lock(recordMutex);
    record.flagSavePending = pending;
}

bool MAXRemoteConfig::IsFetchedRemoteData() const {
    return Engine::Runtime::Require().Store().GetInt(prefKey) == 1;
}

void MAXRemoteConfig::LoadVariables() {
    {
        std::lock_guard lock(recordMutex);
        record.loadRequested = true;
    }
    // The callback may run later and holds a raw this. Services made by Initialize are never
    // freed; one constructed directly must live until the callback has run.
    MAXAdsInitializer::InvokeAfterInitialize([this] {
        try {
            plugin->LoadVariables();
        } catch (const Engine::Java::JavaException& e) {
            // No fetch: the reads stay on the defaults, as when no update ever arrives.
            Engine::EngineLog::Error(std::string("MAXRemoteConfig: the SDK could not load the "
                                                 "variables: ") +
                                     e.what());
        }
    });
}

bool MAXRemoteConfig::GetBoolVariable(const std::string& key, bool defaultValue) const {
    // Tested first, so the plugin is not asked before the SDK is ready. A fetched flag saved on an
    // earlier launch makes no difference: the read still gives the default until then.
    if (!MAXAdsInitializer::IsInitialized())
        return defaultValue;
    try {
        return plugin->GetBoolVariable(key, defaultValue);
    } catch (const Engine::Java::JavaException&) {
        return defaultValue;  // the service could not answer: the read falls back
    }
}

std::string MAXRemoteConfig::GetStringVariable(const std::string& key,
                                               const std::string& defaultValue) const {
    if (!MAXAdsInitializer::IsInitialized())
        return defaultValue;
    // Whatever text the plugin returns is passed on unchanged, an empty string included; only a
    // JavaException leads to the default here.
    try {
        return plugin->GetStringVariable(key, defaultValue);
    } catch (const Engine::Java::JavaException&) {
        return defaultValue;
    }
}

template <class T, class Parse>
T MAXRemoteConfig::typedRead(const std::string& key, T defaultValue, Parse parse) const {
    // Read once and used both to write the default and to parse the answer. If the device's locale
    // changed between two reads, a default of 1.5 written as 1,5 could be parsed with the wrong
    // separator.
    const NumberFormat format = DeviceNumberFormat();
    const std::string text = GetStringVariable(key, FormatGeneral(defaultValue, format));
    const std::optional<T> value = parse(text, format);
    // Text that does not parse gives the caller's own value: with a default of 7, the text abc
    // reads as 7.
    return value ? *value : defaultValue;
}

std::int32_t MAXRemoteConfig::GetIntVariable(const std::string& key,
                                             std::int32_t defaultValue) const {
    // T is deduced from defaultValue, so the parser named here must return an optional of that
    // same type.
    return typedRead(key, defaultValue, ParseInt32);
}

std::int64_t MAXRemoteConfig::GetLongVariable(const std::string& key,
                                              std::int64_t defaultValue) const {
    return typedRead(key, defaultValue, ParseInt64);
}

float MAXRemoteConfig::GetFloatVariable(const std::string& key, float defaultValue) const {
    return typedRead(key, defaultValue, ParseFloat);
}

double MAXRemoteConfig::GetDoubleVariable(const std::string& key, double defaultValue) const {
    return typedRead(key, defaultValue, ParseDouble);
}

MAXRemoteConfig::FetchRecord MAXRemoteConfig::GetFetchRecord() const {
    // Copied under the lock, so updates and lastUpdate in the copy belong to the same update.
    std::lock_guard lock(recordMutex);
    return record;
}

}  // namespace Vantrel
