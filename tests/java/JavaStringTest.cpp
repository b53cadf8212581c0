// Text crosses into Java as UTF-16; these conversions must keep every character and turn
// broken input into U+FFFD rather than into garbage or a crash.

#include <gtest/gtest.h>

#include "vantrel/engine/java/internal/JavaString.h"

namespace Vantrel::Engine::Java {
namespace {

struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ToUtf16Test : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8ToUtf16Test, Converts) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Utf8ToUtf16Test,
    ::testing::Values(Case{"empty", "", u""}, Case{"ascii", "level_end", u"level_end"},
                      Case{"embedded_nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                      Case{"two_and_three_bytes", "h\xC3\xA9llo \xE2\x82\xAC",
                           u"h\u00E9llo \u20AC"},
                      Case{"outside_bmp", "\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
                      Case{"stray_continuation", "a\x80z", u"a\uFFFDz"},
                      Case{"truncated_sequence", "a\xE2\x82", u"a\uFFFD"},
                      Case{"truncated_then_ascii", "\xE2\x82z", u"\uFFFDz"},
                      Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      Case{"overlong_three_byte", "\xE0\x80\xAF", u"\uFFFD"},
                      Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD"},
                      Case{"above_unicode", "\xF4\x90\x80\x80", u"\uFFFD"},
                      Case{"bad_lead_byte", "\xFF", u"\uFFFD"},
                      // A continuation byte past a complete bad sequence, and continuation
                      // bytes after a byte that can lead nothing, are bad on their own.
                      Case{"surrogate_then_stray", "\xED\xA0\x80\x80", u"\uFFFD\uFFFD"},
                      Case{"bad_lead_then_continuations", "\xF5\x80\x80x", u"\uFFFD\uFFFD\uFFFDx"},
                      Case{"good_after_bad", "\xE2\x82\xC3\xA9", u"\uFFFD\u00E9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8Test, KeepsEveryCharacterAndReplacesUnpairedSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"h\u00E9llo \u20AC \U0001F3AE"),
              "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x8E\xAE");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800)}), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), u'b'}),
              "\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace Vantrel::Engine::Java
