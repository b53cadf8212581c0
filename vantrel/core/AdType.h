#pragma once
/// @enum Vantrel::AdType
/// AdType: the kinds of ad placement.

#include <cstdint>
#include <string>

namespace Vantrel {

enum class AdType : std::int32_t {
    BannerView = 0,        ///< a banner inside a container view
    Interstitial = 1,      ///< a full-screen ad the user dismisses
    RewardBasedVideo = 2,  ///< a full-screen video that can earn a reward
};

/// The stored forms (configuration assets) accept only these members.
constexpr bool vantrelIsEnumMember(AdType value) {
    return value >= AdType::BannerView && value <= AdType::RewardBasedVideo;
}

/// The AdType member name ("BannerView", "Interstitial", "RewardBasedVideo"), or the number.
std::string AdTypeName(AdType adType);

}  // namespace Vantrel
