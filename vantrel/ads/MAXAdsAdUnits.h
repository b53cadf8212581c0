#pragma once
/// @file
/// The configured ad units of the mediation SDK (the Android list of the app configuration),
/// looked up by placement. Shared by the mediation module and its plugins.

#include <vector>

#include "vantrel/core/AdType.h"
#include "vantrel/core/MAXAdsAdUnitConfig.h"
#include "vantrel/core/category/AdCategory.h"

namespace Vantrel::MAXAdsAdUnits {

/// The Android ad-unit list of the app configuration. Throws std::runtime_error when there
/// is no app configuration.
const std::vector<MAXAdsAdUnitConfig>& List();

/// The first unit whose category name converts to category. Converts names in list order
/// until one matches: a name that does not convert throws std::invalid_argument, and a
/// category that no unit has throws std::out_of_range.
const MAXAdsAdUnitConfig& Find(AdCategory category);

/// The converted category of every unit of that kind, in list order, duplicates kept.
std::vector<AdCategory> CategoriesOf(AdType type);

}  // namespace Vantrel::MAXAdsAdUnits
