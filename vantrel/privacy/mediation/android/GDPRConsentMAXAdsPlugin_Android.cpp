#include "vantrel/privacy/mediation/android/GDPRConsentMAXAdsPlugin_Android.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/mediation/MAXAdsModuleBehaviour.h"
#include "vantrel/mediation/android/MAXAdsAndroidHelper.h"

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

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}

// Hands the outcome to the main thread: at once when this is the main thread, otherwise
// through the dispatcher's queue. The SDK calls the kit on its own threads (the dialog is
// asked for from the SDK's initialisation report), and the answer must not run there.
// Without a dispatcher only the caller's own thread is left, where `direct` allows it.
void complete(const std::shared_ptr<Completion>& completion, PrivacyStatus status, bool direct) {
    const auto dispatcher = MAXAdsModuleBehaviour::Instance();
    if (!dispatcher && direct) {
        if (auto done = completion->take())
            done(status);
        return;
    }
    if (!dispatcher) {
        Engine::EngineLog::Error(
            "GDPRConsentMAXAdsPlugin_Android: the consent dialog ended, but there is no "
            "main-thread dispatcher to report it");
        return;
    }
    dispatcher->RunOnMainThread([completion, status] {
        if (auto done = completion->take())
            done(status);
    });
}

}  // namespace

void GDPRConsentMAXAdsPlugin_Android::ShowConsentDialog(
    std::function<void(PrivacyStatus)> onComplete) {
    auto completion = std::make_shared<Completion>();
    completion->onComplete = std::move(onComplete);
    // Whatever fails, here or in the listener on the SDK's thread, is logged and answers None;
    // nothing is thrown back into the SDK, and the flow waiting for the answer gets one.
    try {
        auto listener = std::make_shared<OnConsentDialogDismissListener>([completion] {
            PrivacyStatus status = PrivacyStatus::None;
            try {
                status = ReadDialogOutcome();
            } catch (...) {
                Engine::EngineLog::Error(
                    "GDPRConsentMAXAdsPlugin_Android: the dialog's dismissal could not be "
                    "handled, so there is no answer: " +
                    describe(std::current_exception()));
            }
            try {
                complete(completion, status, false);
            } catch (...) {
                Engine::EngineLog::Error(
                    "GDPRConsentMAXAdsPlugin_Android: the dialog's outcome could not be "
                    "reported: " +
                    describe(std::current_exception()));
            }
        });
        const JavaObject userService =
            MAXAdsAndroidHelper::GetApplovinSdk().Call<JavaObject>("getUserService");
        userService.Call("showConsentDialog", MAXAdsAndroidHelper::GetCurrentActivity(), listener);
    } catch (...) {
        Engine::EngineLog::Error(
            "GDPRConsentMAXAdsPlugin_Android: the SDK could not show the consent dialog: " +
            describe(std::current_exception()));
        complete(completion, PrivacyStatus::None, true);
    }
}

}  // namespace Vantrel
