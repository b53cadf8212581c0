#pragma once
/// @enum Vantrel::BannerAdPosition
/// BannerAdPosition: where a banner is aligned on the screen.

#include <cstdint>

namespace Vantrel {

enum class BannerAdPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

/// The stored forms (configuration assets) accept only these members.
constexpr bool vantrelIsEnumMember(BannerAdPosition value) {
    return value >= BannerAdPosition::Top && value <= BannerAdPosition::Center;
}

}  // namespace Vantrel
