#pragma once
/// @class Vantrel::MAXAdsInitializer
/// MAXAdsInitializer: starts the mediation SDK once, for whichever service asks first (the ad
/// module, the consent module), and holds back the work that must wait for the SDK's end of
/// initialisation. Main thread only.

#include <functional>
#include <memory>

#include "vantrel/core/EEAStatus.h"
#include "vantrel/mediation/MAXAdsInitializerPlugin.h"

namespace Vantrel {

class MAXAdsInitializer {
public:
    MAXAdsInitializer() = delete;

    /// Creates the main-thread dispatcher unless the current runtime has one, and starts the
    /// SDK, the first time only.
    static void Initialize();

    /// Runs the action at once when the SDK is ready, else on the main thread once it is.
    static void InvokeAfterInitialize(std::function<void()> action);

    /// Whether the SDK has reported the end of its initialisation.
    static bool IsInitialized();
    /// The EEA status the SDK reported (EEAStatus::None before it has, and with the stub).
    static EEAStatus GetEEAStatus();

    /// Installs the plugin the facade works through, in place of the platform's own choice
    /// (a host with an SDK of its own, or a test). Only before the facade's first use:
    /// afterwards it throws std::logic_error, since the SDK may already be starting.
    static void UsePlugin(std::unique_ptr<MAXAdsInitializerPlugin> plugin);

    /// Whether Initialize has started the SDK in this process.
    static bool InitializeStarted();

private:
    static MAXAdsInitializerPlugin& plugin();
};

}  // namespace Vantrel
