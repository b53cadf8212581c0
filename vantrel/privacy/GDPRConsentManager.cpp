#include "vantrel/privacy/GDPRConsentManager.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/AppConfig.h"
#include "vantrel/core/ServiceFailures.h"
#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/base/EngineLog.h"
#include "vantrel/engine/storage/SettingsStore.h"
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"

namespace Vantrel {

namespace {

struct ConsentState {
    // Re-entrant: a callback run during the drain may register another one on this thread.
    std::recursive_mutex lockObj;
    std::vector<std::function<void(bool)>> consentedCallbackQueue;
    bool initialized = false;
    bool consentStatus = false;

    std::unique_ptr<GDPRConsentModule> ownedModule;
    std::atomic<GDPRConsentModule*> module{nullptr};
    std::atomic<bool> started{false};
};

ConsentState& state() {
    static auto* s = new ConsentState();  // process-wide, never destroyed
    return *s;
}

// A module that fails while consent is being decided is set aside (it stays alive, since a
// thread may still hold it) and consent is decided as without a module: refused. Otherwise
// consent would stay undecided for the whole launch, and ads and notifications with it.
void abandonModule(const char* step) {
    const std::string why = CurrentExceptionMessage();
    ServiceFailures::Report("GDPRConsentManager", std::string("the consent module's ") + step +
                                                      " failed (" + why +
                                                      "); consent is decided as without a module");
    state().module.store(nullptr, std::memory_order_release);
}

// The configuration, or nullptr when it is missing or cannot be read (reported).
AppConfig* readConfig() {
    try {
        if (AppConfig* config = AppConfig::Instance())
            return config;
        ServiceFailures::Report("GDPRConsentManager",
                                MissingAssetMessage("AppConfig") +
                                    ", so consent cannot be asked; it is decided as refused");
    } catch (...) {
        ServiceFailures::Report("GDPRConsentManager",
                                "the \"AppConfig\" asset cannot be read (" +
                                    CurrentExceptionMessage() +
                                    "), so consent cannot be asked; it is decided as refused");
    }
    return nullptr;
}

}  // namespace

void GDPRConsentManager::Initialize() {
    ConsentState& s = state();
    if (s.started.exchange(true))
        return;

    // Without a readable configuration consent is decided as refused, so that nothing waits
    // on it for the rest of the launch; the failure is reported.
    AppConfig* config = readConfig();
    if (!config) {
        consentComplete(false);
        return;
    }
    const PrivacySettingConfig settings = config->PrivacySetting;
    if (!settings.GDPREnabled) {
        consentComplete(true);
        return;
    }

    s.ownedModule = GDPRConsentModuleRegistry::Create(settings.GDPRConsentModuleClass);
    GDPRConsentModule* module = s.ownedModule.get();
    s.module.store(module, std::memory_order_release);
    if (!module) {
        ServiceFailures::Report(
            "GDPRConsentManager",
            "the consent module class \"" + settings.GDPRConsentModuleClass +
                "\" (AppConfig PrivacySetting.GDPRConsentModuleClass) is not registered; "
                "consent is decided as refused");
        consentComplete(false);
        return;
    }

    try {
        module->Initialize();
    } catch (...) {
        abandonModule("Initialize");
        consentComplete(false);
        return;
    }

    const PrivacyStatus saved = GetSavedData();
    if (saved != PrivacyStatus::None) {
        consentComplete(saved == PrivacyStatus::Allowed);
        return;
    }

    try {
        module->GetEEAStatus([](EEAStatus eea) {
            if (eea != EEAStatus::InEEA) {
                consentComplete(true);
                return;
            }
            // This runs when the module has its answer, often later and outside the try
            // below (for the mediation SDK, once the SDK has reported): a dialog that cannot
            // be shown is contained here, or consent would stay undecided.
            try {
                ShowConsentDialog([](PrivacyStatus answer) {
                    consentComplete(answer == PrivacyStatus::Allowed);
                });
            } catch (...) {
                if (decided())
                    throw;  // the decision was made; what failed was a service hearing it
                abandonModule("ShowConsentDialog");
                consentComplete(false);
            }
        });
    } catch (...) {
        if (decided())
            throw;  // the decision was made; what failed was a service hearing it
        abandonModule("GetEEAStatus");
        consentComplete(false);
    }
}

void GDPRConsentManager::RegisterConsentedCallback(std::function<void(bool)> callback) {
    if (!callback)
        return;
    ConsentState& s = state();
    std::lock_guard lock(s.lockObj);
    if (s.initialized) {
        callback(s.consentStatus);
        return;
    }
    s.consentedCallbackQueue.push_back(std::move(callback));
}

void GDPRConsentManager::GetEEAStatus(std::function<void(EEAStatus)> callback) {
    if (GDPRConsentModule* module = Module()) {
        module->GetEEAStatus(std::move(callback));
        return;
    }
    if (callback)
        callback(EEAStatus::None);
}

void GDPRConsentManager::ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) {
    GDPRConsentModule* module = Module();
    if (!module) {
        if (onComplete)
            onComplete(PrivacyStatus::None);
        return;
    }
    module->ShowConsentDialog([onComplete = std::move(onComplete)](PrivacyStatus answer) {
        Engine::SettingsStore& store = Engine::Runtime::Require().Store();
        store.SetInt(PREF_KEY, static_cast<std::int32_t>(answer));
        try {
            store.Save();
        } catch (const Engine::SettingsStoreError&) {
            // The answer stays pending in the store and goes out with its next save (the
            // runtime saves at quit); this launch's decision does not depend on it.
        }
        if (onComplete)
            onComplete(answer);
    });
}

PrivacyStatus GDPRConsentManager::GetSavedData() {
    if (!Module())
        return PrivacyStatus::None;
    return static_cast<PrivacyStatus>(Engine::Runtime::Require().Store().GetInt(PREF_KEY));
}

bool GDPRConsentManager::decided() {
    ConsentState& s = state();
    std::lock_guard lock(s.lockObj);
    return s.initialized;
}

GDPRConsentModule* GDPRConsentManager::Module() {
    return state().module.load(std::memory_order_acquire);
}

void GDPRConsentManager::consentComplete(bool status) {
    ConsentState& s = state();
    std::lock_guard lock(s.lockObj);
    if (s.initialized)
        return;  // the decision is made once per launch
    s.consentStatus = status;
    s.initialized = true;
    // Every queued service hears the decision even if one of them throws; the first
    // failure then reaches the caller. Registrations made during the drain are answered at
    // once, since the decision is already set.
    std::exception_ptr failure;
    for (const std::function<void(bool)>& callback : s.consentedCallbackQueue) {
        try {
            callback(status);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    s.consentedCallbackQueue.clear();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace Vantrel
