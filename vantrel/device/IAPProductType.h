#pragma once
/// @enum Vantrel::IAPProductType
/// IAPProductType: whether a product can be bought again after use.

#include <cstdint>

namespace Vantrel {

enum class IAPProductType : std::int32_t {
    Consumable = 0,
    NonConsumable = 1,
};

}  // namespace Vantrel
