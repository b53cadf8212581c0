#pragma once
/// @class Vantrel::Engine::Java::JavaArguments
/// JavaArguments: the arguments of a Java call into a JavaProxy, as Java passed them (primitives
/// boxed). Get<T> unboxes: bool from java.lang.Boolean, int32_t from Integer, int64_t from Long,
/// float, double, std::string from String (null reads as empty text), JavaObject as it is. A
/// wrong index or type is a clear error, never a guess.

#include <cstddef>
#include <string>
#include <vector>

#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel::Engine::Java {

class JavaArguments {
public:
    /// The arguments Java passed to `method`.
    JavaArguments(std::string method, std::vector<JavaObject> values);

    /// How many arguments there are.
    std::size_t Size() const { return values.size(); }
    /// Throws std::out_of_range naming the method and the index.
    const JavaObject& At(std::size_t index) const;

    /// Throws std::out_of_range for a wrong index and std::invalid_argument when the argument
    /// is not of the asked type.
    template <class T>
    T Get(std::size_t index) const;

private:
    std::string method;
    std::vector<JavaObject> values;
};

/// @cond
template <class T>
T JavaArguments::Get(std::size_t) const {
    static_assert(sizeof(T) == 0,
                  "JavaArguments::Get supports bool, int32_t, int64_t, float, double, "
                  "std::string and JavaObject");
}

template <>
bool JavaArguments::Get<bool>(std::size_t index) const;
template <>
std::int32_t JavaArguments::Get<std::int32_t>(std::size_t index) const;
template <>
std::int64_t JavaArguments::Get<std::int64_t>(std::size_t index) const;
template <>
float JavaArguments::Get<float>(std::size_t index) const;
template <>
double JavaArguments::Get<double>(std::size_t index) const;
template <>
std::string JavaArguments::Get<std::string>(std::size_t index) const;
template <>
JavaObject JavaArguments::Get<JavaObject>(std::size_t index) const;
/// @endcond

}  // namespace Vantrel::Engine::Java
