// The banner layout's arithmetic: dp to pixels and back, and the colour int.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vantrel/ads/MAXAdsBannerLayout.h"

namespace Vantrel {
namespace {

using namespace MAXAdsBannerLayout;

TEST(MAXAdsBannerLayoutTest, ColoursPackAsArgbWithEveryChannelClampedToItsByte) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Engine::Color color;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00u},  // each channel rounded down: green 127
        {{0, 0, 0, 0}, 0x00000000u},
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        {{2, -1, 0, 1}, 0xFFFF0000u},  // out of range: no spill into the neighbours
        {{0, 0, 1.5f, -3}, 0x000000FFu},
        {{nan, nan, nan, nan}, 0x00000000u},
        {{inf, -inf, 0.2f, 0.999f}, 0xFEFF0033u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.color);
        EXPECT_EQ(static_cast<std::uint32_t>(PackColor(c.color)), c.argb);
    }
}

TEST(MAXAdsBannerLayoutTest, DpAndPixelsRoundAsTheLayoutNeeds) {
    EXPECT_EQ(DpToPixels(2.75f, 50), 138);  // 137.5 rounds up
    EXPECT_EQ(DpToPixels(2.0f, 10), 20);
    EXPECT_EQ(DpToPixels(2.0f, 20), 40);
    EXPECT_EQ(PixelsToDp(1080, 2.75f), 393);
    EXPECT_EQ(PixelsToDp(2400, 2.625f), 914);
    // No undefined conversion for absurd input.
    EXPECT_EQ(DpToPixels(std::numeric_limits<float>::quiet_NaN(), 5), 0);
    EXPECT_EQ(DpToPixels(1e30f, 1000), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PixelsToDp(100, 0.0f), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace Vantrel
