/*
 * Checks a decimal number held as a 64-bit count of units and a scale, the number of digits after
 * the point. Parsing, printing, comparison and conversion to double are all tested against exact
 * values, including the limits of both parts.
 */
#include "vantrel/device/Decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace Vantrel {
namespace {

TEST(DecimalTest, ParsesPricesExactly) {
    struct Case {
        const char* text;
        std::int64_t units;
        int scale;
        const char* shown;
    };
    // "-12.345" becomes -12345 units at scale 3. Trailing zeros count, so "1.50" keeps scale 2 and
    // prints unchanged, while ".5" gains a leading zero.
    for (const Case& c : {Case{"0.99", 99, 2, "0.99"}, Case{"1.50", 150, 2, "1.50"},
                          Case{"-12.345", -12345, 3, "-12.345"}, Case{"+3", 3, 0, "3"},
                          Case{".5", 5, 1, "0.5"}, Case{"0.000001", 1, 6, "0.000001"},
                          Case{"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 0,
                               "-9223372036854775808"}}) {
        const Decimal d = Decimal::Parse(c.text);
        EXPECT_EQ(d.Units(), c.units) << c.text;
        EXPECT_EQ(d.Scale(), c.scale) << c.text;
        EXPECT_EQ(d.ToString(), c.shown) << c.text;
    }
    for (const char* bad : {"", "-", ".", "1.", "1.2.3", "1,99", " 1", "1e3", "abc"})
        EXPECT_THROW(Decimal::Parse(bad), std::invalid_argument) << bad;
    EXPECT_THROW(Decimal::Parse("9223372036854775808"), std::out_of_range);
    // The 19 digits would fit the units, but the scale may be 18 at most.
    EXPECT_THROW(Decimal::Parse("0.1234567890123456789"), std::out_of_range);
    EXPECT_THROW(Decimal(1, -1), std::invalid_argument);
    EXPECT_THROW(Decimal(1, 19), std::invalid_argument);
}

TEST(DecimalTest, ComparesValuesAndConvertsToTheNearestDouble) {
    EXPECT_EQ(Decimal(15, 1), Decimal(150, 2));
    EXPECT_NE(Decimal(15, 1), Decimal(151, 2));
    EXPECT_EQ(Decimal(), Decimal(0, 5));
    // Bringing the first value to scale 18 would overflow 64 bits, so the comparison must cope
    // without wrapping.
    EXPECT_NE(Decimal(std::numeric_limits<std::int64_t>::max(), 0), Decimal(1, 18));
    EXPECT_EQ(Decimal::Parse("0.99").ToDouble(), 0.99);
    EXPECT_EQ(Decimal::Parse("19.99").ToDouble(), 19.99);
    EXPECT_EQ(Decimal::Parse("-0.1").ToDouble(), -0.1);
    EXPECT_EQ(Decimal().ToDouble(), 0.0);
}

}  // namespace
}  // namespace Vantrel
