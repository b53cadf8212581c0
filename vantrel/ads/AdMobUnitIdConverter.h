#pragma once
/// @class Vantrel::AdMobUnitIdConverter
/// AdMobUnitIdConverter: the AdMob ad-unit id of each placement. The table is empty in this
/// app; nothing in the kit calls it.

#include <string>
#include <unordered_map>

#include "vantrel/core/category/AdCategory.h"

namespace Vantrel {

class AdMobUnitIdConverter {
public:
    AdMobUnitIdConverter() = delete;

    /// The id stored for the placement; std::out_of_range naming it when there is none.
    static const std::string& ToUnitIdString(AdCategory category);

private:
    static const std::unordered_map<AdCategory, std::string>& dict();
};

}  // namespace Vantrel
