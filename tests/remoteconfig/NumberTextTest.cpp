/*
 * Checks the conversion between text and numbers in both directions under different locale
 * formats. A table runs each text through the int, long, float and double parsers; a second test
 * sets the plain invariant form against the device's own forms; the last writes values with
 * FormatGeneral and parses them back with the same format. A parser answers with an empty optional
 * when the text is no number of its type, so refusal is checked as strictly as the values are.
 */
#include "vantrel/remoteconfig/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Vantrel {
namespace {

// The fields are the decimal separator, the group separator and the minus sign, in that order.
NumberFormat german() {
    return {",", ".", "-"};
}

NumberFormat swedish() {
    // Java's symbols for "sv": a decimal comma, U+00A0 between groups, U+2212 as minus.
    return {",", "\u00a0", "\u2212"};
}

using Expected = std::variant<std::nullopt_t, std::int32_t, std::int64_t, float, double>;

// A text, the format to read it with, and the result expected from each of the four parsers. Empty
// braces for the format leave it at its defaults, which read a point as the decimal separator and
// a comma as the group separator.
struct ParseCase {
    const char* text;
    NumberFormat format;
    Expected asInt;
    Expected asLong;
    Expected asFloat;
    Expected asDouble;
};

constexpr auto none = std::nullopt;

// The type of each expected value matters, because it selects the variant's alternative: a bare 42
// is an int, so the long column needs std::int64_t{42}, and the float column needs the f suffix.
// Integer parsers refuse a fraction or an exponent even where the value is whole, as in "5.". At
// the limits, 2147483647 is still an int, while 9223372036854775808 is one above the long maximum
// and is left to float and double.
const std::vector<ParseCase> kCases = {
    {"42", {}, 42, std::int64_t{42}, 42.0f, 42.0},
    {"  -17\t\n", {}, -17, std::int64_t{-17}, -17.0f, -17.0},
    {"+5", {}, 5, std::int64_t{5}, 5.0f, 5.0},
    {"abc", {}, none, none, none, none},
    {"", {}, none, none, none, none},
    {"- 5", {}, none, none, none, none},
    {"4 2", {}, none, none, none, none},
    {"3000000000", {}, none, std::int64_t{3000000000}, 3e9f, 3e9},
    {"2147483647", {}, 2147483647, std::int64_t{2147483647}, 2147483647.0f, 2147483647.0},
    {"-2147483648",
     {},
     std::numeric_limits<std::int32_t>::min(),
     std::int64_t{-2147483648LL},
     -2147483648.0f,
     -2147483648.0},
    {"9223372036854775808", {}, none, none, 9223372036854775808.0f, 9223372036854775808.0},
    {"-9223372036854775808",
     {},
     none,
     std::numeric_limits<std::int64_t>::min(),
     -9223372036854775808.0f,
     -9223372036854775808.0},
    {"2.5", {}, none, none, 2.5f, 2.5},
    {" -2.5e3 ", {}, none, none, -2500.0f, -2500.0},
    {"1E-2", {}, none, none, 0.01f, 0.01},
    {".5", {}, none, none, 0.5f, 0.5},
    {"5.", {}, none, none, 5.0f, 5.0},
    {"1,000.25", {}, none, none, 1000.25f, 1000.25},
    {",5", {}, none, none, none, none},
    {"1e", {}, none, none, none, none},
    {"e5", {}, none, none, none, none},
    {"1e39", {}, none, none, none, 1e39},
    {"1e400", {}, none, none, none, none},
    {"inf", {}, none, none, none, none},
    {"nan", {}, none, none, none, none},
    {"0x10", {}, none, none, none, none},
    // A locale with a decimal comma: the point groups digits there.
    {"1,5", german(), none, none, 1.5f, 1.5},
    {"1.234,5", german(), none, none, 1234.5f, 1234.5},
    {"2.5", german(), none, none, 2.5f, 2.5},  // the plain invariant form, not 25
    {"\u22123,25", swedish(), none, none, -3.25f, -3.25},
    {"\u22123", swedish(), -3, std::int64_t{-3}, -3.0f, -3.0},
    {"1\u00a0000,5", swedish(), none, none, 1000.5f, 1000.5},
};

// Compares one parser's answer with its column of the table. T has to match the alternative stored
// there, since std::get throws std::bad_variant_access otherwise.
template <class T>
void expectParsed(const std::optional<T>& parsed, const Expected& expected, const char* type) {
    if (std::holds_alternative<std::nullopt_t>(expected)) {
        // The message is built only when the check fails, which is when parsed holds a value, so
        // the dereference never meets an empty optional.
        EXPECT_FALSE(parsed.has_value()) << type << " read " << *parsed;
        return;
    }
    // ASSERT leaves only this helper: the line below does not dereference an empty optional, and
    // the caller goes on to the other types.
    ASSERT_TRUE(parsed.has_value()) << type;
    EXPECT_EQ(*parsed, std::get<T>(expected)) << type;
}

TEST(NumberTextTest, ReadsEachTypeAsTheLocaleWritesIt) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        expectParsed(ParseInt32(c.text, c.format), c.asInt, "int");
        expectParsed(ParseInt64(c.text, c.format), c.asLong, "long");
        expectParsed(ParseFloat(c.text, c.format), c.asFloat, "float");
        expectParsed(ParseDouble(c.text, c.format), c.asDouble, "double");
    }
}

NumberFormat french() {
    // Java's symbols for "fr": a decimal comma and U+202F between groups.
    return {",", "\u202f", "-"};
}

// A remote value written in the plain invariant form reads as the same number on every device;
// a device's own forms still read, with group separators only between whole groups of three.
TEST(NumberTextTest, ThePlainInvariantFormReadsTheSameUnderEveryLocale) {
    // The formats differ in what a point or a comma means. In the German one the point separates
    // groups, so "1.234" could be 1234 there; the invariant reading 1.234 has to win.
    const struct {
        const char* name;
        NumberFormat format;
    } locales[] = {
        {"invariant", NumberFormat::Invariant()},
        {"de-DE", german()},
        {"sv-SE", swedish()},
        {"fr-FR", french()},
        {"de-CH", {".", "\u2019", "-"}},
    };
    // None of these texts holds a group separator of the invariant format, so they have one
    // meaning wherever they are read.
    const struct {
        const char* text;
        double value;
    } plain[] = {
        {"1.5", 1.5},     {"0.5", 0.5},         {"-1.500", -1.5}, {"+12.25", 12.25},
        {"1.234", 1.234}, {"2.5e3", 2500.0},    {"-7E-2", -0.07}, {".5", 0.5},
        {"5.", 5.0},      {"1234567", 1234567}, {" 42.0 ", 42.0},
    };
    for (const auto& locale : locales) {
        SCOPED_TRACE(locale.name);
        for (const auto& c : plain) {
            SCOPED_TRACE(c.text);
            // Comparing whole optionals makes a refused text an ordinary failure instead of a
            // dereference of an empty one.
            EXPECT_EQ(ParseDouble(c.text, locale.format), std::optional<double>(c.value));
            EXPECT_EQ(ParseFloat(c.text, locale.format),
                      std::optional<float>(static_cast<float>(c.value)));
        }
    }

    const NumberFormat english = NumberFormat::Invariant();
    // Device forms apply where the text is not in the plain form. "1.234.567" has two points, so
    // the German format reads groups and gives 1234567; "-1.234,5e2" is -1234.5 times 100, or
    // -123450. Among the refused texts, "12,34" has a last group of two digits and "1234,567" a
    // first group of four.
    const struct {
        const char* text;
        NumberFormat format;
        std::optional<double> value;
    } local[] = {
        // The device's own forms.
        {"2,5", german(), 2.5},
        {"1.234,5", german(), 1234.5},
        {"1.234.567", german(), 1234567.0},
        {"-1.234,5e2", german(), -123450.0},
        {"1\u202f234,5", french(), 1234.5},
        {"1\u2019234.5", {".", "\u2019", "-"}, 1234.5},
        {"1,234.5", english, 1234.5},
        {"12,345,678", english, 12345678.0},
        // A group separator that does not stand between whole groups of three: no number,
        // never a different one ("0,5" is not 5 on an English device).
        {"0,5", english, std::nullopt},
        {"1,5", english, std::nullopt},
        {"12,34", english, std::nullopt},
        {"1,2345", english, std::nullopt},
        {"1234,567", english, std::nullopt},
        {"1,234,56", english, std::nullopt},
        {"1,", english, std::nullopt},
        {"1.5,25", german(), std::nullopt},
        {"1,234.5", german(), std::nullopt},  // the other convention's grouping
        {"1,5.000", german(), std::nullopt},  // grouping after the decimal separator
        {"1.234,5", english, std::nullopt},
    };
    for (const auto& c : local) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDouble(c.text, c.format), c.value);
    }
}

// A default that passes through text has to come back bit for bit, or a missing remote value would
// change the number the caller asked for. Writing and reading therefore use the same format.
TEST(NumberTextTest, DefaultsReadBackAsTheSameValueInEveryLocale) {
    const double manyDigits = 0.12345678901234567;  // more than 15 significant digits
    // A float can need nine significant digits to be read back exactly, a double seventeen.
    const float manyFloatDigits = 1.23456789f;
    for (const NumberFormat& format : {NumberFormat::Invariant(), german(), swedish()}) {
        SCOPED_TRACE("decimal separator " + format.decimalSeparator);
        EXPECT_EQ(ParseDouble(FormatGeneral(manyDigits, format), format), manyDigits);
        // The negative values also try the minus sign, which is U+2212 in the Swedish format and
        // not the ASCII hyphen.
        EXPECT_EQ(ParseDouble(FormatGeneral(-1e300, format), format), -1e300);
        // The smallest positive double: a conversion that flushed it to zero or refused it as an
        // underflow would fail here.
        EXPECT_EQ(ParseDouble(FormatGeneral(5e-324, format), format), 5e-324);
        EXPECT_EQ(ParseFloat(FormatGeneral(manyFloatDigits, format), format), manyFloatDigits);
        // The integer types are named explicitly so that the int and long forms are both written
        // and read back.
        EXPECT_EQ(ParseInt32(FormatGeneral(std::int32_t{-7}, format), format), -7);
        EXPECT_EQ(ParseInt64(FormatGeneral(std::int64_t{-9000000000}, format), format),
                  -9000000000);
    }
    EXPECT_EQ(FormatGeneral(2.5, german()), "2,5");
    EXPECT_EQ(FormatGeneral(1234567.0, german()), "1234567");  // the general form: no groups
}

}  // namespace
}  // namespace Vantrel
