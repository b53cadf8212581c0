/*
 * Reads, prints and compares decimal numbers held as a 64-bit integer of units plus a count of
 * decimals. Parse turns text into that pair and hands it to the constructor, which checks the
 * scale. The conversions and the comparison then use the scale, unchecked, as an index into one
 * table of powers of ten.
 */
#include "vantrel/device/Decimal.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Vantrel {

namespace {

// Entry i is 10^i. The last, 10^18, still fits a signed 64-bit integer; 10^19 would not, so
// MaxScale cannot grow without a wider type.
constexpr std::array<std::int64_t, Decimal::MaxScale + 1> kPowersOfTen = [] {
    std::array<std::int64_t, Decimal::MaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

}  // namespace

Decimal::Decimal(std::int64_t units, int scale) : units(units), scale(scale) {
    if (scale < 0 || scale > MaxScale) {
        throw std::invalid_argument("Decimal: scale must be 0 to " + std::to_string(MaxScale) +
                                    ", got " + std::to_string(scale));
    }
}

Decimal Decimal::Parse(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Accumulated as a negative number, so that the most negative 64-bit value fits.
    std::int64_t value = 0;
    // Trailing zeros count as decimals, so "1.50" becomes 150 with scale 2 and prints as "1.50"
    // again.
    int decimals = 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            throw std::invalid_argument("Decimal.Parse: not a decimal number: " + quoted);
        if (point && ++decimals > MaxScale) {
            throw std::out_of_range("Decimal.Parse: more than " + std::to_string(MaxScale) +
                                    " decimals: " + quoted);
        }
        const int digit = c - '0';
        // Tested before the multiplication, since signed overflow is undefined. With value
        // -922337203685477580 a next digit 8 just reaches the minimum, while 9 moves the bound to
        // -922337203685477579 and throws.
        if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10)
            throw std::out_of_range("Decimal.Parse: too many digits: " + quoted);
        value = value * 10 - digit;
        ++digits;
    }
    // Rejects an empty text, a lone sign and a point with nothing after it, such as "5.".
    if (digits == 0 || (point && decimals == 0))
        throw std::invalid_argument("Decimal.Parse: not a decimal number: " + quoted);
    if (!negative) {
        // The minimum has no positive counterpart: 9223372036854775808 is refused, yet the same
        // digits with a minus sign are accepted.
        if (value == std::numeric_limits<std::int64_t>::min())
            throw std::out_of_range("Decimal.Parse: too many digits: " + quoted);
        value = -value;
    }
    return Decimal(value, decimals);
}

double Decimal::ToDouble() const {
    // Both operands are exact for |units| below 2^53, so the quotient is the correctly
    // rounded value.
    return static_cast<double>(units) / static_cast<double>(kPowersOfTen[scale]);
}

std::string Decimal::ToString() const {
    const bool negative = units < 0;
    // The magnitude as unsigned, which also holds that of the most negative value.
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(units)
                                             : static_cast<std::uint64_t>(units);
    const char* sign = negative ? "-" : "";
    if (scale == 0)
        return fmt::format("{}{}", sign, magnitude);
    const auto divisor = static_cast<std::uint64_t>(kPowersOfTen[scale]);
    // The fraction is padded with zeros to scale digits: -5 with scale 2 gives 0 and 05, hence
    // "-0.05". The sign is written separately because a whole part of 0 cannot carry it.
    return fmt::format("{}{}.{:0{}}", sign, magnitude / divisor, magnitude % divisor, scale);
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Scale the one with fewer decimals up; dividing the other down instead never overflows.
    const Decimal& fine = a.scale >= b.scale ? a : b;
    const Decimal& coarse = a.scale >= b.scale ? b : a;
    const std::int64_t factor = kPowersOfTen[fine.scale - coarse.scale];
    // For 1.50 and 1.5 the factor is 10: 150 leaves no remainder and 150 / 10 equals 15. For 1.55
    // the remainder 5 already settles that they differ.
    return fine.units % factor == 0 && fine.units / factor == coarse.units;
}

}  // namespace Vantrel
