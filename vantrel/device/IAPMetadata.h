#pragma once
/// @struct Vantrel::IAPMetadata
/// IAPMetadata: a product's information from the store, filled by a purchase module and read
/// by the analytics modules for purchase events. A new one has no texts, type Consumable and
/// price 0.

#include <string>

#include "vantrel/device/Decimal.h"
#include "vantrel/device/IAPProductType.h"

namespace Vantrel {

struct IAPMetadata {
    std::string ProductId;  ///< the store's product identifier
    /// Whether it can be bought again after use.
    IAPProductType ProductType = IAPProductType::Consumable;
    /// The price in the store's currency, exactly.
    Decimal LocalizedPrice;
    /// The price as the store formats it ("€1,99").
    std::string LocalizedPriceString;
    std::string LocalizedTitle;        ///< the store's title, in the user's language
    std::string LocalizedDescription;  ///< the store's description, in the user's language
    std::string CurrencyCode;          ///< ISO 4217 code of the price's currency ("EUR")

    friend bool operator==(const IAPMetadata&, const IAPMetadata&) = default;
};

}  // namespace Vantrel
