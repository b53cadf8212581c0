#pragma once
// AdType: the kinds of ad.

#include <cstdint>

namespace Vantrel {

enum class AdType : std::int32_t { BannerView = 0, Interstitial = 1, RewardBasedVideo = 2 };

}  // namespace Vantrel
