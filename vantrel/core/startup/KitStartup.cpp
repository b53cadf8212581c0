#include "vantrel/core/startup/KitStartup.h"

#include <functional>
#include <utility>

#include "vantrel/core/startup/ApplicationInitializer.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/privacy/mediation/GDPRConsentMAXAdsModule.h"

namespace Vantrel {
namespace {

// A kit entry reports its failure under the service it starts; the runtime's own log of a
// failed hook would say less.
std::function<void()> reporting(const char* service, std::function<void()> entry) {
    return [service, entry = std::move(entry)] {
        try {
            entry();
        } catch (...) {
            ServiceFailures::Report(service, CurrentExceptionMessage());
        }
    };
}

void startConsent() {
    GDPRConsentMAXAdsModule::Register();
    GDPRConsentManager::Initialize();
}

}  // namespace

std::vector<Engine::StartupHook> KitStartupHooks() {
    // The configured consent module must resolve before the consent manager looks it up,
    // whichever order the host runs the hooks in: it is registered when the list is made,
    // and again (a no-op then) right before the consent manager starts.
    GDPRConsentMAXAdsModule::Register();
    return {
        {"Vantrel.ApplicationInitializer.Initialize",
         reporting("ApplicationInitializer", &ApplicationInitializer::Initialize)},
        {"Vantrel.GDPRConsentManager.Initialize", reporting("GDPRConsentManager", &startConsent)},
    };
}

std::string KitStartResult::ToString() const {
    if (failures.empty())
        return "all services started";
    std::string text;
    for (const ServiceFailure& failure : failures) {
        if (!text.empty())
            text += '\n';
        text += failure.ToString();
    }
    return text;
}

KitStartResult StartKit(Engine::Runtime& runtime) {
    // A runtime made without the kit's hooks would start nothing of the kit, silently.
    bool hooked = false;
    for (const Engine::StartupHook& hook : runtime.Options().startupHooks)
        hooked = hooked || hook.name == "Vantrel.ApplicationInitializer.Initialize";
    if (!hooked) {
        ServiceFailures::Report("ApplicationInitializer",
                                "the runtime has none of the kit's start-up hooks (set "
                                "RuntimeOptions::startupHooks = Vantrel::KitStartupHooks()), so "
                                "no service of the kit starts");
    }
    runtime.Start();
    return {ServiceFailures::All()};
}

}  // namespace Vantrel
