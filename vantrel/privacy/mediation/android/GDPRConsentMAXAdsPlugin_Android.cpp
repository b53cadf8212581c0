#include "vantrel/privacy/mediation/android/GDPRConsentMAXAdsPlugin_Android.h"

#include <exception>
#include <memory>
#include <utility>

#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel {

using Engine::Java::JavaObject;

GDPRConsentMAXAdsPlugin_Android::OnConsentDialogDismissListener::OnConsentDialogDismissListener(
    std::function<void()> onDismissAction)
    : JavaProxy(std::string(ListenerInterfaceName)), onDismissAction(std::move(onDismissAction)) {}

Engine::Java::JavaValue GDPRConsentMAXAdsPlugin_Android::OnConsentDialogDismissListener::Invoke(
    const std::string& method, const Engine::Java::JavaArguments&) {
    if (method != "onDismiss")
        return {};
    std::function<void()> action;
    {
        std::lock_guard lock(mutex);
        action = std::exchange(onDismissAction, nullptr);
    }
    if (action)
        action();
    return {};
}

PrivacyStatus GDPRConsentMAXAdsPlugin_Android::ReadDialogOutcome() {
    try {
        const bool consent = JavaObject::CallStatic<bool>(
            PrivacySettingsClassName, "hasUserConsent", MAXAdsAndroidHelper::GetCurrentActivity());
        return consent ? PrivacyStatus::Allowed : PrivacyStatus::Rejected;
    } catch (const Engine::Java::JavaException& e) {
        Engine::EngineLog::Error(
            std::string("GDPRConsentMAXAdsPlugin_Android: the SDK's consent could not be read "
                        "after the dialog, so there is no answer: ") +
            e.what());
        return PrivacyStatus::None;
    }
}

namespace {

// The one completion of a dialog: whichever comes first, the dismissal or a failure to show
// the dialog, takes it.
struct Completion {
    std::mutex mutex;
    std::function<void(PrivacyStatus)> onComplete;

    std::function<void(PrivacyStatus)> take() {
        std::lock_guard lock(mutex);
        return std::exchange(onComplete, nullptr);
    }
};

}  // namespace

void GDPRConsentMAXAdsPlugin_Android::ShowConsentDialog(
    std::function<void(PrivacyStatus)> onComplete) {
    auto completion = std::make_shared<Completion>();
    completion->onComplete = std::move(onComplete);
    auto listener = std::make_shared<OnConsentDialogDismissListener>([completion] {
        const PrivacyStatus status = ReadDialogOutcome();
        const auto dispatcher = MAXAdsModuleBehaviour::Instance();
        if (!dispatcher) {
            Engine::EngineLog::Error(
                "GDPRConsentMAXAdsPlugin_Android: the consent dialog closed, but there is no "
                "main-thread dispatcher to report it");
            return;
        }
        dispatcher->RunOnMainThread([completion, status] {
            if (auto done = completion->take())
                done(status);
        });
    });
    try {
        const JavaObject userService =
            MAXAdsAndroidHelper::GetApplovinSdk().Call<JavaObject>("getUserService");
        userService.Call("showConsentDialog", MAXAdsAndroidHelper::GetCurrentActivity(), listener);
    } catch (const Engine::Java::JavaException& e) {
        Engine::EngineLog::Error(
            std::string("GDPRConsentMAXAdsPlugin_Android: the SDK could not show the consent "
                        "dialog: ") +
            e.what());
        if (auto done = completion->take())
            done(PrivacyStatus::None);
    }
}

}  // namespace Vantrel
