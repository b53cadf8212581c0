/*
 * Looks up the audio asset by name through a slot that all calls share.
 */
#include "vantrel/core/AudioConfig.h"

#include "vantrel/engine/Runtime.h"

namespace Vantrel {

AudioConfig* AudioConfig::Instance() {
    return _instance().Get(Engine::Runtime::Require().Assets(), "AudioConfig");
}

Engine::AssetSlot<AudioConfig>& AudioConfig::_instance() {
    // Concurrent first calls still create one slot, as a local static is initialised once.
    static auto* slot = new Engine::AssetSlot<AudioConfig>();  // never destroyed
    return *slot;
}

}  // namespace Vantrel
