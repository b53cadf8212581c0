#pragma once
/// @class Vantrel::MAXRemoteConfig
/// MAXRemoteConfig: named variables set remotely through the mediation SDK's variable
/// service. LoadVariables asks for them once the SDK has initialised; OnVariableUpdate tells
/// which arrived; the device remembers that a fetch has ever succeeded; reads take a default
/// and never wait (before the SDK has initialised they answer the default). Made by
/// Initialize, which game code calls when it wants remote variables.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "vantrel/engine/base/Event.h"
#include "vantrel/remoteconfig/MAXRemoteConfigPlugin.h"
#include "vantrel/remoteconfig/VariableUpdateEvent.h"

namespace Vantrel {

class MAXRemoteConfig {
public:
    /// Settings-store key of the fetched flag: the int 1 once any update has arrived.
    static constexpr std::string_view prefKey = "Vantrel_MAXRemoteConfig_IsFetchedRemoteData";

    /// Makes a new service with the platform's plugin (the Android one with a Java VM and an
    /// activity, the stub otherwise) and makes it the Instance. A second call replaces the
    /// Instance; the one replaced is never freed, since another thread may still be using it.
    /// Any thread: the Instance is published atomically.
    static void Initialize();
    /// The same with a plugin of the host's (or a test's) choosing; null: the platform's.
    static void Initialize(std::unique_ptr<MAXRemoteConfigPlugin> plugin);

    /// The service, or nullptr before Initialize. Any thread.
    static MAXRemoteConfig* Instance();

    /// A service over the given plugin; Initialize is the usual way to make one.
    explicit MAXRemoteConfig(std::unique_ptr<MAXRemoteConfigPlugin> plugin);
    ~MAXRemoteConfig();
    MAXRemoteConfig(const MAXRemoteConfig&) = delete;
    MAXRemoteConfig& operator=(const MAXRemoteConfig&) = delete;

    /// Raised with the names of the variables received, on the thread that delivered them
    /// (an SDK thread on Android, the main thread with the stub), before the flag is saved.
    /// A handler that throws is logged; the others and the flag still follow.
    VariableUpdateEvent<MAXRemoteConfig>& OnVariableUpdate() { return onVariableUpdate; }

    /// Whether any update has ever arrived on this device (kept across launches). Needs the
    /// runtime (its settings store): std::logic_error without one.
    bool IsFetchedRemoteData() const;

    /// Main thread. Asks the SDK to fetch: at once if it has initialised, else right after.
    void LoadVariables();

    /// Any thread; the default before the SDK has initialised, when the SDK has no value, or
    /// when its value is not a well-formed number of the type in the device's locale.
    bool GetBoolVariable(const std::string& key, bool defaultValue) const;
    /// As GetBoolVariable, for text (taken as it is).
    std::string GetStringVariable(const std::string& key, const std::string& defaultValue) const;
    /// As GetBoolVariable, for a 32-bit integer.
    std::int32_t GetIntVariable(const std::string& key, std::int32_t defaultValue) const;
    /// As GetBoolVariable, for a 64-bit integer.
    std::int64_t GetLongVariable(const std::string& key, std::int64_t defaultValue) const;
    /// As GetBoolVariable, for a float.
    float GetFloatVariable(const std::string& key, float defaultValue) const;
    /// As GetBoolVariable, for a double.
    double GetDoubleVariable(const std::string& key, double defaultValue) const;

    /// What the service has seen in this launch, for displays and diagnostics.
    struct FetchRecord {
        bool loadRequested = false;    ///< LoadVariables was called
        std::uint64_t updates = 0;     ///< updates received
        VariableNames lastUpdate;      ///< the names of the latest one
        bool flagSavePending = false;  ///< the last save of the fetched flag failed
    };
    /// A copy of the record. Any thread.
    FetchRecord GetFetchRecord() const;

private:
    void onPluginUpdate(const VariableNames& names);
    template <class T, class Parse>
    T typedRead(const std::string& key, T defaultValue, Parse parse) const;

    std::unique_ptr<MAXRemoteConfigPlugin> plugin;
    VariableUpdateEvent<MAXRemoteConfig> onVariableUpdate;
    Engine::EventToken pluginSubscription = 0;

    mutable std::mutex recordMutex;
    FetchRecord record;
};

}  // namespace Vantrel
