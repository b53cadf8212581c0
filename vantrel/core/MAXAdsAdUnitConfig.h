#pragma once
/// @struct Vantrel::MAXAdsAdUnitConfig
/// MAXAdsAdUnitConfig: an ad placement served through the mediation SDK.

#include <string>

#include "vantrel/core/AdUnitConfig.h"
#include "vantrel/engine/storage/JsonRecord.h"

namespace Vantrel {

struct MAXAdsAdUnitConfig : AdUnitConfig {
    /// The placement's ad-unit id at the mediation SDK.
    std::string AdUnitId;

    VANTREL_RECORD_DERIVED(MAXAdsAdUnitConfig, AdUnitConfig, AdUnitId);
};

}  // namespace Vantrel
