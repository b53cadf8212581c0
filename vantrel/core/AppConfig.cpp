/*
 * Fetches the settings asset through one process-wide slot, created on first use.
 */
#include "vantrel/core/AppConfig.h"

#include "vantrel/engine/Runtime.h"

namespace Vantrel {

AppConfig* AppConfig::Instance() {
    return _instance().Get(Engine::Runtime::Require().Assets(), "AppConfig");
}

Engine::AssetSlot<AppConfig>& AppConfig::_instance() {
    // The slot stays usable even from static destructors at exit.
    static auto* slot = new Engine::AssetSlot<AppConfig>();  // never destroyed
    return *slot;
}

}  // namespace Vantrel
