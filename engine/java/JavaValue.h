#pragma once
// JavaValue: what a JavaProxy answers to Java. The bridge converts it to the Java method's
// return type (boxing primitives; an int widens to long, float or double as in Java); an
// empty value is the return type's default (null, 0, false).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/java/JavaObject.h"

namespace Vantrel::Engine::Java {

class JavaValue {
public:
    using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                                 std::string, JavaObject>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}                                              // NOLINT
    JavaValue(bool value) : value(value) {}                                   // NOLINT
    JavaValue(std::int32_t value) : value(value) {}                           // NOLINT
    JavaValue(std::int64_t value) : value(value) {}                           // NOLINT
    JavaValue(float value) : value(value) {}                                  // NOLINT
    JavaValue(double value) : value(value) {}                                 // NOLINT
    JavaValue(std::string value) : value(std::move(value)) {}                 // NOLINT
    JavaValue(const char* value) : value(std::string(value ? value : "")) {}  // NOLINT
    JavaValue(JavaObject value) : value(std::move(value)) {}                  // NOLINT

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
    const Variant& Value() const { return value; }

private:
    Variant value;
};

}  // namespace Vantrel::Engine::Java
