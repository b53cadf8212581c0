/*
 * Builds parameters so that the variant's index matches the ValueType number, and turns them into
 * readable text. Type() is a plain cast of that index, so the in_place_index numbers, the enum and
 * ValueHolder must change together.
 */
#include "vantrel/analytics/AnalyticsParameter.h"

#include <fmt/format.h>

#include <utility>

namespace Vantrel {

// Stops the build when a kind is added, as a reminder to extend the enum and ToString.
static_assert(std::variant_size_v<AnalyticsParameter::ValueHolder> == 4);

AnalyticsParameter::AnalyticsParameter(std::string name, std::int32_t value)
    : name(std::move(name)), value(std::in_place_index<0>, value) {}
AnalyticsParameter::AnalyticsParameter(std::string name, std::int64_t value)
    : name(std::move(name)), value(std::in_place_index<1>, value) {}
AnalyticsParameter::AnalyticsParameter(std::string name, double value)
    : name(std::move(name)), value(std::in_place_index<2>, value) {}
AnalyticsParameter::AnalyticsParameter(std::string name, std::string value)
    : name(std::move(name)), value(std::in_place_index<3>, std::move(value)) {}
// A null pointer becomes empty text, because constructing a std::string from null is undefined.
AnalyticsParameter::AnalyticsParameter(std::string name, const char* value)
    : AnalyticsParameter(std::move(name), std::string(value ? value : "")) {}

std::string AnalyticsParameter::ToString() const {
    switch (Type()) {
        case ValueType::Int:
            return fmt::format("{}={}", name, IntValue());
        case ValueType::Long:
            return fmt::format("{}={}L", name, LongValue());
        case ValueType::Double:
            return fmt::format("{}={}", name, DoubleValue());
        case ValueType::String:
            return fmt::format("{}=\"{}\"", name, StringValue());
    }
    return name;
}

}  // namespace Vantrel
