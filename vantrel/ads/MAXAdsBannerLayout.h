#pragma once
/// @file
/// The arithmetic of the Android banner layout: density-independent pixels to device pixels
/// and back, and the packing of a colour into Android's ARGB int. Conversions to int never
/// overflow: NaN becomes 0 and values beyond the int range stop at its ends.

#include <cmath>
#include <cstdint>
#include <limits>

#include "vantrel/engine/render/Color.h"

namespace Vantrel::MAXAdsBannerLayout {

/// Truncation toward zero, clamped to the int range.
inline std::int32_t TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (value <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

/// Device pixels of a dp value: the product in single precision, the rounding in double.
inline std::int32_t DpToPixels(float density, std::int32_t dp) {
    const float product = density * static_cast<float>(dp);
    return TruncateToInt(static_cast<double>(product) + 0.5);
}

/// Density-independent pixels of a pixel count, all in single precision.
inline std::int32_t PixelsToDp(std::int32_t pixels, float density) {
    return TruncateToInt(static_cast<double>(static_cast<float>(pixels) / density + 0.5f));
}

/// One channel, nominally 0 to 1, as 0 to 255, rounded down; outside 0-1 and NaN are clamped
/// so that a channel never spills into its neighbour.
inline std::uint32_t ColorChannel(float value) {
    if (!(value > 0.0f))  // NaN too
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<std::uint32_t>(std::floor(value * 255.0f));
}

/// Alpha in the top byte, then red, green and blue: Android's colour int.
inline std::int32_t PackColor(const Engine::Color& color) {
    const std::uint32_t packed = ColorChannel(color.a) << 24 | ColorChannel(color.r) << 16 |
                                 ColorChannel(color.g) << 8 | ColorChannel(color.b);
    return static_cast<std::int32_t>(packed);
}

}  // namespace Vantrel::MAXAdsBannerLayout
