/*
 * Supplies the startup hook list, which holds a single named entry pointing at
 * ApplicationInitializer::Initialize.
 */
#include "core/KitStartup.h"

#include "core/ApplicationInitializer.h"

namespace Vantrel {

std::vector<Engine::StartupHook> KitStartupHooks() {
    return {
        {"Vantrel.ApplicationInitializer.Initialize", &ApplicationInitializer::Initialize},
    };
}

}  // namespace Vantrel
