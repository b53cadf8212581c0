/*
 * Supplies the startup hook list: a named entry for ApplicationInitializer::Initialize, followed
 * by one for GDPRConsentManager::Initialize.
 */
#include "core/startup/KitStartup.h"

#include "core/startup/ApplicationInitializer.h"
#include "privacy/GDPRConsentManager.h"

namespace Vantrel {

std::vector<Engine::StartupHook> KitStartupHooks() {
    return {
        {"Vantrel.ApplicationInitializer.Initialize", &ApplicationInitializer::Initialize},
        {"Vantrel.GDPRConsentManager.Initialize", &GDPRConsentManager::Initialize},
    };
}

}  // namespace Vantrel
