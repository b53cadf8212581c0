/*
 * Answers the consent questions through the mediation SDK: the EEA status comes from
 * MAXAdsInitializer once it has initialised, the dialog from a plugin fixed at construction. Both
 * answers are written to flow under flowMutex before the caller hears them. The callbacks capture
 * a raw this, so the module must outlive any answer still pending.
 */
#include "vantrel/privacy/mediation/GDPRConsentMAXAdsModule.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "vantrel/mediation/MAXAdsInitializer.h"
#include "vantrel/engine/java/JavaVm.h"
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"
#include "vantrel/privacy/mediation/android/GDPRConsentMAXAdsPlugin_Android.h"
#include "vantrel/privacy/mediation/stub/GDPRConsentMAXAdsPlugin_Stub.h"

namespace Vantrel {
namespace {

std::unique_ptr<GDPRConsentMAXAdsPlugin> platformPlugin() {
    if (Engine::Java::TakesAndroidPlugin(
            "GDPRConsentMAXAdsModule", "no consent dialog is shown (GDPRConsentMAXAdsPlugin_Stub)"))
        return std::make_unique<GDPRConsentMAXAdsPlugin_Android>();
    return std::make_unique<GDPRConsentMAXAdsPlugin_Stub>();
}

}  // namespace

void GDPRConsentMAXAdsModule::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string name(ClassName);
        if (GDPRConsentModuleRegistry::IsRegistered(name))
            return;
        // std::invalid_argument is a logic_error too and would be swallowed here, but the name and
        // the factory passed are never empty.
        try {
            GDPRConsentModuleRegistry::Register<GDPRConsentMAXAdsModule>(name);
        } catch (const std::logic_error&) {
            // Registered by someone else in between: the name resolves, which is all we need.
        }
    });
}

GDPRConsentMAXAdsModule::GDPRConsentMAXAdsModule() : GDPRConsentMAXAdsModule(platformPlugin()) {}

GDPRConsentMAXAdsModule::GDPRConsentMAXAdsModule(std::unique_ptr<GDPRConsentMAXAdsPlugin> plugin)
    : plugin(std::move(plugin)) {
    // Without this-> the name would mean the parameter, which the initialiser has already moved
    // from and left null.
    if (!this->plugin)
        throw std::invalid_argument("GDPRConsentMAXAdsModule: the plugin is null");
}

void GDPRConsentMAXAdsModule::Initialize() {
    MAXAdsInitializer::Initialize();
}

void GDPRConsentMAXAdsModule::GetEEAStatus(std::function<void(EEAStatus)> callback) {
    MAXAdsInitializer::InvokeAfterInitialize([this, callback = std::move(callback)] {
        const EEAStatus status = MAXAdsInitializer::GetEEAStatus();
        {
            std::lock_guard lock(flowMutex);
            flow.eeaStatus = status;
        }
        // Called after the lock is released, so the callback may call Flow and finds this status
        // in it.
        if (callback)
            callback(status);
    });
}

void GDPRConsentMAXAdsModule::ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) {
    {
        std::lock_guard lock(flowMutex);
        // Set before the plugin is called, because the stub answers inside the call: a callback
        // reading Flow would otherwise see an outcome with dialogShown still false. The lock must
        // be gone by then too, as the answer takes it again on the same thread.
        flow.dialogShown = true;
    }
    plugin->ShowConsentDialog([this, onComplete = std::move(onComplete)](PrivacyStatus status) {
        {
            std::lock_guard lock(flowMutex);
            flow.dialogOutcome = status;
        }
        if (onComplete)
            onComplete(status);
    });
}

GDPRConsentMAXAdsModule::ConsentFlow GDPRConsentMAXAdsModule::Flow() const {
    std::lock_guard lock(flowMutex);
    return flow;
}

}  // namespace Vantrel
