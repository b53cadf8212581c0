/*
 * Reads the ad units from the app configuration on every call and keeps no copy; both look-ups
 * walk List(), so they also throw when there is no configuration.
 */
#include "vantrel/ads/MAXAdsAdUnits.h"

#include <stdexcept>
#include <string>

#include "vantrel/core/AppConfig.h"
#include "vantrel/core/ServiceFailures.h"

namespace Vantrel::MAXAdsAdUnits {

const std::vector<MAXAdsAdUnitConfig>& List() {
    const AppConfig* config = AppConfig::Instance();
    if (!config)
        throw std::runtime_error("MAXAds: no ad units to read: " +
                                 MissingAssetMessage("AppConfig"));
    return config->MAXAds.Android.AdUnitList;
}

const MAXAdsAdUnitConfig& Find(AdCategory category) {
    for (const MAXAdsAdUnitConfig& unit : List()) {
        // Conversion stops at the match, so a bad name after it goes unnoticed.
        if (ToAdCategory(unit.Category) == category)
            return unit;
    }
    throw std::out_of_range("MAXAds: no ad unit of the Android list has the category " +
                            std::to_string(static_cast<int>(category)));
}

std::vector<AdCategory> CategoriesOf(AdType type) {
    std::vector<AdCategory> categories;
    for (const MAXAdsAdUnitConfig& unit : List()) {
        // The kind is tested first: a name that does not convert throws only if its unit is of the
        // requested kind.
        if (unit.AdType == type)
            categories.push_back(ToAdCategory(unit.Category));
    }
    return categories;
}

}  // namespace Vantrel::MAXAdsAdUnits
