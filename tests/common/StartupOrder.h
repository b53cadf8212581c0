#pragma once
// The kit's start-up hooks in either of the two orders the engine may run them in: the
// application initializer first, or the consent manager first.

#include <algorithm>
#include <vector>

#include "vantrel/core/startup/KitStartup.h"

namespace Vantrel::Testing {

inline std::vector<Engine::StartupHook> KitStartupHooksInOrder(bool consentFirst) {
    std::vector<Engine::StartupHook> hooks = KitStartupHooks();
    if (consentFirst)
        std::reverse(hooks.begin(), hooks.end());
    return hooks;
}

}  // namespace Vantrel::Testing
