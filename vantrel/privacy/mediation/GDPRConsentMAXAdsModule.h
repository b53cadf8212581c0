#pragma once
/// @class Vantrel::GDPRConsentMAXAdsModule
/// GDPRConsentMAXAdsModule: the consent module over the mediation SDK. The SDK tells at the
/// end of its initialisation whether the user is in the EEA, and shows its own consent
/// dialog, whose outcome it keeps in its privacy settings. The consent manager makes it from
/// the configured class name "Vantrel.GDPRConsentMAXAdsModule".

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "vantrel/privacy/GDPRConsentModule.h"
#include "vantrel/privacy/mediation/GDPRConsentMAXAdsPlugin.h"

namespace Vantrel {

class GDPRConsentMAXAdsModule final : public GDPRConsentModule {
public:
    /// The class name the configuration gives to choose this module.
    static constexpr std::string_view ClassName = "Vantrel.GDPRConsentMAXAdsModule";

    /// Registers this class with the consent-module registry under ClassName. Any thread;
    /// every call after the first (or after another registration of the name) does nothing.
    static void Register();

    /// With the platform's plugin: the Android one with a Java VM and an activity, the stub
    /// otherwise.
    GDPRConsentMAXAdsModule();
    /// A module over the given plugin (for hosts and tests that bring their own).
    explicit GDPRConsentMAXAdsModule(std::unique_ptr<GDPRConsentMAXAdsPlugin> plugin);

    /// Starts the mediation SDK unless someone already has.
    void Initialize() override;
    /// Answers on the main thread once the SDK has initialised (at once, before returning,
    /// when it already has): InEEA, OutsideEEA or Unknown from the SDK, None from the stub.
    void GetEEAStatus(std::function<void(EEAStatus)> callback) override;
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override;

    /// What this module has seen of the consent flow, for displays and diagnostics.
    struct ConsentFlow {
        std::optional<EEAStatus> eeaStatus;          ///< the status answered, once it is
        bool dialogShown = false;                    ///< ShowConsentDialog was called
        std::optional<PrivacyStatus> dialogOutcome;  ///< the dialog's outcome, once known
    };
    /// A copy of what the module has seen so far. Any thread.
    ConsentFlow Flow() const;

private:
    std::unique_ptr<GDPRConsentMAXAdsPlugin> plugin;
    mutable std::mutex flowMutex;
    ConsentFlow flow;
};

}  // namespace Vantrel
