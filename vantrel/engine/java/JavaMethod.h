#pragma once
/// @file
/// Call-site handles: a method resolved once, when the handle is made, and called from then on
/// without any look-up, the way careful JNI code keeps its jmethodID. Worth it in a loop that
/// calls the same method many times; elsewhere JavaObject::Call is simpler.
///
///   const StaticMethod<std::int32_t(std::int32_t)> abs("java.lang.Math", "abs");
///   const std::int32_t one = abs(-1);
///   const Method<std::int32_t(std::string)> indexOf("java.lang.String", "indexOf");
///   indexOf(text, "b");
///
/// The parameter types of the C++ signature decide the overload, as they do for
/// JavaObject::Call (the exact signature first, then the most specific public member), so they
/// must be types whose Java type is fixed: primitives, text and arrays of them. A handle
/// resolves the same member as JavaObject::Call with those argument types and, like it, throws
/// JavaException when there is none or its result cannot be read as R. Handles are immutable
/// and may be shared between threads.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel::Engine::Java {

namespace detail {

/// The Java type a C++ parameter type always stands for, whatever its value.
template <class T>
constexpr TypeToken FixedToken() {
    if constexpr (BridgePrimitive<T>) {
        return PrimitiveToken(PrimitiveKindOf<T>());
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return kStringToken;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return kStringArrayToken;
    } else {
        static_assert(
            requires { typename T::value_type; } && BridgePrimitive<typename T::value_type> &&
                std::is_same_v<T, std::vector<typename T::value_type>>,
            "a call-site handle takes primitives, std::string, std::string_view and vectors of "
            "them as parameters; call an object-taking method through JavaObject::Call");
        return ArrayToken(PrimitiveKindOf<typename T::value_type>());
    }
}

/// Resolves a call site's member (as FindMember does) and checks that R can read its result.
MemberHandle ResolveCallSite(JNIEnv* env, bool isStatic, std::string_view className,
                             std::string_view method, const TypeToken* tokens,
                             std::size_t tokenCount, std::string_view resultDescriptor,
                             bool (*accepts)(const MemberHandle&), std::string_view resultName);
/// Throws JavaException unless `receiver` is a non-null instance of `owner`.
void CheckReceiver(JNIEnv* env, jobject receiver, jclass owner, std::string_view className,
                   std::string_view method);

}  // namespace detail

template <class Signature>
class StaticMethod;
template <class Signature>
class Method;

/// A static method of a class, resolved once when the handle is made; call it like a function.
template <class R, class... Params>
class StaticMethod<R(Params...)> {
public:
    /// Resolves `method` of `className` for the parameter types Params and result R; throws
    /// JavaException when there is no such public member.
    StaticMethod(std::string_view className, std::string_view method)
        : name(method), handle(resolve(className, method)) {}

    /// Calls the method; a Java exception is rethrown as JavaException. Any thread.
    R operator()(const std::type_identity_t<Params>&... args) const {
        return detail::Invoke<R>(detail::Env(), true, nullptr, handle, name, args...);
    }

private:
    static detail::MemberHandle resolve(std::string_view className, std::string_view method) {
        static constexpr std::array<detail::TypeToken, sizeof...(Params)> tokens{
            detail::FixedToken<Params>()...};
        return detail::ResolveCallSite(detail::Env(), true, className, method, tokens.data(),
                                       tokens.size(), detail::ReturnTraits<R>::kDescriptor,
                                       &detail::ReturnTraits<R>::Accepts,
                                       detail::ReturnTraits<R>::kName);
    }

    std::string name;
    detail::MemberHandle handle;
};

/// An instance method of a class, called on any object of that class (or a subclass); an
/// object of another class, or none, throws JavaException.
template <class R, class... Params>
class Method<R(Params...)> {
public:
    /// Resolves `method` of `className` for the parameter types Params and result R; throws
    /// JavaException when there is no such public member.
    Method(std::string_view className, std::string_view method)
        : className(className), name(method), handle(resolve(className, method)) {}

    /// Calls the method on `receiver`; a Java exception is rethrown as JavaException. Any thread.
    R operator()(const JavaObject& receiver, const std::type_identity_t<Params>&... args) const {
        JNIEnv* env = detail::Env();
        detail::CheckReceiver(env, receiver.Handle(), handle.owner, className, name);
        return detail::Invoke<R>(env, false, receiver.Handle(), handle, name, args...);
    }

private:
    static detail::MemberHandle resolve(std::string_view className, std::string_view method) {
        static constexpr std::array<detail::TypeToken, sizeof...(Params)> tokens{
            detail::FixedToken<Params>()...};
        return detail::ResolveCallSite(detail::Env(), false, className, method, tokens.data(),
                                       tokens.size(), detail::ReturnTraits<R>::kDescriptor,
                                       &detail::ReturnTraits<R>::Accepts,
                                       detail::ReturnTraits<R>::kName);
    }

    std::string className;
    std::string name;
    detail::MemberHandle handle;
};

}  // namespace Vantrel::Engine::Java
