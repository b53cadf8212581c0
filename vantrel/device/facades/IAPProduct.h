#pragma once
/// @enum Vantrel::IAPProduct
/// IAPProduct: the products on sale. This app sells none; a game adds its products as values
/// (and their store identifiers to IAPProductIdConverter).

#include <cstdint>

namespace Vantrel {

enum class IAPProduct : std::int32_t {
    None = 0,
};

}  // namespace Vantrel
