/*
 * Checks how a colour palette hands out stage colours and how it and the tween parameters pass
 * through JSON. StageColor draws at random but must not repeat the previous colour, so the palette
 * tests call it in a loop and compare neighbouring results. Colours nearer than a small tolerance
 * count as one, and palettes with no second colour to move to have defined outcomes.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vantrel/engine/base/Random.h"
#include "vantrel/presentation/ColorPalette.h"
#include "vantrel/presentation/TweenParam.h"
#include "tests/common/LogCapture.h"

namespace Vantrel {
namespace {

using Engine::Color;
using Engine::LogLevel;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// Compares squared distance with 1e-10, so colours less than 0.00001 apart are close. A gap of
// 5e-6 squares to 2.5e-11 and is close; 2e-5 squares to 4e-10 and is not.
bool Close(const Color& a, const Color& b) {
    const float d[] = {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3] < 1e-10f;
}

TEST(ColorPalette, TwoColoursAlternateStrictly) {
    ColorPalette palette({kRed, kBlue});
    Color previous = palette.StageColor();
    for (int i = 0; i < 100; ++i) {
        const Color next = palette.StageColor();
        // With two entries, not repeating the last one leaves a single choice, so the random draw
        // turns into strict alternation.
        EXPECT_EQ(next, previous == kRed ? kBlue : kRed) << "call " << i;
        previous = next;
    }
}

TEST(ColorPalette, TheFirstColourMayBeAnyEntry) {
    std::set<int> firsts;
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        // A new seed before each palette varies its first draw; 60 seeds must reach all three
        // entries.
        Engine::Random::InitState(seed);
        ColorPalette palette({kRed, kGreen, kBlue});
        const Color c = palette.StageColor();
        firsts.insert(c == kRed ? 0 : c == kGreen ? 1 : 2);
    }
    EXPECT_EQ(firsts.size(), 3u);
}

TEST(ColorPalette, ColoursWithinTheToleranceCountAsTheSame) {
    // The two reds differ by less than 0.00001; a third colour 0.00002 away is distinct.
    const Color nearlyRed{1 - 5e-6f, 0, 0, 1};
    // Also 1.5e-5 from nearlyRed, so it is distinct from both reds and the draws must switch
    // between it and one of them.
    const Color apartRed{1 - 2e-5f, 0, 0, 1};
    ColorPalette palette({kRed, nearlyRed, apartRed});
    Color previous = palette.StageColor();
    std::set<float> seen;
    for (int i = 0; i < 300; ++i) {
        const Color next = palette.StageColor();
        ASSERT_FALSE(Close(next, previous)) << "call " << i;
        seen.insert(next.r);
        previous = next;
    }
    EXPECT_TRUE(seen.count(apartRed.r));
    // Either red will do, as the palette treats them as the same colour.
    EXPECT_TRUE(seen.count(kRed.r) || seen.count(nearlyRed.r));
}

TEST(ColorPalette, AnEmptyPaletteFailsWithListIsEmpty) {
    ColorPalette palette;
    try {
        palette.StageColor();
        FAIL() << "an empty palette handed out a colour";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List is Empty");
    }
}

TEST(ColorPalette, APaletteOfOneColourRepeatsItWithAWarningInsteadOfHanging) {
    for (const std::vector<Color>& colors :
         {std::vector<Color>{kGreen}, std::vector<Color>{kGreen, kGreen}}) {
        Testing::LogCapture log;
        ColorPalette palette(colors);
        EXPECT_EQ(palette.StageColor(), kGreen);
        // The first draw repeats nothing, so the warning may come only with the second.
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
        EXPECT_EQ(palette.StageColor(), kGreen);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "ColorPalette"));
    }
}

TEST(ColorPalette, LoadsFromAuthoredJsonWithoutItsRunTimeState) {
    auto palette = Engine::NewFromJson<ColorPalette>(
        R"({"_stageColors":[{"r":1,"g":0,"b":0,"a":1},{"r":0,"g":0,"b":1}]})");
    ASSERT_EQ(palette->StageColors().size(), 2u);
    EXPECT_EQ(palette->StageColors()[1], (Color{0, 0, 1, 0}));  // a missing member keeps 0
    // Draws once so that there is a last colour to leave out of the JSON below.
    palette->StageColor();
    EXPECT_EQ(
        Engine::ToJson(*palette),
        R"({"_stageColors":[{"r":1.0,"g":0.0,"b":0.0,"a":1.0},{"r":0.0,"g":0.0,"b":1.0,"a":0.0}]})");
}

TEST(TweenParam, RoundTripsThroughJson) {
    TweenParam p;
    p.Duration = 0.5f;
    p.Ease = Ease::OutQuad;
    p.Position = {1, 2, 3};
    p.Color = kBlue;
    const std::string text = Engine::ToJson(p);
    EXPECT_EQ(*Engine::NewFromJson<TweenParam>(text), p);
    EXPECT_NE(text.find(R"("Position":{"x":1.0,"y":2.0,"z":3.0})"), std::string::npos) << text;
}

// Authored data names one of the curves: the first and last are read, a number beyond them is
// an error naming the member.
TEST(TweenParam, AnEaseThatIsNoCurveIsRefusedNamingTheMember) {
    // Unset is 0 and InOutBounce is 31, so 32 and -1 below are the nearest values outside the
    // range.
    EXPECT_EQ(Engine::NewFromJson<TweenParam>(R"({"Ease":0})")->Ease, Ease::Unset);
    EXPECT_EQ(Engine::NewFromJson<TweenParam>(R"({"Ease":31})")->Ease, Ease::InOutBounce);
    for (const char* text : {R"({"Ease":32})", R"({"Ease":-1})", R"({"Ease":99})"}) {
        // Caught by hand rather than with EXPECT_THROW, so that the member named by the error can
        // be checked too.
        try {
            Engine::NewFromJson<TweenParam>(text);
            ADD_FAILURE() << text << " was read";
        } catch (const Engine::JsonRecordError& e) {
            EXPECT_EQ(e.Member(), "Ease") << text;
        }
    }
}

}  // namespace
}  // namespace Vantrel
