#pragma once
/// @class Vantrel::Decimal
/// Decimal: an exact decimal number, Units() × 10^-Scale() ("1.99" is 199 with scale 2), for
/// prices as the store states them. Equality compares values (1.5 equals 1.50).

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace Vantrel {

class Decimal {
public:
    /// The most decimals a value may have.
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    /// Throws std::invalid_argument unless 0 <= scale <= MaxScale.
    Decimal(std::int64_t units, int scale);

    /// "-12.345", "0.99", "3": an optional sign, digits, and an optional '.' with digits
    /// after it. Throws std::invalid_argument for any other text, std::out_of_range for a
    /// value beyond 64-bit units or more than MaxScale decimals.
    static Decimal Parse(std::string_view text);

    /// The unscaled digits (199 for 1.99).
    std::int64_t Units() const { return units; }
    /// The number of decimals (2 for 1.99).
    int Scale() const { return scale; }

    /// The nearest double (exact for the prices a store has).
    double ToDouble() const;
    /// With exactly Scale() decimals: Decimal(150, 2) is "1.50".
    std::string ToString() const;

    friend bool operator==(const Decimal& a, const Decimal& b);

private:
    std::int64_t units = 0;
    int scale = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Decimal& d) {
    return out << d.ToString();
}

}  // namespace Vantrel
