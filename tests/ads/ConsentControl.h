#pragma once
// ConsentControl: lets a test decide consent when it wants. It registers a consent module of
// its own whose EEA answer waits for Decide: Decide(true) reports the user outside the EEA
// (consent not needed, decision true); Decide(false) reports the EEA and answers the dialog
// with a refusal (decision false). Write the app configuration with Settings() first.

#include <functional>
#include <stdexcept>
#include <utility>

#include "vantrel/core/PrivacySettingConfig.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/privacy/GDPRConsentModule.h"
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"

namespace Vantrel::Testing {

class HeldConsentModule final : public GDPRConsentModule {
public:
    void Initialize() override {}
    void GetEEAStatus(std::function<void(EEAStatus)> callback) override {
        pending() = std::move(callback);
    }
    void ShowConsentDialog(std::function<void(PrivacyStatus)> onComplete) override {
        if (onComplete)
            onComplete(answer());
    }
    static std::function<void(EEAStatus)>& pending() {
        static auto* p = new std::function<void(EEAStatus)>();
        return *p;
    }
    static PrivacyStatus& answer() {
        static auto* a = new PrivacyStatus(PrivacyStatus::None);
        return *a;
    }
};

class ConsentControl {
public:
    static constexpr const char* kModuleClass = "Vantrel.Testing.HeldConsentModule";

    static PrivacySettingConfig Settings() {
        PrivacySettingConfig settings;
        settings.GDPREnabled = true;
        settings.GDPRConsentModuleClass = kModuleClass;
        return settings;
    }

    // Starts the consent manager; the decision waits for Decide.
    void Install() {
        if (!GDPRConsentModuleRegistry::IsRegistered(kModuleClass))
            GDPRConsentModuleRegistry::Register<HeldConsentModule>(kModuleClass);
        GDPRConsentManager::Initialize();
    }

    void Decide(bool consent) {
        std::function<void(EEAStatus)> report = std::move(HeldConsentModule::pending());
        HeldConsentModule::pending() = {};
        if (!report)
            throw std::logic_error("ConsentControl: the consent manager is not waiting");
        HeldConsentModule::answer() = consent ? PrivacyStatus::Allowed : PrivacyStatus::Rejected;
        report(consent ? EEAStatus::OutsideEEA : EEAStatus::InEEA);
    }
};

}  // namespace Vantrel::Testing
