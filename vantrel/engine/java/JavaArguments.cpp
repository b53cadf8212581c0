/*
 * Checks and unboxes the arguments that Java passed to a proxied call. At is the one bounds check,
 * and each Get specialization goes through it before it reads the value. The primitive
 * specializations share unbox, which tests the box class and then calls its accessor, while String
 * and JavaObject treat null in their own way. Error messages count arguments from zero, as the
 * index does.
 */
#include "vantrel/engine/java/JavaArguments.h"

#include <stdexcept>

#include "vantrel/engine/java/JavaException.h"

namespace Vantrel::Engine::Java {
namespace {

// The argument unboxed through its box class's accessor, after checking its class.
template <class T>
T unbox(const JavaObject& value, const std::string& method, std::size_t index,
        std::string_view boxClass, std::string_view accessor) {
    // The box class has to match exactly, with no widening: a java.lang.Integer holding 5 that is
    // read as int64_t throws, because it is not a java.lang.Long. Null is tested first, so the
    // message does not ask a null value for its class name.
    if (value.IsNull() || !value.IsInstanceOf(boxClass)) {
        throw std::invalid_argument("argument " + std::to_string(index) + " of " + method + " is " +
                                    (value.IsNull() ? "null" : value.ClassName()) + ", not a " +
                                    std::string(boxClass));
    }
    return value.Call<T>(accessor);
}

}  // namespace

JavaArguments::JavaArguments(std::string method, std::vector<JavaObject> values)
    : method(std::move(method)), values(std::move(values)) {}

const JavaObject& JavaArguments::At(std::size_t index) const {
    if (index >= values.size()) {
        throw std::out_of_range("argument index " + std::to_string(index) +
                                " is out of range for " + method + ", which has " +
                                std::to_string(values.size()) + " arguments");
    }
    return values[index];
}

template <>
bool JavaArguments::Get<bool>(std::size_t index) const {
    return unbox<bool>(At(index), method, index, "java.lang.Boolean", "booleanValue");
}

template <>
std::int32_t JavaArguments::Get<std::int32_t>(std::size_t index) const {
    return unbox<std::int32_t>(At(index), method, index, "java.lang.Integer", "intValue");
}

template <>
std::int64_t JavaArguments::Get<std::int64_t>(std::size_t index) const {
    return unbox<std::int64_t>(At(index), method, index, "java.lang.Long", "longValue");
}

template <>
float JavaArguments::Get<float>(std::size_t index) const {
    return unbox<float>(At(index), method, index, "java.lang.Float", "floatValue");
}

template <>
double JavaArguments::Get<double>(std::size_t index) const {
    return unbox<double>(At(index), method, index, "java.lang.Double", "doubleValue");
}

template <>
std::string JavaArguments::Get<std::string>(std::size_t index) const {
    const JavaObject& value = At(index);
    // Null is a legal String argument and reads as empty text, so a caller that must tell the two
    // apart has to look at At(index).IsNull().
    if (value.IsNull())
        return {};
    if (!value.IsInstanceOf("java.lang.String")) {
        throw std::invalid_argument("argument " + std::to_string(index) + " of " + method + " is " +
                                    value.ClassName() + ", not a java.lang.String");
    }
    return value.Call<std::string>("toString");
}

template <>
JavaObject JavaArguments::Get<JavaObject>(std::size_t index) const {
    return At(index);
}

}  // namespace Vantrel::Engine::Java
