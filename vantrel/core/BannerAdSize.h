#pragma once
/// @enum Vantrel::BannerAdSize
/// BannerAdSize: the sizes a banner placement can have.

#include <cstdint>

namespace Vantrel {

enum class BannerAdSize : std::int32_t {
    Size_Banner = 0,
    Size_LargeBanner = 1,
    Size_Rectangle = 2,
    Size_SmartBanner = 3,
};

/// The stored forms (configuration assets) accept only these members.
constexpr bool vantrelIsEnumMember(BannerAdSize value) {
    return value >= BannerAdSize::Size_Banner && value <= BannerAdSize::Size_SmartBanner;
}

}  // namespace Vantrel
