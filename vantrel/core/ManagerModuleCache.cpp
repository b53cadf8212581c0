/*
 * Keeps two process-wide maps keyed by run-time class: one holds the module made for the class,
 * the other whether its OnInitialize has finished. GetModule looks a class up through find and
 * records a new one through store; InitializeModule then accepts only classes recorded that way.
 */
#include "vantrel/core/ManagerModuleCache.h"

#include <stdexcept>
#include <unordered_map>

#include "vantrel/engine/base/TypeName.h"

namespace Vantrel {
namespace {

struct CacheState {
    std::unordered_map<std::type_index, ManagerModule*> moduleCache;
    std::unordered_map<std::type_index, bool> isInitializedModule;
};

CacheState& state() {
    static auto* s = new CacheState();  // process-wide, never destroyed
    return *s;
}

}  // namespace

ManagerModule* ManagerModuleCache::find(std::type_index key) {
    auto it = state().moduleCache.find(key);
    return it == state().moduleCache.end() ? nullptr : it->second;
}

void ManagerModuleCache::store(std::type_index key, ManagerModule* module) {
    state().moduleCache[key] = module;
    state().isInitializedModule[key] = false;
}

void ManagerModuleCache::InitializeModule(ManagerModule* module) {
    if (!module)
        throw std::invalid_argument("InitializeModule: the module is null");
    // Dereferencing gives the object's most derived class, which matches the typeid(T) key
    // GetModule stored, even when the pointer came through a base.
    const std::type_index key(typeid(*module));
    auto it = state().isInitializedModule.find(key);
    if (it == state().isInitializedModule.end()) {
        throw std::invalid_argument("InitializeModule: " + Engine::FullTypeName(typeid(*module)) +
                                    " was not made by ManagerModuleCache::GetModule");
    }
    if (it->second)
        return;
    module->OnInitialize();
    // Looked up again instead of written through `it`: OnInitialize may itself add modules, and a
    // rehash would invalidate the iterator.
    state().isInitializedModule[key] = true;
}

bool ManagerModuleCache::IsInitialized(std::type_index moduleClass) {
    auto it = state().isInitializedModule.find(moduleClass);
    return it != state().isInitializedModule.end() && it->second;
}

}  // namespace Vantrel
