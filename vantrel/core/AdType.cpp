/*
 * Maps an ad kind to text through a switch, with a numeric fallback.
 */
#include "vantrel/core/AdType.h"

namespace Vantrel {

std::string AdTypeName(AdType adType) {
    switch (adType) {
        case AdType::BannerView:
            return "BannerView";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardBasedVideo:
            return "RewardBasedVideo";
    }
    // Reached only by a value outside the enum, so a cast 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(adType));
}

}  // namespace Vantrel
