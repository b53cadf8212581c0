/*
 * Keeps a process-wide map from class name to factory, guarded by one mutex, so that a consent
 * module can be made from a name known only at run time. Register fills the map and refuses empty
 * or repeated names; Create copies the factory out under the lock and calls it after the lock is
 * released.
 */
#include "vantrel/privacy/GDPRConsentModuleRegistry.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace Vantrel {

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find take a string_view directly, without building a std::string for each
    // lookup.
    std::map<std::string, GDPRConsentModuleRegistry::Factory, std::less<>> factories;
};

Registry& registry() {
    static auto* r = new Registry();  // never destroyed
    return *r;
}

}  // namespace

void GDPRConsentModuleRegistry::Register(std::string fullName, Factory factory) {
    if (fullName.empty())
        throw std::invalid_argument("GDPRConsentModuleRegistry.Register: empty class name");
    if (!factory) {
        throw std::invalid_argument("GDPRConsentModuleRegistry.Register: no factory for \"" +
                                    fullName + "\"");
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.factories.contains(fullName)) {
        throw std::logic_error("GDPRConsentModuleRegistry.Register: \"" + fullName +
                               "\" is already registered");
    }
    r.factories.emplace(std::move(fullName), std::move(factory));
}

bool GDPRConsentModuleRegistry::IsRegistered(std::string_view fullName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.factories.find(fullName) != r.factories.end();
}

std::unique_ptr<GDPRConsentModule> GDPRConsentModuleRegistry::Create(std::string_view fullName) {
    Factory factory;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(fullName);
        if (it == r.factories.end())
            return nullptr;
        // std::mutex is not recursive, so calling the factory through the iterator with the lock
        // held would break a constructor that calls Register.
        factory = it->second;
    }
    return factory();  // outside the lock: a constructor may register other classes
}

}  // namespace Vantrel
