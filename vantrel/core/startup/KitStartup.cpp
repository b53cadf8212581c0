#include "vantrel/core/startup/KitStartup.h"

#include "vantrel/core/startup/ApplicationInitializer.h"
#include "vantrel/privacy/GDPRConsentManager.h"
#include "vantrel/privacy/mediation/GDPRConsentMAXAdsModule.h"

namespace Vantrel {

std::vector<Engine::StartupHook> KitStartupHooks() {
    // The configured consent module must resolve before the consent manager looks it up,
    // whichever order the host runs the hooks in: it is registered when the list is made,
    // and again (a no-op then) right before the consent manager starts.
    GDPRConsentMAXAdsModule::Register();
    return {
        {"Vantrel.ApplicationInitializer.Initialize", &ApplicationInitializer::Initialize},
        {"Vantrel.GDPRConsentManager.Initialize",
         [] {
             GDPRConsentMAXAdsModule::Register();
             GDPRConsentManager::Initialize();
         }},
    };
}

}  // namespace Vantrel
