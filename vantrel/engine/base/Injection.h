#pragma once
/// @class Vantrel::Engine::InjectionContainer
/// InjectionContainer: the engine's dependency-injection step, and nothing more. Composition
/// code binds one instance per type; InjectInto fills the members an object lists through its
/// public `static constexpr auto InjectedMembers()`, a tuple of member pointers to
/// `std::shared_ptr<U>` members. The object never looks its dependencies up itself.

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "vantrel/engine/base/TypeName.h"

namespace Vantrel::Engine {

class InjectionContainer {
public:
    /// Binds `instance` as the one T and shares its ownership with every object filled from
    /// it. Binding T again replaces the earlier instance.
    template <class T>
    InjectionContainer& Bind(std::shared_ptr<T> instance) {
        static_assert(!std::is_const_v<T>, "InjectionContainer binds modifiable instances");
        if (!instance)
            throw std::invalid_argument("InjectionContainer: the instance bound to " +
                                        FullTypeName(typeid(T)) + " is null");
        bindings[std::type_index(typeid(T))] = std::move(instance);
        return *this;
    }

    /// Binds an instance the caller owns: it must outlive every object filled from it.
    template <class T>
    requires(!std::is_const_v<T>) InjectionContainer& Bind(T& instance) {
        return Bind(std::shared_ptr<T>(std::shared_ptr<T>(), &instance));
    }

    /// The bound T, or nullptr.
    template <class T>
    std::shared_ptr<T> TryResolve() const {
        const auto found = bindings.find(std::type_index(typeid(T)));
        if (found == bindings.end())
            return nullptr;
        return std::static_pointer_cast<T>(found->second);
    }

    /// The bound T; std::out_of_range naming the type when nothing is bound to it.
    template <class T>
    std::shared_ptr<T> Resolve() const {
        if (std::shared_ptr<T> instance = TryResolve<T>())
            return instance;
        throw std::out_of_range("InjectionContainer: nothing is bound to " +
                                FullTypeName(typeid(T)));
    }

    /// Fills every member in T::InjectedMembers(). All are resolved before any is written, so
    /// a missing binding leaves the object as it was.
    template <class T>
    void InjectInto(T& object) const {
        std::apply(
            [&](auto... members) {
                auto resolved = std::make_tuple(Resolve<MemberTarget<decltype(members)>>()...);
                std::apply(
                    [&](auto&... instances) { ((object.*members = std::move(instances)), ...); },
                    resolved);
            },
            T::InjectedMembers());
    }

private:
    template <class M>
    struct MemberTargetOf;
    template <class C, class U>
    struct MemberTargetOf<std::shared_ptr<U> C::*> {
        using type = U;
    };
    template <class M>
    using MemberTarget = typename MemberTargetOf<M>::type;

    std::map<std::type_index, std::shared_ptr<void>> bindings;
};

}  // namespace Vantrel::Engine
