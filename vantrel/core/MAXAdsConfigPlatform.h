#pragma once
/// @struct Vantrel::MAXAdsConfigPlatform
/// MAXAdsConfigPlatform: the mediation SDK's settings for one platform.

#include <string>
#include <vector>

#include "vantrel/core/MAXAdsAdUnitConfig.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct MAXAdsConfigPlatform {
    /// The app's id at the AdMob network.
    std::string AdmobAppID;
    /// The platform's ad placements, in authoring order.
    std::vector<MAXAdsAdUnitConfig> AdUnitList;

    VANTREL_RECORD(MAXAdsConfigPlatform, AdmobAppID, AdUnitList);
};

}  // namespace Vantrel
