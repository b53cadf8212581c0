#pragma once
/// @class Vantrel::Engine::Java::JavaValue
/// JavaValue: what a JavaProxy answers to Java. The bridge converts it to the Java method's
/// return type (boxing primitives; an int widens to long, float or double as in Java); an
/// empty value is the return type's default (null, 0, false).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "vantrel/engine/java/JavaObject.h"

namespace Vantrel::Engine::Java {

class JavaValue {
public:
    /// The value kinds an answer can hold (monostate: empty).
    using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                                 std::string, JavaObject>;

    JavaValue() = default;
    /// Java null.
    JavaValue(std::nullptr_t) {}  // NOLINT
    /// A boolean.
    JavaValue(bool value) : value(value) {}  // NOLINT
    /// Any signed integer: int32_t up to 32 bits, int64_t beyond.
    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, wchar_t>) JavaValue(T v)  // NOLINT
        : value(sizeof(T) <= 4 ? Variant(static_cast<std::int32_t>(v))
                               : Variant(static_cast<std::int64_t>(v))) {}
    /// A float.
    JavaValue(float value) : value(value) {}  // NOLINT
    /// A double.
    JavaValue(double value) : value(value) {}  // NOLINT
    /// A String.
    JavaValue(std::string value) : value(std::move(value)) {}  // NOLINT
    /// A String (null reads as empty text).
    JavaValue(const char* value) : value(std::string(value ? value : "")) {}  // NOLINT
    /// An object (a null handle answers null).
    JavaValue(JavaObject value) : value(std::move(value)) {}  // NOLINT

    /// Whether the value is empty (the return type's default).
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
    /// The value.
    const Variant& Value() const { return value; }

private:
    Variant value;
};

}  // namespace Vantrel::Engine::Java
