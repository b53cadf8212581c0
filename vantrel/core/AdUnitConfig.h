#pragma once
/// @struct Vantrel::AdUnitConfig
/// AdUnitConfig: one configured ad placement.

#include <string>

#include "vantrel/core/AdType.h"
#include "vantrel/core/BannerAdSize.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct AdUnitConfig {
    /// The name of the AdCategory member that stands for this placement, matched
    /// case-sensitively (a decimal number stands for that value).
    std::string Category;
    ::Vantrel::AdType AdType = ::Vantrel::AdType::BannerView;  ///< the kind of ad the unit serves
    /// Used by banners only.
    BannerAdSize AdSize = BannerAdSize::Size_Banner;
    /// The ad module loads the placement by itself: once the SDK is ready, after every close
    /// of a full-screen ad, and again a while after a failed full-screen load.
    bool AutoLoad = true;

    VANTREL_RECORD(AdUnitConfig, Category, AdType, AdSize, AutoLoad);
};

}  // namespace Vantrel
