#pragma once
/// @class Vantrel::IAPProductIdConverter
/// IAPProductIdConverter: the store's product identifier of each IAPProduct. The table starts
/// empty; a game that sells products adds them. Safe from any thread.

#include <string>
#include <string_view>

#include "vantrel/device/facades/IAPProduct.h"

namespace Vantrel {

class IAPProductIdConverter {
public:
    IAPProductIdConverter() = delete;

    /// Adds or replaces the identifier of `product`.
    static void SetProductId(IAPProduct product, std::string productId);

    /// The identifier of `product`; std::out_of_range naming the product when it has none.
    static std::string ToProductIdString(IAPProduct product);
    /// The first product (in the order they were added) with exactly this identifier;
    /// IAPProduct::None when there is none.
    static IAPProduct ToIAPProduct(std::string_view productId);
};

}  // namespace Vantrel
