// Compiled as a development build: the log calls are present.
#include "core/Log.h"

#include <gtest/gtest.h>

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
