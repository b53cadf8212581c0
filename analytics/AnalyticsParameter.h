#pragma once
// AnalyticsParameter: one named, typed value of an analytics event. It is made through one
// of its four typed constructors, so its Type() always names the kind its Value() holds.

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>

namespace Vantrel {

class AnalyticsParameter {
public:
    enum class ValueType : std::int32_t { Int = 0, Long = 1, Double = 2, String = 3 };
    using ValueHolder = std::variant<std::int32_t, std::int64_t, double, std::string>;

    AnalyticsParameter(std::string name, std::int32_t value);
    AnalyticsParameter(std::string name, std::int64_t value);
    AnalyticsParameter(std::string name, double value);
    AnalyticsParameter(std::string name, std::string value);
    // A text literal is a String parameter.
    AnalyticsParameter(std::string name, const char* value);

    const std::string& Name() const { return name; }
    const ValueHolder& Value() const { return value; }
    ValueType Type() const { return static_cast<ValueType>(value.index()); }

    // The value as its kind; std::bad_variant_access when it is of another kind.
    std::int32_t IntValue() const { return std::get<std::int32_t>(value); }
    std::int64_t LongValue() const { return std::get<std::int64_t>(value); }
    double DoubleValue() const { return std::get<double>(value); }
    const std::string& StringValue() const { return std::get<std::string>(value); }

    // "level=\"1-2\"", "time=12.5", "count=3", "big=3L".
    std::string ToString() const;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;

private:
    std::string name;
    ValueHolder value;
};

inline std::ostream& operator<<(std::ostream& out, const AnalyticsParameter& p) {
    return out << p.ToString();
}

}  // namespace Vantrel
