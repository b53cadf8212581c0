#pragma once
/// @enum Vantrel::Ease
/// Ease: the easing curves a tween can follow, as authored values. Unset lets the tweening
/// code use its default curve. The values are stored in authored data: never renumber.

#include <cstdint>

namespace Vantrel {

enum class Ease : std::int32_t {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

/// Authored data names one of these curves; a number that is none of them is refused when read.
constexpr bool vantrelIsEnumMember(Ease value) {
    return value >= Ease::Unset && value <= Ease::InOutBounce;
}

}  // namespace Vantrel
