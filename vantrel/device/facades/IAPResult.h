#pragma once
/// @enum Vantrel::IAPResult
/// IAPResult: how a purchase ended.

#include <cstdint>

namespace Vantrel {

enum class IAPResult : std::int32_t {
    Succeed = 0,
    Failed = 1,
    Cancelled = 2,
};

}  // namespace Vantrel
