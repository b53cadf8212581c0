#pragma once
/// @class Vantrel::AnalyticsParameter
/// AnalyticsParameter: one named, typed value of an analytics event. It is made through one
/// of its four typed constructors, so its Type() always names the kind its Value() holds.

#include <concepts>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Vantrel {

class AnalyticsParameter {
public:
    /// The kind of value a parameter holds, in ValueHolder's order.
    enum class ValueType : std::int32_t { Int = 0, Long = 1, Double = 2, String = 3 };
    /// The value, one of the four kinds.
    using ValueHolder = std::variant<std::int32_t, std::int64_t, double, std::string>;

    /// An Int parameter.
    AnalyticsParameter(std::string name, std::int32_t value);
    /// A Long parameter.
    AnalyticsParameter(std::string name, std::int64_t value);
    /// A Double parameter.
    AnalyticsParameter(std::string name, double value);
    /// A String parameter.
    AnalyticsParameter(std::string name, std::string value);
    /// A text literal is a String parameter.
    AnalyticsParameter(std::string name, const char* value);
    /// Any other integer type (std::size_t, long long, unsigned, short, a 32-bit long ...):
    /// Int when every value of the type fits 32 signed bits, otherwise Long. An unsigned
    /// value beyond the 64-bit signed range throws std::out_of_range naming the parameter.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
        AnalyticsParameter(std::string parameterName, T parameterValue)
        : name(std::move(parameterName)), value(widen(name, parameterValue)) {}

    /// The parameter's name as the analytics service sees it.
    const std::string& Name() const { return name; }
    /// The value, as a variant.
    const ValueHolder& Value() const { return value; }
    /// The kind of the value.
    ValueType Type() const { return static_cast<ValueType>(value.index()); }

    /// The value as its kind; std::bad_variant_access when it is of another kind.
    std::int32_t IntValue() const { return std::get<std::int32_t>(value); }
    std::int64_t LongValue() const { return std::get<std::int64_t>(value); }  ///< a Long value
    double DoubleValue() const { return std::get<double>(value); }            ///< a Double value
    /// A String value.
    const std::string& StringValue() const { return std::get<std::string>(value); }

    /// "level=\"1-2\"", "time=12.5", "count=3", "big=3L".
    std::string ToString() const;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;

private:
    template <std::integral T>
    static auto widen(const std::string& name, T value) {
        if constexpr (std::numeric_limits<T>::max() <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(value);
        } else {
            if constexpr (std::is_unsigned_v<T>) {
                if (value > static_cast<std::make_unsigned_t<std::int64_t>>(
                                std::numeric_limits<std::int64_t>::max())) {
                    throw std::out_of_range("AnalyticsParameter \"" + name +
                                            "\": " + std::to_string(value) +
                                            " is beyond the 64-bit signed range");
                }
            }
            return static_cast<std::int64_t>(value);
        }
    }

    std::string name;
    ValueHolder value;
};

inline std::ostream& operator<<(std::ostream& out, const AnalyticsParameter& p) {
    return out << p.ToString();
}

}  // namespace Vantrel
