#pragma once
/// @file
/// NumberText: numbers as the remote variables carry them, in the text of a locale. Defaults
/// are written in the general form (no group separators; the shortest text that reads back
/// as the same value), and remote values are read with the locale's separators: integers
/// take surrounding white space and a leading sign; floating-point numbers also a decimal
/// separator, an exponent and group separators between whole groups of three digits in the
/// integral part. A text in the plain invariant form (a sign, digits, a "." fraction, an
/// exponent, no group separators) has its invariant value under every locale: "1.5" is one
/// and a half on a German device too, where "1,5" reads the same. Nothing here depends on
/// the C++ library's floating-point from_chars or on the process's C locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel {

/// The separators of one locale, as UTF-8 text.
struct NumberFormat {
    std::string decimalSeparator = ".";  ///< between the integral and the fractional part
    /// Empty: the locale groups no digits, and a separator in the text makes it no number.
    std::string groupSeparator = ",";
    /// Accepted besides "-" (some locales write U+2212).
    std::string negativeSign = "-";

    /// The invariant form: "." and "," with "-".
    static NumberFormat Invariant() { return {}; }
};

/// The value in the general form, with the format's negative sign.
std::string FormatGeneral(std::int32_t value, const NumberFormat& format);
/// The value in the general form, with the format's negative sign.
std::string FormatGeneral(std::int64_t value, const NumberFormat& format);
/// The shortest text that reads back as the same float, with the format's separators.
std::string FormatGeneral(float value, const NumberFormat& format);
/// The shortest text that reads back as the same double, with the format's separators.
std::string FormatGeneral(double value, const NumberFormat& format);

/// The value the text names, or nothing when it is not a number of that form or lies outside
/// the type's range.
[[nodiscard]] std::optional<std::int32_t> ParseInt32(std::string_view text,
                                                     const NumberFormat& format);
/// As ParseInt32, for 64 bits.
[[nodiscard]] std::optional<std::int64_t> ParseInt64(std::string_view text,
                                                     const NumberFormat& format);
/// As ParseInt32, for a float (decimal separator, exponent, group separators allowed).
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text, const NumberFormat& format);
/// As ParseFloat, for a double.
[[nodiscard]] std::optional<double> ParseDouble(std::string_view text, const NumberFormat& format);

}  // namespace Vantrel
