// Compiled as a development build: the log calls are present.
#include "vantrel/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/common/LogCapture.h"

#ifndef VANTREL_DEVELOPMENT_BUILD
#error "this test needs a development build"
#endif

namespace Vantrel {
namespace {

using Engine::LogLevel;

// The three macros land on levels Info, Warning and Error, so a debug call is looked up as Info.
// Placeholders pick arguments by index and not by position: "{1} {0}" with true and 'x' gives "x
// True", which also shows that a bool is written with a capital letter.
TEST(Log, LevelsAndCompositeFormatting) {
    Testing::LogCapture log;
    VANTREL_LOG_DEBUG("stage {0} of {1}", 3, std::string("world"));
    VANTREL_LOG_WARN("low {0}", 0.5);
    VANTREL_LOG_ERROR("failed {1} {0}", true, 'x');
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "stage 3 of world");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "low 0.5");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "failed x True");
}

// Without arguments, DEBUG and ERROR write their text as it stands, while WARN still runs it
// through the formatter. Doubled braces therefore fold to single ones only in the warning. A
// message changed from one level to another can change its text for this reason.
TEST(Log, OnlyWarnFormatsAMessageWithoutArguments) {
    Testing::LogCapture log;
    VANTREL_LOG_DEBUG("{{braces}}");
    VANTREL_LOG_ERROR("{{braces}}");
    VANTREL_LOG_WARN("{{braces}}");
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"{{braces}}"}));
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"{{braces}}"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"{braces}"}));
}

TEST(Log, CompositeAlignmentAndNumericFormats) {
    struct Case {
        std::string expected;
        std::string written;
    };
    const std::vector<LogArgument> none;
    // Each value is wrapped in a LogArgument, and its place in the braced list is the index that a
    // placeholder names.
    auto format = [](std::string_view message, auto... values) {
        return Log::Format(message, {LogArgument::Of(values)...});
    };
    // A width pads but does not cut: "abc" in width 2 stays whole, and a negative width pads on
    // the right. D2 counts digits without the sign, so -5 gives "-05". X writes an int in 32 bits,
    // hence FFFFFFFF for -1. P multiplies by 100, so 0.125 becomes "12.50 %". In "{0,5:D2}" the
    // number format runs first and the width second: 5 becomes "05", then three spaces go in
    // front.
    const Case cases[] = {
        {"[  7]", format("[{0,3}]", 7)},
        {"[7  ]", format("[{0,-3}]", 7)},
        {"[abc]", format("[{0,2}]", std::string("abc"))},
        {"05 -05", format("{0:D2} {1:D2}", 5, -5)},
        {"-9223372036854775808", format("{0:D}", INT64_MIN)},
        {"FF ff 00FF FFFFFFFF", format("{0:X} {0:x} {0:X4} {1:X}", 255, -1)},
        {"3.14 3.1416 2.00", format("{0:F} {0:F4} {1:F}", 3.14159, 2)},
        {"1,234,567.89 -1,000", format("{0:N} {1:N0}", 1234567.891, -1000)},
        {"12.50 %", format("{0:P}", 0.125)},
        {"1.234568E+003 1.2e+003", format("{0:E} {0:e1}", 1234.5678)},
        {"0.5 0.12", format("{0:G} {1:G2}", 0.5, 0.1234)},
        {"[   05]", format("[{0,5:D2}]", 5)},
        {"text True", format("{0:D2} {1:X}", std::string("text"), true)},  // not numbers
        {"{0} and }", format("{{0}} and }}", 1)},
        {"b a b", format("{1} {0} {1}", 'a', 'b')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
    // fmt's own forms are not composite syntax.
    for (std::string_view malformed : {"{}", "{0:Q}", "{2}", "{0,x}", "{a}", "}", "{0:D2}x{",
                                       "{ 0}", "{0,}", "{0, }", "{0,-}", "{0:F100}", "{0:0.00}"}) {
        // The only argument has index 0, so "{2}" is malformed because it points past the list,
        // and not because of its syntax.
        const std::string written = format(malformed, 1.5);
        EXPECT_NE(written.find(" (format error: "), std::string::npos) << malformed;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the raw message comes first and the error note follows it.
        EXPECT_EQ(written.rfind(std::string(malformed), 0), 0u) << written;
    }
    // A fractional number under D is an error, unlike the text and the bool in the table above,
    // which ignore a number format they cannot use.
    EXPECT_NE(Log::Format("{0:D}", {LogArgument::Of(1.5)}).find("needs an integer"),
              std::string::npos);
    EXPECT_EQ(Log::Format("plain", none), "plain");
}

// What .NET writes with the invariant culture, where the kit used to differ.
TEST(Log, NumbersAsDotNetWritesThem) {
    // The value keeps its own type up to LogArgument::Of. This matters for 0.1f, which must come
    // out as "0.1" by the shortest digits of a float and not as the longer double it widens to.
    auto format = [](std::string_view message, auto value) {
        return Log::Format(message, {LogArgument::Of(value)});
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Integers must not pass through a double: 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, and INT64_MAX under P0 needs more than 64 bits once multiplied by 100. The general
    // form turns to an exponent at 1E+15 for a double but at 1E+07 for a float, though 16777216.0f
    // keeps its eight digits. On the small side 0.0001 is still plain and 0.00001 is "1E-05". G
    // writes at least two exponent digits, E at least three.
    const struct {
        std::string expected;
        std::string written;
    } cases[] = {
        // The exact decimal value, midpoints rounded away from zero.
        {"3", format("{0:F0}", 2.5)},
        {"-3", format("{0:F0}", -2.5)},
        {"1", format("{0:F0}", 0.5)},
        {"0.13", format("{0:F2}", 0.125)},
        {"-0.13", format("{0:F2}", -0.125)},
        {"0.3", format("{0:F1}", 0.25f)},
        {"1.00", format("{0:F2}", 1.005)},  // 1.00499999999999989…: below the midpoint
        {"2.67", format("{0:F2}", 2.675)},
        {"1,234.3", format("{0:N1}", 1234.25)},
        {"-3", format("{0:N0}", -2.5)},
        {"1,000,000.00", format("{0:N}", 999999.996)},
        {"10", format("{0:F0}", 9.5)},
        {"13 %", format("{0:P0}", 0.125)},
        {"-13 %", format("{0:P0}", -0.125)},
        {"3E+000", format("{0:E0}", 2.5)},
        {"1.3E-001", format("{0:E1}", 0.125)},
        {"1.13e+000", format("{0:e2}", 1.125)},
        {"0.13", format("{0:G2}", 0.125)},
        {"-0.00", format("{0:F2}", -0.001)},
        // 64-bit integers are exact.
        {"9,223,372,036,854,775,807", format("{0:N0}", INT64_MAX)},
        {"-9,223,372,036,854,775,808", format("{0:N0}", INT64_MIN)},
        {"18446744073709551615", format("{0:F0}", UINT64_MAX)},
        {"18,446,744,073,709,551,615.00", format("{0:N}", UINT64_MAX)},
        {"9007199254740993.0", format("{0:F1}", std::int64_t{9007199254740993})},
        {"922,337,203,685,477,580,700 %", format("{0:P0}", INT64_MAX)},
        {"9.223E+018", format("{0:E3}", INT64_MAX)},
        {"0", format("{0:N0}", std::int64_t{0})},
        {"1.2E+04", format("{0:G2}", 12345)},
        // Values that are no number.
        {"NaN", format("{0}", nan)},
        {"Infinity", format("{0}", infinity)},
        {"-Infinity", format("{0}", -infinity)},
        {"NaN", format("{0:F2}", nan)},
        {"Infinity", format("{0:N}", infinity)},
        {"-Infinity", format("{0:P}", -infinity)},
        {"NaN", format("{0:E}", std::numeric_limits<float>::quiet_NaN())},
        {"Infinity", format("{0:G3}", infinity)},
        // The general form: shortest digits, the exponent form where .NET switches to it.
        {"0.1", format("{0}", 0.1)},
        {"0.1", format("{0}", 0.1f)},
        {"1234.5", format("{0}", 1234.5)},
        {"-0", format("{0}", -0.0)},
        {"100000000000000", format("{0}", 1e14)},
        {"999999999999999", format("{0}", 999999999999999.0)},
        {"1E+15", format("{0}", 1e15)},
        {"1E+16", format("{0}", 1e16)},
        {"1.2345678901234568E+17", format("{0}", 123456789012345680.0)},
        {"1E+100", format("{0}", 1e100)},
        {"0.0001", format("{0}", 0.0001)},
        {"1E-05", format("{0}", 1e-5)},
        {"1.5E-07", format("{0}", 1.5e-7)},
        {"1000000", format("{0}", 1e6f)},
        {"16777216", format("{0}", 16777216.0f)},
        {"1E+07", format("{0}", 1e7f)},
        {"1E+10", format("{0}", 1e10f)},
        {"1E+16", format("{0:G}", 1e16)},
        {"1e+16", format("{0:g}", 1e16)},
        {"1.23E+04", format("{0:G3}", 12345.0)},
        {"1.5E-05", format("{0:G2}", 0.000015)},
        {"12345", format("{0:G5}", 12345.0)},
        {"[  1E+16]", format("[{0,7}]", 1e16)},
        // White space after the index and around the alignment is allowed.
        {"[  7]", format("[{0 ,3}]", 7)},
        {"[  7]", format("[{0, 3 }]", 7)},
        {"[7]", format("[{0 }]", 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

// A null pointer is a legal text argument: the placeholder becomes empty and the brackets around
// it stay.
TEST(Log, ANullCStringArgumentIsEmptyText) {
    Testing::LogCapture log;
    const char* none = nullptr;
    VANTREL_LOG_DEBUG("[{0}]", none);
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"[]"}));
}

// WARN is used because it formats even without arguments, so the unclosed brace does reach the
// formatter. A bad message must not bring down the code that logs it, so the raw text is still
// logged.
TEST(Log, AMalformedFormatIsWrittenRatherThanThrown) {
    Testing::LogCapture log;
    EXPECT_NO_THROW(VANTREL_LOG_WARN("unclosed {0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unclosed {0"));
}

}  // namespace
}  // namespace Vantrel
