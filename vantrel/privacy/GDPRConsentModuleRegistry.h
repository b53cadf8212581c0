#pragma once
/// @class Vantrel::GDPRConsentModuleRegistry
/// GDPRConsentModuleRegistry: the consent-module classes the consent manager can make from
/// the configuration's class name ("Vantrel.GDPRConsentMAXAdsModule"). A module class
/// registers itself here before the consent manager starts. Safe from any thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "vantrel/engine/base/TypeName.h"
#include "vantrel/privacy/GDPRConsentModule.h"

namespace Vantrel {

class GDPRConsentModuleRegistry {
public:
    /// Makes a new module of the registered class.
    using Factory = std::function<std::unique_ptr<GDPRConsentModule>()>;

    /// Registers `factory` under the full class name. Throws std::invalid_argument for an
    /// empty name or factory, std::logic_error for a name that is already registered.
    static void Register(std::string fullName, Factory factory);

    /// Registers T, made with its constructor without arguments, under its full C++ name
    /// with dots ("Vantrel.GDPRConsentMAXAdsModule") or under `fullName` when one is given.
    template <class T>
    static void Register(std::string fullName = {}) {
        static_assert(std::is_base_of_v<GDPRConsentModule, T>,
                      "a consent-module class must implement GDPRConsentModule");
        if (fullName.empty())
            fullName = Engine::FullTypeName(typeid(T));
        Register(std::move(fullName), [] { return std::make_unique<T>(); });
    }

    /// Whether a class is registered under exactly that name.
    static bool IsRegistered(std::string_view fullName);

    /// A new instance of the class registered under the exact name, or nullptr when there is
    /// none (or its factory made none).
    static std::unique_ptr<GDPRConsentModule> Create(std::string_view fullName);
};

}  // namespace Vantrel
