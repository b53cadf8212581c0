#pragma once
// InjectionContainer: the engine's dependency-injection step, and nothing more. Composition
// code binds one instance per type; InjectInto fills the members an object lists through its
// public `static constexpr auto InjectedMembers()`, a tuple of member pointers (each a
// `U* T::*`). The object never looks its dependencies up itself; bound instances must
// outlive the objects they fill.

#include <map>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/TypeName.h"

namespace Vantrel::Engine {

class InjectionContainer {
public:
    // Binds `instance` as the one T; binding T again replaces the earlier instance.
    template <class T>
    InjectionContainer& Bind(T& instance) {
        static_assert(!std::is_const_v<T>, "InjectionContainer binds modifiable instances");
        bindings[std::type_index(typeid(T))] = &instance;
        return *this;
    }

    // The bound T, or nullptr.
    template <class T>
    T* TryResolve() const {
        const auto found = bindings.find(std::type_index(typeid(T)));
        return found == bindings.end() ? nullptr : static_cast<T*>(found->second);
    }

    // The bound T; std::out_of_range naming the type when nothing is bound to it.
    template <class T>
    T& Resolve() const {
        if (T* instance = TryResolve<T>())
            return *instance;
        throw std::out_of_range("InjectionContainer: nothing is bound to " +
                                FullTypeName(typeid(T)));
    }

    // Fills every member in T::InjectedMembers(). All are resolved before any is written, so
    // a missing binding leaves the object as it was.
    template <class T>
    void InjectInto(T& object) const {
        std::apply(
            [&](auto... members) {
                const auto resolved =
                    std::make_tuple(&Resolve<MemberTarget<decltype(members)>>()...);
                std::apply([&](auto*... instances) { ((object.*members = instances), ...); },
                           resolved);
            },
            T::InjectedMembers());
    }

private:
    template <class M>
    struct MemberTargetOf;
    template <class C, class U>
    struct MemberTargetOf<U * C::*> {
        using type = U;
    };
    template <class M>
    using MemberTarget = typename MemberTargetOf<M>::type;

    std::map<std::type_index, void*> bindings;
};

}  // namespace Vantrel::Engine
