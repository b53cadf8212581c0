#pragma once
/// @file
/// TextForm(value): the text a value shows in logs and joined lists: strings as they are,
/// numbers in their shortest exact form, bools as "True"/"False", objects through their
/// ToString() or operator<<, a null pointer as empty text.

#include <concepts>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace Vantrel {

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept Streamable = requires(std::ostream& out, const T& v) {
    out << v;
};

/// The text a value shows in log messages and records: True/False for bool, the text for
/// strings, the number for numbers and enumerations, the pointee for (smart) pointers (empty
/// for null), else ToString() or operator<<.
template <class T>
std::string TextForm(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> ||
                         std::is_same_v<std::decay_t<T>, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return fmt::format("{}", value);
    } else if constexpr (std::is_enum_v<T>) {
        return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? TextForm(*value) : std::string();
    } else if constexpr (requires {
                             value.get();
                             typename T::element_type;
                         }) {
        return value ? TextForm(*value) : std::string();  // smart pointers
    } else if constexpr (HasToString<T>) {
        return value.ToString();
    } else if constexpr (Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        static_assert(sizeof(T) == 0,
                      "TextForm: the type has no text form (add ToString or operator<<)");
    }
}

}  // namespace Vantrel
