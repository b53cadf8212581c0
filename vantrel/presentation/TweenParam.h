#pragma once
/// @struct Vantrel::TweenParam
/// TweenParam: the settings of one animation as a scene authors them. Every field is zero
/// (Ease::Unset) until authored.

#include <glm/glm.hpp>

#include "vantrel/engine/render/Color.h"
#include "vantrel/engine/storage/JsonMath.h"
#include "vantrel/engine/storage/JsonRecord.h"
#include "vantrel/presentation/Ease.h"

namespace Vantrel {

struct TweenParam {
    float Size = 0;                                 ///< size setting
    float Duration = 0;                             ///< duration setting
    float Scale = 0;                                ///< scale setting
    float Value = 0;                                ///< generic value setting
    float Delay = 0;                                ///< delay setting
    ::Vantrel::Ease Ease = ::Vantrel::Ease::Unset;  ///< the easing curve
    glm::vec3 Position{0.0f};                       ///< position setting
    ::Vantrel::Engine::Color Color{};               ///< colour setting

    friend bool operator==(const TweenParam&, const TweenParam&) = default;

    VANTREL_RECORD(TweenParam, Size, Duration, Scale, Value, Delay, Ease, Position, Color);
};

}  // namespace Vantrel
