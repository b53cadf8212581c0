#include "vantrel/stages/PlayerPrefsSerializer.h"

#include "vantrel/engine/Runtime.h"
#include "vantrel/engine/storage/SettingsStore.h"

namespace Vantrel {

void PlayerPrefsSerializer::Save() {
    std::lock_guard lock(LockObject());
    // Cleared before the flush, not after: a SetData from another thread that lands while
    // the store commits must still be flushed by the next Save.
    if (!_hasChange().exchange(false))
        return;
    try {
        store().Save();
    } catch (...) {
        _hasChange().store(true);
        throw;
    }
}

std::atomic<bool>& PlayerPrefsSerializer::_hasChange() {
    static auto* flag = new std::atomic<bool>(false);  // never destroyed
    return *flag;
}

std::mutex& PlayerPrefsSerializer::LockObject() {
    static auto* lock = new std::mutex();  // never destroyed
    return *lock;
}

Engine::SettingsStore& PlayerPrefsSerializer::store() {
    return Engine::Runtime::Require().Store();
}

}  // namespace Vantrel
