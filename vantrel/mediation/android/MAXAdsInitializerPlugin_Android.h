#pragma once
// MAXAdsInitializerPlugin_Android: starts the AppLovin MAX SDK through the Java bridge and
// turns its initialisation report (on an SDK thread) into the EEA status.

#include <memory>

#include "vantrel/mediation/MAXAdsInitializerPlugin.h"
#include "vantrel/engine/java/JavaProxy.h"

namespace Vantrel {

class MAXAdsInitializerPlugin_Android final : public MAXAdsInitializerPlugin {
public:
    // Implements "com.applovin.sdk.AppLovinSdk$SdkInitializationListener".
    class ApppLovinSdkInitializationListener final : public Engine::Java::JavaProxy {
    public:
        explicit ApppLovinSdkInitializationListener(MAXAdsInitializerPlugin_Android* initializer);

        MAXAdsInitializerPlugin_Android* const initializer;

    protected:
        Engine::Java::JavaValue Invoke(const std::string& method,
                                       const Engine::Java::JavaArguments& args) override;
    };

    // The ordinal of the configuration's consent dialog state as an EEA status.
    static EEAStatus ToEEAStatus(std::int32_t consentDialogStateOrdinal);

    void Initialize() override;

private:
    void report(EEAStatus status) { OnInitialized(status); }
};

}  // namespace Vantrel
