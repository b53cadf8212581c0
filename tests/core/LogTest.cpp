// Compiled as a development build: the log calls are present.
#include "vantrel/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/LogCapture.h"

#ifndef VANTREL_DEVELOPMENT_BUILD
#error "this test needs a development build"
#endif

namespace Vantrel {
namespace {

using Engine::LogLevel;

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
    auto format = [](std::string_view message, auto... values) {
        return Log::Format(message, {LogArgument::Of(values)...});
    };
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
    for (std::string_view malformed : {"{}", "{0:Q}", "{2}", "{0,x}", "{a}", "}", "{0:D2}x{"}) {
        const std::string written = format(malformed, 1.5);
        EXPECT_NE(written.find(" (format error: "), std::string::npos) << malformed;
        EXPECT_EQ(written.rfind(std::string(malformed), 0), 0u) << written;
    }
    EXPECT_NE(Log::Format("{0:D}", {LogArgument::Of(1.5)}).find("needs an integer"),
              std::string::npos);
    EXPECT_EQ(Log::Format("plain", none), "plain");
}

TEST(Log, ANullCStringArgumentIsEmptyText) {
    Testing::LogCapture log;
    const char* none = nullptr;
    VANTREL_LOG_DEBUG("[{0}]", none);
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"[]"}));
}

TEST(Log, AMalformedFormatIsWrittenRatherThanThrown) {
    Testing::LogCapture log;
    EXPECT_NO_THROW(VANTREL_LOG_WARN("unclosed {0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unclosed {0"));
}

}  // namespace
}  // namespace Vantrel
