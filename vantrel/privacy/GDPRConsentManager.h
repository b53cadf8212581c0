#pragma once
/// @class Vantrel::GDPRConsentManager
/// GDPRConsentManager: decides once per launch whether the user consents and hands that one
/// decision to every service that registered for it. The decision comes from the
/// configuration (consent handling off), from the answer saved on an earlier launch, or from
/// the consent module named in the configuration (its EEA status and consent dialog).
/// All state is process-wide; registration is safe from any thread.
///
/// Threads: Initialize runs on the main thread (a start-up hook). The decision is made there,
/// or later on the main thread when the module answers (its EEA status, its dialog), and the
/// queued callbacks run on that thread, in registration order.

#include <functional>
#include <string_view>

#include "vantrel/core/EEAStatus.h"
#include "vantrel/core/PrivacyStatus.h"
#include "vantrel/privacy/GDPRConsentModule.h"

namespace Vantrel {

class GDPRConsentManager {
public:
    /// Settings-store key of the saved PrivacyStatus (an int).
    static constexpr std::string_view PREF_KEY = "GDPRConsentManager_PrivacyStatus";

    GDPRConsentManager() = delete;

    /// The start-up entry, on the runtime's "before the first scene" hook. Runs once per
    /// process; later calls do nothing. Without a readable "AppConfig" asset, or with a
    /// consent module class nobody registered, consent is decided as refused at once and the
    /// failure is reported (ServiceFailures, at error level), so nothing waits for ever.
    static void Initialize();

    /// With the decision made, calls callback(decision) at once on this thread; otherwise
    /// queues it for the decision. An empty callback is ignored.
    static void RegisterConsentedCallback(std::function<void(bool)> callback);

    /// The module's EEA status; EEAStatus::None at once without a module.
    static void GetEEAStatus(std::function<void(EEAStatus)> callback);

    /// Shows the module's dialog and saves its answer for later launches before calling
    /// onComplete(answer); it changes nothing in this launch's decision. Without a module:
    /// onComplete(PrivacyStatus::None) at once, nothing saved.
    static void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete);

    /// The answer saved on an earlier launch (None when there is none or without a module).
    static PrivacyStatus GetSavedData();

    /// The consent module made from the configuration, or nullptr.
    static GDPRConsentModule* Module();

private:
    static void consentComplete(bool status);
    static bool decided();
};

}  // namespace Vantrel
