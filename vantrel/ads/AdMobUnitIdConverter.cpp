/*
 * Looks up a placement's ad-unit id in one shared table and turns a missing entry into an
 * exception carrying the placement's number.
 */
#include "vantrel/ads/AdMobUnitIdConverter.h"

#include <stdexcept>

namespace Vantrel {

const std::unordered_map<AdCategory, std::string>& AdMobUnitIdConverter::dict() {
    // Built on the first call; the returned reference stays valid even during static destruction.
    static const auto* table =
        new std::unordered_map<AdCategory, std::string>();  // never destroyed
    return *table;
}

const std::string& AdMobUnitIdConverter::ToUnitIdString(AdCategory category) {
    const auto& table = dict();
    auto it = table.find(category);
    if (it == table.end()) {
        throw std::out_of_range("AdMobUnitIdConverter: no AdMob ad-unit id for the placement " +
                                std::to_string(static_cast<int>(category)));
    }
    return it->second;
}

}  // namespace Vantrel
